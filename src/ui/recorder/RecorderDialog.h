#pragma once

#include "commands/RecordedCommands.h"
#include "commands/RecorderPlayer.h"
#include "net/FtpBatchControl.h"
#include "ui/AdminPage.h"

#include <QWidget>
#include <cstdint>
#include <vector>

struct AppSettings;
class ReplyPane;
class SiteStore;
class WaitObserver;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The "Command Recorder" page: the recorded command list (typed in with Add, or handed over by the
// control connection while "Start Recording" is on), the stored sites, and Play, which runs the list
// on the selected sites one after the other over a connection of its own, so the main connection
// stays as it is. Play shows "site i of n, command j of m", keeps the window painting, and its Stop
// is read between two commands.
class RecorderDialog : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    // pane gets the batch connection's echo and the red line of a site left early.
    RecorderDialog(AppSettings& settings, SiteStore& store, ReplyPane& pane, QWidget* parent = nullptr);
    ~RecorderDialog() override;

    // The list that the control connection records into.
    RecordedCommands& Commands() { return m_commands; }
    FtpBatchControl& Batch() { return m_batch; }

    // The sites list again from the store, keeping the selection of sites that are still there.
    void FillSites();
    void Play();
    void Stop() { m_stopRequested = true; }
    bool IsPlaying() const { return m_playing; }

    // AdminPage.
    void ReapplySettings() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    QWidget* BuildCommandsSide();
    QWidget* BuildSitesSide();
    void FillCommands();
    void SelectCommand(int index);
    int CurrentCommand() const;
    std::vector<int32_t> SelectedSiteIds() const;

    void Add();
    void Delete();
    void ClearAll();
    void Move(bool up);
    void Save();
    void Load();

    bool ShowProgress(const PlayProgress& progress);
    QString Summary(const PlayReport& report, int siteCount) const;
    void SetPlaying(bool playing);

    AppSettings& m_settings;
    SiteStore& m_store;
    ReplyPane& m_pane;
    RecordedCommands m_commands;
    FtpBatchControl m_batch;
    WaitObserver* m_waitObserver;

    QTreeWidget* m_commandList = nullptr;
    QTreeWidget* m_siteList = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_playButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QCheckBox* m_recordCheckBox = nullptr;
    QCheckBox* m_welcomeCheckBox = nullptr;
    QCheckBox* m_quitCheckBox = nullptr;
    QLabel* m_progressLabel = nullptr;

    PlayProgress m_lastProgress;
    bool m_playing = false;
    bool m_stopRequested = false;
};
