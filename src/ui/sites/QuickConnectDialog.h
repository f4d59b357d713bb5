#pragma once

#include "store/SiteEntry.h"

#include <QDialog>
#include <optional>

class SiteFieldsWidget;
class SiteStore;
class QComboBox;

// "Quick Connect": connect to an address typed in, remembered in the quick-connect history. It ends
// with OK when the operator chose to connect; ConnectEntry then holds the typed entry.
class QuickConnectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QuickConnectDialog(SiteStore& store, QWidget* parent = nullptr);

    const SiteEntry& ConnectEntry() const { return m_connectEntry; }
    // The run-time anti-idle switch: the typed "Anti-Idle" check box.
    bool AntiIdle() const { return m_connectEntry.aidle != 0; }

private:
    void BuildWidgets();
    void FillHistory();
    void OnHistoryChosen(int row);
    SiteEntry ReadFields() const;
    void OnConnect();
    void OnSave();

    SiteStore& m_store;
    std::optional<SiteEntry> m_chosen;
    SiteEntry m_connectEntry;

    QComboBox* m_historyCombo = nullptr;
    SiteFieldsWidget* m_fields = nullptr;
};
