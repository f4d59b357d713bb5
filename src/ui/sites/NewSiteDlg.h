#pragma once

#include <QDialog>

class CDaemonCombo;
class CSiteStore;
class QLineEdit;

// The new-site window: name, address, port, user, password and daemon; "Add" stores the site.
class CNewSiteDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CNewSiteDlg(CSiteStore& store, QWidget* parent = nullptr);

private:
    void OnAdd();

    CSiteStore& m_store;
    QLineEdit* m_nameEdit;
    QLineEdit* m_ipEdit;
    QLineEdit* m_portEdit;
    QLineEdit* m_userEdit;
    QLineEdit* m_passwordEdit;
    CDaemonCombo* m_daemonCombo;
};
