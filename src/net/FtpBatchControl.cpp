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
    if (m_connected)
        DisconnectNow();
    m_sitePrefix = site.name + ": ";
    m_passive = site.passive != 0;

    if (!OpenControlChannel(site.ip, sitekeep::LeadingNumber(site.port))) {
        ShowFailure(kConnectTimedOut);
        return false;
    }
    if (!Execute("", false, false)) {
        ShowFailure(kConnectRefused);
        CloseControlChannel();
        return false;
    }
    bool showWelcome = m_owner && m_owner->recorderWelcome == 1;
    if (!RunLogonSequence(site.user, site.passw, "", showWelcome)) {
        CloseControlChannel();
        return false;
    }
    m_connected = true;
    return true;
}

void FtpBatchControl::Disconnect()
{
    Operation operation(*this);
    if (operation)
        DisconnectNow();
}

void FtpBatchControl::DisconnectNow()
{
    if (!m_connected)
        return;
    if (WriteCommand("QUIT") && m_owner && m_owner->recorderQuit == 1)
        ReadReply(true, true);
    CloseControlChannel();
    m_connected = false;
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

void FtpBatchControl::EchoCommand(const std::string& shown, bool showInConsole, bool showInBrowser)
{
    if ((showInConsole || showInBrowser) && m_pane)
        m_pane->Append(shown + "\n", OwnTextColour(), WindowBuffer());
}

void FtpBatchControl::EchoReplyLine(const std::string& line, bool showInConsole, bool showInBrowser)
{
    if ((showInConsole || showInBrowser) && m_pane)
        m_pane->Append(m_sitePrefix + line + "\n", ServerTextColour(), WindowBuffer());
}

void FtpBatchControl::ShowFailure(const std::string& text)
{
    if (m_pane)
        m_pane->Append(text + "\n", kRed, 0);
}
