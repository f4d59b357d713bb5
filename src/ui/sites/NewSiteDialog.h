#pragma once

#include <QDialog>

class SiteFieldsWidget;
class SiteStore;

// The new-site window: name, address, port, user, password and daemon; "Add" stores the site.
class NewSiteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NewSiteDialog(SiteStore& store, QWidget* parent = nullptr);

private:
    void OnAdd();

    SiteStore& m_store;
    SiteFieldsWidget* m_fields;
};
