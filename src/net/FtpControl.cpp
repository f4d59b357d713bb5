#include "net/FtpControl.h"

#include "net/CommandText.h"
#include "net/DataTransfer.h"
#include "net/ListingParser.h"
#include "net/RecorderSink.h"
#include "net/ReplyPane.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"

#include <ctime>

FtpControl::FtpControl() = default;

FtpControl::~FtpControl()
{
    CloseControlChannel();
}

bool FtpControl::Connect(SiteEntry site)
{
    Operation operation(*this);
    if (!operation)
        return false;
    m_antiIdle = site.aidle;
    m_passive = site.passive != 0;
    return LogOn(site.ip, sitekeep::LeadingNumber(site.port), site.user, site.passw, "", site.ftpd, site.name,
                 site.defPath);
}

bool FtpControl::LogOn(const std::string& host, int port, const std::string& user, const std::string& password,
                       const std::string& account, const std::string& ftpd, const std::string& siteName,
                       const std::string& defaultPath)
{
    if (m_connected)
        DisconnectNow();
    m_siteName = siteName;
    m_defaultPath = defaultPath;

    if (!OpenControlChannel(host, port)) {
        ShowFailure(kConnectTimedOut);
        m_siteName = kNoSiteName;
        return false;
    }
    // The greeting: an empty command writes nothing and reads one reply, shown nowhere.
    if (!Execute("", false, false)) {
        ShowFailure(kConnectRefused);
        CloseControlChannel();
        m_siteName = kNoSiteName;
        return false;
    }
    // Logon commands are written without echo, so the password never reaches a pane.
    if (!RunLogonSequence(user, password, account, true)) {
        CloseControlChannel();
        m_siteName = kNoSiteName;
        return false;
    }

    m_connected = true;
    if (!defaultPath.empty())
        Send("CWD " + defaultPath, true, true, false);
    if (ftpd == "glFTPD") {
        m_daemonType = kGlFtpd;
    } else if (ftpd == "RaidenFTPD") {
        m_daemonType = kRaidenFtpd;
    } else if (ftpd == "IOFTPD") {
        m_daemonType = kIoFtpd;
    } else if (ftpd == "G6") {
        m_daemonType = kG6;
        // The recorder's commands are SITE commands of the other daemons.
        if (m_owner)
            m_owner->recording = 0;
    }
    if (!m_connected)
        return false; // the CWD reply never came and the channel is gone
    m_idleTime.Set(0);
    m_onlineTime.Set(0);
    m_idleTime.Start();
    m_onlineTime.Start();
    return true;
}

void FtpControl::Disconnect()
{
    Operation operation(*this);
    if (operation)
        DisconnectNow();
}

void FtpControl::DisconnectNow()
{
    if (!m_connected)
        return;
    // A QUIT that cannot be written needs no reply.
    if (WriteCommand("QUIT"))
        ReadReply(true, true);
    CloseControlChannel();
    m_connected = false;
    if (m_consolePane)
        m_consolePane->Clear();
    if (m_browserPane)
        m_browserPane->Clear();
    ResetSession();
}

void FtpControl::ResetSession()
{
    m_siteName = kNoSiteName;
    m_onlineTime.Stop();
    m_idleTime.Stop();
    m_onlineTime.Set(0);
    m_idleTime.Set(0);
}

bool FtpControl::SendSiteCommand(std::string command, bool showInConsole, bool showInBrowser)
{
    return SendFromCaller(sitekeep::NormaliseSiteCommand(command), showInConsole, showInBrowser, true);
}

bool FtpControl::SendSiteCommandUnrecorded(std::string command, bool showInConsole, bool showInBrowser)
{
    return SendFromCaller(sitekeep::NormaliseSiteCommand(command), showInConsole, showInBrowser, false);
}

bool FtpControl::SendCommand(std::string command, bool showInConsole, bool showInBrowser)
{
    return SendFromCaller(command, showInConsole, showInBrowser, true);
}

bool FtpControl::SendCommandUnrecorded(std::string command, bool showInConsole, bool showInBrowser)
{
    return SendFromCaller(command, showInConsole, showInBrowser, false);
}

bool FtpControl::SendFromCaller(const std::string& command, bool showInConsole, bool showInBrowser, bool record)
{
    Operation operation(*this);
    if (!operation || !m_connected)
        return false;
    // An empty command would write nothing and then wait for a reply that never comes.
    if (!CheckSendable(command))
        return false;
    return Send(command, showInConsole, showInBrowser, record);
}

bool FtpControl::Send(const std::string& command, bool showInConsole, bool showInBrowser, bool record)
{
    if (!m_connected)
        return false;
    if (sitekeep::HasLineBreak(command)) {
        m_status = kLineBreakRefused; // before the recorder could keep it
        return false;
    }
    if (record && m_recorder && m_owner && m_owner->recording == 1)
        m_recorder->RecordCommand(command); // the real command: the recorder replays it
    if (DebugFlag())
        showInConsole = showInBrowser = true;
    return Execute(command, showInConsole, showInBrowser);
}

void FtpControl::EchoCommand(const std::string& shown, bool showInConsole, bool showInBrowser)
{
    if (showInConsole && m_consolePane)
        m_consolePane->Append(shown + "\n", OwnTextColour(), WindowBuffer());
    if (showInBrowser && m_browserPane)
        m_browserPane->Append(shown + "\n", ServerTextColour(), WindowBuffer());
}

void FtpControl::EchoReplyLine(const std::string& line, bool showInConsole, bool showInBrowser)
{
    if (showInConsole && m_consolePane)
        m_consolePane->Append(line + "\n", ServerTextColour(), WindowBuffer());
    if (showInBrowser && m_browserPane)
        m_browserPane->Append(line + "\n", ServerTextColour(), WindowBuffer());
}

void FtpControl::ShowFailure(const std::string& text)
{
    if (m_consolePane)
        m_consolePane->Append(text + "\n", kRed, 0);
}

void FtpControl::OnCommandWritten()
{
    m_idleTime.Set(0);
}

void FtpControl::OnConnectionLost()
{
    ResetSession();
}

bool FtpControl::RetrieveFile(std::string remoteName, bool toFile, std::string localDirectory)
{
    Operation operation(*this);
    if (!operation)
        return false;
    DataTransfer transfer(*this, DebugFlag(), true);
    return transfer.Retrieve(remoteName, toFile, localDirectory);
}

bool FtpControl::ListDirectory(bool showInConsole)
{
    Operation operation(*this);
    if (!operation)
        return false;
    DataTransfer transfer(*this, showInConsole || DebugFlag(), true);
    if (!transfer.List())
        return false;
    sitekeep::ListingColumns columns = sitekeep::ParseListing(m_listing, static_cast<int64_t>(std::time(nullptr)));
    m_listAttributes = std::move(columns.attributes);
    m_listOwners = std::move(columns.owners);
    m_listGroups = std::move(columns.groups);
    m_listSizes = std::move(columns.sizes);
    m_listDates = std::move(columns.dates);
    m_listNames = std::move(columns.names);
    m_listTimes = std::move(columns.times);
    m_firstFileIndex = columns.firstFileIndex;
    m_entryCount = columns.entryCount;
    return true;
}
