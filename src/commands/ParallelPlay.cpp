/*
 * Runs one command list on many sites through SiteWorkers. Start fills one result and one state
 * per site under m_mutex, then hands PlayOne to the workers once per site index. Each PlayOne
 * builds its own FtpBatchControl, and its own CertificateTrust when a trust directory is set. It
 * drives RecorderPlayer::PlaySite and turns the step hook into SitePlayState updates. It stores
 * the final PlayedSite under the mutex. Report and States copy under the same mutex, so they can
 * be read while workers run. The static helpers only format text.
 */
#include "commands/ParallelPlay.h"

#include "net/FtpBatchControl.h"
#include "tls/CertificateTrust.h"

#include <cstdio>
#include <memory>

using Clock = std::chrono::steady_clock;

std::string SitePlayState::Text() const
{
    switch (phase) {
    case Phase::Waiting:
        return "waiting";
    case Phase::LoggingOn:
        return "logging on";
    case Phase::Playing:
        return "playing " + std::to_string(command) + " of " + std::to_string(commandCount);
    case Phase::Done:
        return "done";
    case Phase::Refused:
        return "refused " + std::to_string(refused);
    case Phase::Failed:
        return "failed: " + why;
    case Phase::Stopped:
        return "stopped";
    }
    return {};
}

ParallelPlay::~ParallelPlay()
{
    // Abandon comes first, so the wait observer of each running worker stops its connection, and
    // Wait then returns without the play running to its end.
    m_workers.Abandon();
    m_workers.Wait();
}

void ParallelPlay::Start(std::vector<SiteEntry> sites, std::vector<std::string> commands, Options options, Hooks hooks)
{
    // This wait ensures no worker still reads m_sites, m_commands or the hooks while they are
    // replaced below.
    m_workers.Wait();
    m_sites = std::move(sites);
    // Empty and single-space commands are dropped, so commandCount counts only what is played.
    m_commands = RecorderPlayer::PlayableCommands(commands);
    m_options = std::move(options);
    m_hooks = std::move(hooks);
    {
        std::lock_guard lock(m_mutex);
        m_played.assign(m_sites.size(), PlayedSite{});
        m_states.assign(m_sites.size(), SitePlayState{});
        for (size_t i = 0; i < m_sites.size(); ++i) {
            // A site that is never begun stays as it is: stopped with nothing sent.
            m_played[i].name = m_sites[i].name;
            m_played[i].outcome = PlayedSite::Outcome::Stopped;
            m_states[i].commandCount = static_cast<int>(m_commands.size());
        }
    }
    // At most m_options.parallel PlayOne calls run at once; finished goes to the workers, which
    // call it once at the end.
    m_workers.Start(
        m_sites.size(), m_options.parallel, [this](size_t index) { PlayOne(index); }, m_hooks.finished);
}

void ParallelPlay::SetState(size_t index, const SitePlayState& state)
{
    {
        std::lock_guard lock(m_mutex);
        // The hook is called outside the lock, so a hook that calls States or Report does not
        // block on this non-recursive mutex.
        m_states[index] = state;
    }
    if (m_hooks.state)
        m_hooks.state(index, state);
}

