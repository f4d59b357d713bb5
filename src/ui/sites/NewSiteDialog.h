#pragma once

#include <QDialog>

class DaemonCombo;
class SiteStore;
class QLineEdit;

// The new-site window: name, address, port, user, password and daemon; "Add" stores the site.
class NewSiteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewSiteDialog(SiteStore& store, QWidget* parent = nullptr);

private:
    void OnAdd();

    SiteStore& m_store;
    QLineEdit* m_nameEdit;
    QLineEdit* m_ipEdit;
    QLineEdit* m_portEdit;
    QLineEdit* m_userEdit;
    QLineEdit* m_passwordEdit;
    DaemonCombo* m_daemonCombo;
};
