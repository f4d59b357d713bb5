/*
 * Plays a command list on one site through the caller's FtpBatchControl and reports the outcome as
 * a PlayedSite; PlayReport sums those over sites. PlaySite asks the step hook before logon and
 * before each command. It then sends the commands in order, counts refusals, breaks off on a lost
 * connection and disconnects. PlayableCommands and SitesByIds prepare its inputs.
 */
#include "commands/RecorderPlayer.h"

#include "net/CommandText.h"
#include "net/FtpBatchControl.h"
#include "store/SiteEntry.h"
#include "store/SiteStore.h"

#include <algorithm>

std::string PlayedSite::FailureLine() const
{
    switch (outcome) {
    case Outcome::Played:
        if (failedReplies > 0) {
            // Example: 1 refusal out of 3 sent gives "name: 1 of 3 commands refused (last: ...)".
            return name + ": " + std::to_string(failedReplies) + " of " + std::to_string(commandsSent) +
                   (commandsSent == 1 ? " command" : " commands") + " refused (last: " + lastRefusal + ")";
        }
        // A site that played with every command accepted gives an empty line.
        break;
    case Outcome::Unreachable:
        return name + ": not played, could not log on (" + status + ")";
    case Outcome::Lost:
        return name + ": play broke off, the connection was lost (" + status + ")";
    case Outcome::Stopped:
        return name + ": play stopped";
    }
    return {};
}

int PlayReport::PlayedSites() const
{
    return static_cast<int>(std::count_if(sites.begin(), sites.end(), [](const PlayedSite& site) {
        return site.outcome == PlayedSite::Outcome::Played;
    }));
}

int PlayReport::RefusedCommands() const
{
    int refused = 0;
    for (const PlayedSite& site : sites)
        refused += site.failedReplies;
    return refused;
}

RecorderPlayer::RecorderPlayer(FtpBatchControl& batch) : m_batch(batch) {}

std::vector<std::string> RecorderPlayer::PlayableCommands(const std::vector<std::string>& commands)
{
    std::vector<std::string> playable;
    for (const std::string& command : commands) {
        // Only an empty command and a single space are dropped; two spaces are kept.
        if (!command.empty() && command != " ")
            playable.push_back(command);
    }
    return playable;
}

std::vector<SiteEntry> RecorderPlayer::SitesByIds(const SiteStore& store, const std::vector<int32_t>& ids)
{
    std::vector<SiteEntry> sites;
    for (int32_t id : ids) {
        SiteEntry site = store.GetSiteById(id);
        // A site with an empty name is left out, so the result can be shorter than ids.
        if (!site.name.empty())
            sites.push_back(std::move(site));
    }
    return sites;
}

PlayedSite RecorderPlayer::PlaySite(const SiteEntry& site, const std::vector<std::string>& commands,
                                    PlayProgress progress, const Hooks& hooks)
{
    PlayedSite played;
    played.name = site.name;
    // Without a step hook, play never stops early; the first call sees progress.command at 0,
    // before logon.
    auto goOn = [&] { return !hooks.step || hooks.step(progress); };
    if (!goOn()) {
        played.outcome = PlayedSite::Outcome::Stopped;
        return played;
    }
    if (!m_batch.Connect(site)) {
        played.outcome = PlayedSite::Outcome::Unreachable;
        played.status = m_batch.m_status;
        return played;
    }
    for (const std::string& command : commands) {
        // The hook sees the 1-based number of the command about to go.
        ++progress.command;
        // Read between two commands: the one before has its whole reply.
        if (!goOn()) {
            played.outcome = PlayedSite::Outcome::Stopped;
            break;
        }
        // The count rises before the send, so a refused command, or one lost on the wire, still
        // counts as sent.
        ++played.commandsSent;
        if (m_batch.SendSiteCommand(command, true, true))
            continue;
        // A reply that could not be read (the server closed the connection, or went silent) leaves
        // nothing to send the rest to.
        if (!m_batch.m_connected || m_batch.m_status == FtpConnection::kNetworkError) {
            played.outcome = PlayedSite::Outcome::Lost;
            played.status = m_batch.m_status;
            break;
        }
        ++played.failedReplies;
        // A server may quote the refused command back: its password stays out of the red line.
        played.lastRefusal = sitekeep::MaskSecretIn(m_batch.m_status, command);
    }
    // Reached after the last command, a stop or a lost connection; a failed Connect returns
    // earlier without it.
    m_batch.Disconnect();
    return played;
}
