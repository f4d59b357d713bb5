#pragma once

#include "commands/RecorderPlayer.h"
#include "commands/SiteWorkers.h"
#include "net/ReplyPane.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class FtpConnection;

// Where one site of a play stands, as its row shows it.
struct SitePlayState
{
    enum class Phase
    {
        Waiting,
        LoggingOn,
        Playing,
        Done,    // every command accepted
        Refused, // played through, some commands refused
        Failed,  // could not log on, or the connection broke
        Stopped  // the operator stopped play, or the time ran out, before this site was through
    };
    Phase phase = Phase::Waiting;
    int command = 0; // the command on the wire, from 1
    int commandCount = 0;
    int refused = 0;
    std::string why; // Failed: the connection's words

    // "waiting", "logging on", "playing 2 of 5", "done", "refused 1", "failed: why", "stopped".
    std::string Text() const;
    bool Ended() const { return phase > Phase::Playing; }
};

// Plays a command list on several sites at once: each site on a batch connection of its own, on a
// worker thread of its own, its commands in order; at most Options::parallel sites at a time. A site
// that fails or hangs holds up only its own worker, and every wait is bounded by the connection's
// timeouts and the deadline. Stop lets each site finish the command on the wire and log off; a site
// still logging on is given up at once, since nothing of the list has reached it.
//
// The hooks are called on the worker threads: they must be quick and must not touch the caller's
// widgets (post to the caller's thread instead). Passwords are resolved before Start
// (ResolveSitePasswords), on the caller's thread.
class ParallelPlay
{
public:
    struct Options
    {
        int parallel = 4;
        // The settings the connections read ("debug", the recorder's welcome and quit flags), copied
        // so that nothing the caller changes meanwhile reaches a worker.
        AppSettings settings;
        std::chrono::milliseconds connectTimeout{30000};
        std::chrono::milliseconds inactivityTimeout{60000};
        std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
        // The configuration directory whose trusted-certs each worker reads for protected sites
        // (a trust of its own, without a prompt); empty: the system's CA store only.
        std::string trustDirectory;
    };

    struct Hooks
    {
        // The pane that site's connection echoes into; nullptr echoes nothing.
        std::function<ReplyPane*(size_t site)> pane;
        // Each change of a site's state.
        std::function<void(size_t site, const SitePlayState& state)> state;
        // A site is through, however it went (called after its last state).
        std::function<void(size_t site, const PlayedSite& played)> siteDone;
        // Every site is through or was never begun; called once, on the last worker.
        std::function<void()> finished;
    };

    ParallelPlay() = default;
    // Abandons whatever still runs and waits for it.
    ~ParallelPlay();

    // Returns at once. Not while an earlier play is still running.
    void Start(std::vector<SiteEntry> sites, std::vector<std::string> commands, Options options, Hooks hooks);
    void Stop() { m_workers.RequestStop(); }
    void Abandon() { m_workers.Abandon(); }
    bool StopRequested() const { return m_workers.StopRequested(); }
    void Wait() { m_workers.Wait(); }
    bool Running() const { return m_workers.Running(); }
    int MostAtOnce() const { return m_workers.MostAtOnce(); }

    // After Wait (or finished): every site in the order given. A site never begun is Stopped with
    // nothing sent.
    PlayReport Report() const;
    std::vector<SitePlayState> States() const;

    // How a site's line reads when several sites share one output: reply lines carry the site's name
    // already (the batch connection puts it there); commands and failures get it here.
    static std::string SharedLine(const std::string& prefix, const std::string& text, PaneRole role);
    // The summary: one row per site of site, commands sent, refused, failed (why, or empty), time.
    static std::vector<std::vector<std::string>> SummaryRows(const PlayReport& report);
    static std::string ElapsedText(std::chrono::milliseconds elapsed);

private:
    void PlayOne(size_t index);
    void SetState(size_t index, const SitePlayState& state);

    std::vector<SiteEntry> m_sites;
    std::vector<std::string> m_commands;
    Options m_options;
    Hooks m_hooks;
    mutable std::mutex m_mutex; // guards m_played and m_states
    std::vector<PlayedSite> m_played;
    std::vector<SitePlayState> m_states;
    // Last: destroyed (abandoned and joined) before what the workers use.
    SiteWorkers m_workers;
};