void ParallelPlay::PlayOne(size_t index)
{
    const Clock::time_point start = Clock::now();
    // This reference stays valid, since Start waits for every worker before replacing m_sites.
    const SiteEntry& site = m_sites[index];
    SitePlayState state;
    state.commandCount = static_cast<int>(m_commands.size());
    bool loggingOn = true;

    // The trust is declared before batch, so it is destroyed after the connection that points to
    // it.
    std::unique_ptr<sitekeep::tls::CertificateTrust> trust;
    FtpBatchControl batch;
    if (!m_options.trustDirectory.empty()) {
        trust = std::make_unique<sitekeep::tls::CertificateTrust>(m_options.trustDirectory);
        batch.SetCertificateTrust(trust.get());
    }
    batch.SetOwner(&m_options.settings);
    batch.SetTimeouts(m_options.connectTimeout, m_options.inactivityTimeout);
    batch.SetDeadline(m_options.deadline);
    if (m_hooks.pane)
        batch.SetPane(m_hooks.pane(index));
    // Runs on this worker while its connection waits: Stop gives up a logon, Abandon anything.
    batch.SetWaitObserver([&] {
        // Abandon ends any wait. Stop ends a wait only during logon; once commands go out, Stop
        // acts through the step hook between commands.
        if (m_workers.Abandoned() || (m_workers.StopRequested() && loggingOn))
            batch.RequestStop();
    });

    bool outOfTime = false;
    RecorderPlayer::Hooks hooks;
    hooks.step = [&](const PlayProgress& progress) {
        if (m_workers.StopRequested())
            return false;
        // Stop is checked first: when both hold, outOfTime stays false and the site reads as
        // stopped, not out of time.
        if (Clock::now() >= m_options.deadline) {
            outOfTime = true;
            return false;
        }
        // Progress command 0 is the check before Connect, so loggingOn stays true through the
        // whole logon.
        loggingOn = progress.command == 0;
        state.phase = loggingOn ? SitePlayState::Phase::LoggingOn : SitePlayState::Phase::Playing;
        state.command = progress.command;
        SetState(index, state);
        return true;
    };
    PlayProgress progress;
    // Sites are numbered from 1 for the progress display.
    progress.site = static_cast<int>(index) + 1;
    progress.siteCount = static_cast<int>(m_sites.size());
    progress.commandCount = state.commandCount;
    progress.siteName = site.name;
    PlayedSite played = RecorderPlayer(batch).PlaySite(site, m_commands, progress, hooks);
    batch.SetWaitObserver({});
    played.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);

    // A logon or command given up because of Stop is the stop's doing, not the site's.
    if (played.outcome != PlayedSite::Outcome::Played && played.status == FtpConnection::kStopped)
        played.outcome = PlayedSite::Outcome::Stopped;
    // The deadline made PlaySite return Stopped; this status lets SummaryRows say "out of time".
    if (outOfTime)
        played.status = FtpConnection::kOutOfTime;
    state.refused = played.failedReplies;
    switch (played.outcome) {
    case PlayedSite::Outcome::Played:
        // A site that played through with any refused reply shows Refused, not Done.
        state.phase = played.failedReplies > 0 ? SitePlayState::Phase::Refused : SitePlayState::Phase::Done;
        break;
    case PlayedSite::Outcome::Unreachable:
    case PlayedSite::Outcome::Lost:
        state.phase = SitePlayState::Phase::Failed;
        state.why = played.status;
        break;
    case PlayedSite::Outcome::Stopped:
        state.phase = SitePlayState::Phase::Stopped;
        break;
    }
    {
        std::lock_guard lock(m_mutex);
        // The result is stored before the last SetState and siteDone, so a Report taken from those
        // hooks already holds this site.
        m_played[index] = played;
    }
    SetState(index, state);
    if (m_hooks.siteDone)
        m_hooks.siteDone(index, played);
}

PlayReport ParallelPlay::Report() const
{
    std::lock_guard lock(m_mutex);
    PlayReport report;
    report.sites = m_played;
    for (const PlayedSite& site : m_played)
        report.stopped = report.stopped || site.outcome == PlayedSite::Outcome::Stopped;
    return report;
}

std::vector<SitePlayState> ParallelPlay::States() const
{
    std::lock_guard lock(m_mutex);
    return m_states;
}

std::string ParallelPlay::SharedLine(const std::string& prefix, const std::string& text, PaneRole role)
{
    // Reply lines are returned unchanged. Otherwise every line gets the prefix, a last line
    // without LF included. Example: prefix "a: " and text "x\ny" give "a: x\na: y"; empty text
    // gives empty output.
    if (role == PaneRole::Reply || prefix.empty())
        return text;
    std::string out;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        out += prefix;
        out.append(text, begin, end - begin);
        begin = end;
    }
    return out;
}

std::string ParallelPlay::ElapsedText(std::chrono::milliseconds elapsed)
{
    char text[32];
    // Example: 1234 ms gives "1.2 s".
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(elapsed.count()) / 1000.0);
    return text;
}

std::vector<std::vector<std::string>> ParallelPlay::SummaryRows(const PlayReport& report)
{
    std::vector<std::vector<std::string>> rows;
    for (const PlayedSite& site : report.sites) {
        std::string failed;
        switch (site.outcome) {
        case PlayedSite::Outcome::Played:
            break;
        case PlayedSite::Outcome::Unreachable:
            failed = "could not log on (" + site.status + ")";
            break;
        case PlayedSite::Outcome::Lost:
            failed = "connection lost (" + site.status + ")";
            break;
        case PlayedSite::Outcome::Stopped:
            // Both Stop and the deadline end as Stopped; only the status tells them apart.
            failed = site.status == FtpConnection::kOutOfTime ? "out of time" : "stopped";
            break;
        }
        rows.push_back({site.name, std::to_string(site.commandsSent), std::to_string(site.failedReplies), failed,
                        ElapsedText(site.elapsed)});
    }
    return rows;
}
