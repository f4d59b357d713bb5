#pragma once

#include "commands/ParallelPlay.h"
#include "commands/RecordedCommands.h"
#include "commands/RecorderPlayer.h"
#include "ui/AdminPage.h"

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct AppSettings;
class ReplyPane;
class SiteStore;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;

// The "Command Recorder" page: the recorded command list (typed in with Add, or handed over by the
// control connection while "Start Recording" is on), the stored sites, and Play, which runs the list
// on the selected sites, "Sites at once" of them at a time, each over a connection of its own on a
// worker (ParallelPlay), so the main connection stays as it is and the window never waits. One row
// per site shows where it stands; Stop lets each site finish the command on the wire.
class RecorderDialog : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    // pane gets the batch connection's echo and the red line of a site left early.
    RecorderDialog(AppSettings& settings, SiteStore& store, ReplyPane& pane, QWidget* parent = nullptr);
    ~RecorderDialog() override;

    // The list that the control connection records into.
    RecordedCommands& Commands() { return m_commands; }

    // The sites list again from the store, keeping the selection of sites that are still there.
    void FillSites();
    // Starts play and returns; playFinished follows when every site is through.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // How long each site's connection waits to connect, and for a reply, before it gives up.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds inactivity);

    // AdminPage.
    void ReapplySettings() override;

signals:
    void playFinished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString Caption() { return QStringLiteral("Command Recorder"); }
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

    // RecorderPlayback.cpp: the rows, the workers' news on this thread, the end.
    void FillPlayRows(const std::vector<SiteEntry>& sites);
    void ShowState(size_t site, const SitePlayState& state);
    void SiteDone(size_t site, const PlayedSite& played);
    void ShowProgress();
    void FinishPlay();
    QString Summary(const PlayReport& report, int siteCount) const;
    void SetPlaying(bool playing);

    AppSettings& m_settings;
    SiteStore& m_store;
    ReplyPane& m_pane;
    RecordedCommands m_commands;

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
    QSpinBox* m_parallelSpinBox = nullptr;
    QTreeWidget* m_playList = nullptr;
    QLabel* m_progressLabel = nullptr;

    bool m_playing = false;
    int m_siteCount = 0;
    int m_skippedSites = 0; // no password
    std::vector<SitePlayState> m_states;
    std::chrono::milliseconds m_connectTimeout{30000};
    std::chrono::milliseconds m_inactivityTimeout{60000};
    // The panes the workers' connections echo into; each hands its lines to this thread.
    std::vector<std::unique_ptr<ReplyPane>> m_sitePanes;
    // Last, so that its workers are gone before what they use.
    ParallelPlay m_play;
};
