// The recorder page's play: the sites' rows, the news of the workers brought to this thread, Stop
// and the summary at the end.
#include "commands/SitePasswords.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "ui/recorder/RecorderDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The play list's columns, in the order of its headings: Site is 0 and Time is 4.
enum PlayColumn
{
    SiteColumn,
    StateColumn,
    SentColumn,
    RefusedColumn,
    TimeColumn
};

// A worker's pane: each line goes to the page's pane on the page's thread, in the order written.
class PostingPane : public ReplyPane
{
public:
    // With an empty prefix, lines pass through unchanged.
    PostingPane(QObject* context, ReplyPane& pane, std::string prefix)
        : m_context(context), m_pane(pane), m_prefix(std::move(prefix))
    {
    }
    // Runs on a worker thread. The line and role are copied into a call queued to m_context's
    // thread, and queued calls posted from one thread to one object arrive in order, so each
    // site's lines keep their order. The queued call refers to the page's pane, not to this
    // object.
    void Append(const std::string& text, PaneRole role) override
    {
        // Several sites share the pane: commands and failures carry the site's name too.
        std::string line = m_prefix.empty() ? text : ParallelPlay::SharedLine(m_prefix, text, role);
        QMetaObject::invokeMethod(
            m_context, [pane = &m_pane, line = std::move(line), role] { pane->Append(line, role); },
            Qt::QueuedConnection);
    }
    // Does nothing, so no worker can wipe the pane the sites share.
    void Clear() override {}

private:
    QObject* m_context;
    ReplyPane& m_pane;
    std::string m_prefix;
};

} // namespace

// Filters the top-level window, but only between SetPlaying(true) and SetPlaying(false).
bool RecorderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The window must not close under a running play: closing asks play to stop instead, and the
    // operator closes again once it has.
    if (m_playing && event->type() == QEvent::Close) {
        Stop();
        // Ignoring the event and also reporting it handled keeps the window open; the first close
        // only requests the stop.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Locks every editing control while a play runs. Start Recording is left enabled, and Stop is
// enabled only during a play. The close filter goes onto window() here and comes off at the end.
void RecorderDialog::SetPlaying(bool playing)
{
    m_playing = playing;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_commandList, m_upButton, m_downButton, m_addButton, m_deleteButton, m_clearButton, m_saveButton,
             m_loadButton, m_siteList, m_welcomeCheckBox, m_quitCheckBox, m_parallelSpinBox, m_playButton})
        control->setEnabled(!playing);
    m_stopButton->setEnabled(playing);
    if (playing) {
        window()->installEventFilter(this);
        m_stopButton->setFocus();
    } else {
        window()->removeEventFilter(this);
    }
}

// Checks in a fixed order: no second play, at least one playable command, at least one selected
// site. Passwords are then resolved on this thread, and sites without one are logged in red and
// dropped. m_siteCount keeps the selected count, so 5 selected with 1 lacking a password gives 4
// rows but a summary "of 5 sites".
void RecorderDialog::Play()
{
    if (m_playing)
        return;
    const std::vector<std::string> commands = RecorderPlayer::PlayableCommands(m_commands.Commands());
    if (commands.empty()) {
        MessageBox::information(this, Caption(),
                                QStringLiteral("There is no command to play: add or record some first."));
        return;
    }
    std::vector<SiteEntry> sites = RecorderPlayer::SitesByIds(m_store, SelectedSiteIds());
    if (sites.empty()) {
        MessageBox::information(this, Caption(), QStringLiteral("Select the sites to play the commands on."));
        return;
    }
    m_siteCount = static_cast<int>(sites.size());
    // Every password is had here, before any worker starts.
    const std::vector<sitekeep::PasswordFailure> failures = sitekeep::ResolveSitePasswords(sites);
    for (const sitekeep::PasswordFailure& failure : failures)
        m_pane.Append(failure.site + ": not played, no password (" + failure.reason + ")\n", PaneRole::Failure);
    sites = sitekeep::WithoutFailures(std::move(sites), failures);
    m_skippedSites = static_cast<int>(failures.size());

    FillPlayRows(sites);
    ParallelPlay::Options options;
    options.parallel = m_parallelSpinBox->value();
    options.settings = m_settings;
    options.trustDirectory = m_settings.programDirectory;
    options.connectTimeout = m_connectTimeout;
    options.inactivityTimeout = m_inactivityTimeout;
    // Site names are prefixed only when lines of several sites can interleave. With parallel 4 and
    // three sites every line gets "name: "; with parallel 1 or a single site lines stay bare.
    const bool shared = options.parallel > 1 && sites.size() > 1;
    // One pane per site, in the same order as sites, so the index a worker reports picks both its
    // pane and its row. Queued lines hold the page's pane, not these, so dropping the last play's
    // panes loses no line.
    m_sitePanes.clear();
    for (const SiteEntry& site : sites)
        m_sitePanes.push_back(std::make_unique<PostingPane>(this, m_pane, shared ? site.name + ": " : std::string()));

    ParallelPlay::Hooks hooks;
    // Called from worker threads; m_sitePanes is not changed again until the next Play, which
    // cannot start while this play runs.
    hooks.pane = [this](size_t site) { return m_sitePanes[site].get(); };
    // The state is copied into the queued call, so ShowState reads it on this thread after the
    // worker has moved on.
    hooks.state = [this](size_t site, const SitePlayState& state) {
        QMetaObject::invokeMethod(
            this, [this, site, state] { ShowState(site, state); }, Qt::QueuedConnection);
    };
    hooks.siteDone = [this](size_t site, const PlayedSite& played) {
        QMetaObject::invokeMethod(
            this, [this, site, played] { SiteDone(site, played); }, Qt::QueuedConnection);
    };
    hooks.finished = [this] {
        QMetaObject::invokeMethod(
            this, [this] { FinishPlay(); }, Qt::QueuedConnection);
    };
    // SetPlaying comes before Start, so the controls are already locked when the first worker
    // reports back.
    SetPlaying(true);
    // Resets the red colour a previous play's summary may have left.
    m_progressLabel->setPalette(palette());
    ShowProgress();
    m_play.Start(std::move(sites), commands, std::move(options), std::move(hooks));
}

