#pragma once

#include "store/SiteEntry.h"

#include <QDialog>

class SiteFieldsWidget;
class SiteStore;
class QTreeWidget;

// The "Site Manager": the stored sites with editing. It ends with OK when the operator chose to
// connect; ConnectEntry then holds the entry built from the fields.
class SiteManagerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SiteManagerDialog(SiteStore& store, QWidget* parent = nullptr);

    const SiteEntry& ConnectEntry() const { return m_connectEntry; }
    // The run-time anti-idle switch for the connection: the stored value of the site connected to.
    bool AntiIdle() const { return m_antiIdle; }

    // Closing asks whether to save edited fields first; Cancel there keeps the window open.
    void reject() override;

private:
    void BuildWidgets();
    void FillList();
    void OnSelectionChanged();
    void ClearFields();
    SiteEntry ReadFields() const;
    bool HasSelection() const { return m_working.id >= 0; }
    void Reselect();

    void OnApply();
    void OnDelete();
    void OnCopy();
    void OnNewSite();
    void OnConnect();

    SiteStore& m_store;
    SiteEntry m_working; // id -1: no site selected
    SiteEntry m_connectEntry;
    bool m_antiIdle = false;

    QTreeWidget* m_siteList = nullptr;
    SiteFieldsWidget* m_fields = nullptr;
};
