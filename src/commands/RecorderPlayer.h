#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FtpBatchControl;
class SiteStore;
struct SiteEntry;

// Where play stands: site i of n, command j of m (j is 0 while logging on to the site).
struct PlayProgress
{
    int site = 0;
    int siteCount = 0;
    int command = 0;
    int commandCount = 0;
    std::string siteName;
};

// How one site went.
struct PlayedSite
{
    enum class Outcome
    {
        Played,      // logged on, every command sent, logged off
        Unreachable, // the logon failed; nothing was sent
        Lost,        // the connection broke before the last command
        Stopped      // the operator stopped play on this site
    };
    std::string name;
    Outcome outcome = Outcome::Played;
    std::string status;    // the batch connection's m_status when the site was left early
    int failedReplies = 0; // commands the server refused (a reply other than 2xx)
    int commandsSent = 0;
    std::string lastRefusal;              // the last refused command's reply
    std::chrono::milliseconds elapsed{0}; // from the logon to the end of QUIT (parallel play)

    // The line that says a site was left early, or that commands were refused there (shown in red);
    // empty for a site where every command was played and accepted.
    std::string FailureLine() const;
};

struct PlayReport
{
    std::vector<PlayedSite> sites; // the sites reached by play, in order
    bool stopped = false;

    int PlayedSites() const;
    int RefusedCommands() const;
};

// Plays the recorder's command list on one site after another over the batch connection: a logon of
// its own for each site, every command as a SITE command, then QUIT. A site that cannot be reached,
// or whose connection breaks, is left and play goes on with the next one.
class RecorderPlayer
{
public:
    struct Hooks
    {
        // Asked before every logon and every command with where play stands; false stops play there.
        std::function<bool(const PlayProgress&)> step;
        // Told when a site is done, however it went.
        std::function<void(const PlayedSite&)> siteDone;
    };

    explicit RecorderPlayer(FtpBatchControl& batch);

    PlayReport Play(const std::vector<SiteEntry>& sites, const std::vector<std::string>& commands,
                    const Hooks& hooks = {});
    // One site: logon, commands in order as they are (PlayableCommands first; hooks.step before the
    // logon and each command), QUIT. progress carries the site's place and the command count.
    PlayedSite PlaySite(const SiteEntry& site, const std::vector<std::string>& commands, PlayProgress progress,
                        const Hooks& hooks);

    // The commands that are sent: every one but the empty ones and those that are a single blank.
    static std::vector<std::string> PlayableCommands(const std::vector<std::string>& commands);
    // The stored sites with these ids, in the order given; an id that names no site is skipped.
    static std::vector<SiteEntry> SitesByIds(const SiteStore& store, const std::vector<int32_t>& ids);

private:
    FtpBatchControl& m_batch;
};
