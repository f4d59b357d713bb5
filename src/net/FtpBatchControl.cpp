/*
 * Runs the command recorder's own logons and SITE commands on top of FtpConnection: Connect logs
 * on to one site, the two send methods check a command and execute it, and Echo sends every shown
 * line to the single pane. Connect and the send methods first take an Operation and give up when
 * another operation already holds the connection. Commands are sent only after a successful
 * Connect has set m_connected.
 */
#include "net/FtpBatchControl.h"

#include "net/CommandText.h"
#include "net/ReplyPane.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"

FtpBatchControl::FtpBatchControl() = default;

FtpBatchControl::~FtpBatchControl()
{
    CloseControlChannel();
}

bool FtpBatchControl::Connect(SiteEntry site)
{
    Operation operation(*this);
    if (!operation)
        return false;
    // A second Connect ends the previous site's session first, with QUIT, before the prefix and
    // settings change.
    if (m_connected)
        DisconnectNow();
    // Set before the logon, so the logon replies already carry the new site's name.
    m_sitePrefix = site.name + ": ";
    m_passive = site.passive != 0;
    m_security = site.security;

    const bool showWelcome = m_owner && m_owner->recorderWelcome == 1;
    if (!LogOnChannel(site.ip, sitekeep::LeadingNumber(site.port), site.user, site.passw, "", showWelcome))
        return false;
    m_connected = true;
    return true;
}

void FtpBatchControl::DisconnectNow()
{
    if (!m_connected)
        return;
    Quit(m_owner && m_owner->recorderQuit == 1);
}

bool FtpBatchControl::SendSiteCommand(std::string command, bool showInConsole, bool showInBrowser)
{
    Operation operation(*this);
    if (!operation || !m_connected)
        return false;
    std::string normalised = sitekeep::NormaliseSiteCommand(command);
    if (!CheckSendable(normalised))
        return false;
    if (DebugFlag())
        showInConsole = showInBrowser = true;
    return Execute(normalised, showInConsole, showInBrowser);
}

bool FtpBatchControl::SendCommand(const std::string& command, bool showInConsole)
{
    Operation operation(*this);
    if (!operation || !m_connected || !CheckSendable(command))
        return false;
    return Execute(command, showInConsole || DebugFlag(), false);
}

void FtpBatchControl::Echo(const std::string& line, PaneRole role, bool showInConsole, bool showInBrowser)
{
    if (!m_pane || !(showInConsole || showInBrowser))
        return;
    // Reply lines carry the site's name, since one pane shows the replies of one site after another.
    m_pane->Append((role == PaneRole::Reply ? m_sitePrefix + line : line) + "\n", role);
}