void RecorderDialog::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds inactivity)
{
    m_connectTimeout = connect;
    m_inactivityTimeout = inactivity;
}

void RecorderDialog::Stop()
{
    // A second Stop, or a click after the play has ended, does nothing.
    if (!m_playing || m_play.StopRequested())
        return;
    m_play.Stop();
    // ShowProgress returns early once a stop is requested, so this text stays until FinishPlay
    // replaces it.
    m_progressLabel->setText(
        QStringLiteral("Stopping: each site finishes the command it has sent and logs off; no site is begun."));
}

void RecorderDialog::FillPlayRows(const std::vector<SiteEntry>& sites)
{
    m_playList->clear();
    // One state per row, all starting as default-constructed SitePlayState values, so ShowProgress
    // counts from zero.
    m_states.assign(sites.size(), SitePlayState{});
    for (const SiteEntry& site : sites) {
        auto* item = new QTreeWidgetItem({ByteText::Line(site.name), QStringLiteral("waiting")});
        m_playList->addTopLevelItem(item);
    }
}

void RecorderDialog::ShowState(size_t site, const SitePlayState& state)
{
    QTreeWidgetItem* item = m_playList->topLevelItem(static_cast<int>(site));
    // An index outside the rows or the states is dropped rather than indexing past the end.
    if (!item || site >= m_states.size())
        return;
    m_states[site] = state;
    item->setText(StateColumn, ByteText::Line(state.Text()));
    // The red stays on a row once set; rows are built anew for each play.
    if (state.phase == SitePlayState::Phase::Failed || state.phase == SitePlayState::Phase::Refused)
        item->setForeground(StateColumn, QColor(Qt::red));
    ShowProgress();
}

void RecorderDialog::SiteDone(size_t site, const PlayedSite& played)
{
    const std::string line = played.FailureLine();
    if (!line.empty())
        m_pane.Append(line + "\n", PaneRole::Failure);
    QTreeWidgetItem* item = m_playList->topLevelItem(static_cast<int>(site));
    if (!item)
        return;
    // Builds a one-site report so each row shows the same figures as the summary rows: fields 1, 2
    // and 4 go to Sent, Refused and Time.
    const std::vector<std::string> row = ParallelPlay::SummaryRows(PlayReport{{played}, false}).front();
    item->setText(SentColumn, QString::fromStdString(row[1]));
    item->setText(RefusedColumn, QString::fromStdString(row[2]));
    item->setText(TimeColumn, QString::fromStdString(row[4]));
}

// Counts from the states: ended sites, and sites logging on or playing, where each bool adds 0 or
// 1. With 10 sites, 3 ended and 2 active, this reads "Playing: 3 of 10 sites through, 2 playing
// now".
void RecorderDialog::ShowProgress()
{
    if (m_play.StopRequested())
        return;
    int done = 0;
    int playing = 0;
    for (const SitePlayState& state : m_states) {
        done += state.Ended() ? 1 : 0;
        playing += state.phase == SitePlayState::Phase::LoggingOn || state.phase == SitePlayState::Phase::Playing;
    }
    m_progressLabel->setText(
        QStringLiteral("Playing: %1 of %2 sites through, %3 playing now").arg(done).arg(m_states.size()).arg(playing));
}

void RecorderDialog::FinishPlay()
{
    if (!m_playing)
        return;
    // Wait comes before Report, so the report is read only once the workers have finished; the
    // m_playing guard stops a second queued finish from repeating this.
    m_play.Wait();
    // A site never begun (Stop came first) says so in its row.
    const PlayReport report = m_play.Report();
    for (size_t i = 0; i < report.sites.size() && i < m_states.size(); ++i) {
        if (!m_states[i].Ended()) {
            SitePlayState stopped;
            stopped.phase = SitePlayState::Phase::Stopped;
            ShowState(i, stopped);
        }
    }
    SetPlaying(false);
    m_playButton->setFocus();
    m_progressLabel->setText(ByteText::Line(Summary(report, m_siteCount)));
    // Anything short of every command accepted on every site shows in red.
    const bool allAccepted = !report.stopped && report.RefusedCommands() == 0 && report.PlayedSites() == m_siteCount;
    QPalette look = palette();
    if (!allAccepted)
        look.setColor(QPalette::WindowText, Qt::red);
    m_progressLabel->setPalette(look);
    emit playFinished();
}

// Builds the end line from the report, e.g. stopped, 3 of 5 played, 2 refused: "Stopped: played on
// 3 of 5 sites, 2 commands refused; the red lines in Command Responses say why not on the others."
QString RecorderDialog::Summary(const PlayReport& report, int siteCount) const
{
    const int played = report.PlayedSites();
    const int refused = report.RefusedCommands();
    QString summary = report.stopped ? QStringLiteral("Stopped: played on %1 of %2 sites").arg(played).arg(siteCount)
                                     : QStringLiteral("Played on %1 of %2 sites").arg(played).arg(siteCount);
    if (refused > 0)
        summary +=
            refused == 1 ? QStringLiteral(", 1 command refused") : QStringLiteral(", %1 commands refused").arg(refused);
    if (played < siteCount)
        summary += QStringLiteral("; the red lines in Command Responses say why not on the others");
    else if (refused > 0)
        summary += QStringLiteral("; the red lines in Command Responses say which");
    return summary + QStringLiteral(".");
}
