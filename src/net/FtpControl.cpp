#include "net/FtpControl.h"

#include "net/CommandText.h"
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
    m_security = site.security;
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
    // The console shows the logon replies; the commands are never echoed, so the password stays hidden.
    if (!LogOnChannel(host, port, user, password, account, true)) {
        m_siteName = kNoSiteName;
        return false;
    }

    m_connected = true;
    if (!defaultPath.empty())
        Send("CWD " + defaultPath, true, true, false);
    const sitekeep::Daemon daemon = sitekeep::DaemonFromName(ftpd);
    if (daemon != sitekeep::Daemon::NotConnected)
        m_daemonType = daemon;
    // The recorder's commands are SITE commands of the other daemons.
    if (daemon == sitekeep::Daemon::G6 && m_owner)
        m_owner->recording = 0;
    if (!m_connected)
        return false; // the CWD reply never came and the channel is gone
    if (m_sessionObserver)
        m_sessionObserver->LoggedOn();
    return true;
}

void FtpControl::DisconnectNow()
{
    if (!m_connected)
        return;
    Quit(true);
    if (m_consolePane)
        m_consolePane->Clear();
    if (m_browserPane)
        m_browserPane->Clear();
    ResetSession();
}

void FtpControl::ResetSession()
{
    m_siteName = kNoSiteName;
    if (m_sessionObserver)
        m_sessionObserver->Ended();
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
    if (!CheckSendable(command))
        return false;
    return Send(command, showInConsole, showInBrowser, record);
}

bool FtpControl::Send(const std::string& command, bool showInConsole, bool showInBrowser, bool record)
{
    if (!m_connected)
        return false;
    // Checked before the recorder could keep it; an empty command only reads a reply.
    if (!command.empty() && !CheckSendable(command))
        return false;
    if (record && m_recorder && m_owner && m_owner->recording == 1)
        m_recorder->RecordCommand(command); // the real command: the recorder replays it
    if (DebugFlag())
        showInConsole = showInBrowser = true;
    return Execute(command, showInConsole, showInBrowser);
}

void FtpControl::Echo(const std::string& line, PaneRole role, bool showInConsole, bool showInBrowser)
{
    // Failures are the console's alone.
    if (role == PaneRole::Failure)
        showInBrowser = false;
    if (showInConsole && m_consolePane)
        m_consolePane->Append(line + "\n", role);
    if (showInBrowser && m_browserPane)
        m_browserPane->Append(line + "\n", role);
}

void FtpControl::OnCommandWritten()
{
    if (m_sessionObserver)
        m_sessionObserver->CommandWritten();
}

void FtpControl::OnConnectionLost()
{
    ResetSession();
}

class FtpControl::TransferSteps : public TransferControl
{
public:
    explicit TransferSteps(FtpControl& control) : m_control(control) {}

    bool Connected() const override { return m_control.m_connected; }
    bool Passive() const override { return m_control.m_passive; }
    bool Send(const std::string& command, bool showInConsole, bool showInBrowser) override
    {
        return m_control.Send(command, showInConsole, showInBrowser, false);
    }
    bool Write(const std::string& command) override { return m_control.WriteCommand(command); }
    bool ReadPreliminary(bool showInConsole, bool showInBrowser) override
    {
        return m_control.ReadReply(showInConsole, showInBrowser) && m_control.m_replyClass == 1;
    }
    const std::string& LastLine() const override { return m_control.m_status; }
    std::string LocalAddress() const override { return m_control.m_channel.LocalAddress(); }
    std::string PeerAddress() const override { return m_control.m_channel.PeerAddress(); }
    const sitekeep::WaitPolicy& Wait() const override { return m_control.m_wait; }
    const FtpChannel& Channel() const override { return m_control.m_channel; }
    const FtpChannel* SecureChannel() const override
    {
        return m_control.m_channel.IsSecure() ? &m_control.m_channel : nullptr;
    }
    void Notice(const std::string& line, bool showInConsole, bool showInBrowser) override
    {
        m_control.Echo(line, PaneRole::Reply, showInConsole, showInBrowser);
    }

private:
    FtpControl& m_control;
};

bool FtpControl::TakeStatus(const TransferResult& result, bool wasConnected)
{
    m_dataConnectionFailed = result.dataConnectionFailed;
    // A connection lost on the way keeps the words that say how.
    if (!result.error.empty() && (m_connected || !wasConnected))
        m_status = result.error;
    return result.ok;
}

bool FtpControl::RetrieveFile(std::string remoteName, bool toFile, std::string localDirectory)
{
    return Retrieve(remoteName, toFile, localDirectory, true);
}

bool FtpControl::SaveFile(const std::string& remoteName, const std::string& localDirectory)
{
    return Retrieve(remoteName, true, localDirectory, false);
}

bool FtpControl::Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory, bool asText)
{
    Operation operation(*this);
    if (!operation)
        return false;
    const bool wasConnected = m_connected;
    TransferSteps steps(*this);
    DataTransfer transfer(steps, DebugFlag(), true);
    TransferResult result = transfer.Retrieve(remoteName, toFile, localDirectory, asText);
    m_fileText = std::move(result.text);
    return TakeStatus(result, wasConnected);
}

bool FtpControl::ListDirectory(bool showInConsole)
{
    Operation operation(*this);
    if (!operation)
        return false;
    const bool wasConnected = m_connected;
    TransferSteps steps(*this);
    DataTransfer transfer(steps, showInConsole || DebugFlag(), true);
    TransferResult result = transfer.List();
    m_listing = std::move(result.text);
    if (!TakeStatus(result, wasConnected))
        return false;
    // The parse refills the buffers of the last listing; when it fails they come back as they were.
    sitekeep::ListingColumns columns = ReleaseListingColumns();
    const bool parsed = sitekeep::ParseListing(m_listing, static_cast<int64_t>(std::time(nullptr)), columns);
    TakeListingColumns(std::move(columns));
    if (!parsed)
        m_status = kTooManyEntries;
    return parsed;
}

sitekeep::ListingColumns FtpControl::ReleaseListingColumns()
{
    sitekeep::ListingColumns columns;
    columns.attributes = std::move(m_listAttributes);
    columns.owners = std::move(m_listOwners);
    columns.groups = std::move(m_listGroups);
    columns.sizes = std::move(m_listSizes);
    columns.dates = std::move(m_listDates);
    columns.names = std::move(m_listNames);
    columns.times = std::move(m_listTimes);
    columns.firstFileIndex = m_firstFileIndex;
    columns.entryCount = m_entryCount;
    return columns;
}

void FtpControl::TakeListingColumns(sitekeep::ListingColumns&& columns)
{
    m_listAttributes = std::move(columns.attributes);
    m_listOwners = std::move(columns.owners);
    m_listGroups = std::move(columns.groups);
    m_listSizes = std::move(columns.sizes);
    m_listDates = std::move(columns.dates);
    m_listNames = std::move(columns.names);
    m_listTimes = std::move(columns.times);
    m_firstFileIndex = columns.firstFileIndex;
    m_entryCount = columns.entryCount;
}
