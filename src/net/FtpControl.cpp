/*
 * Runs the control connection whose commands and replies show in the console and browser panes.
 * Connect copies a site's settings and logs on through LogOnChannel. Commands from callers pass
 * SendFromCaller, then Send, then Execute, and may be kept by the recorder on the way. Query runs
 * pipeline SITE queries: PostSiteQuery writes each one, and ReadQueryReply reads the replies in
 * the same order, deciding from the first early query whether the server keeps up (Untried, Works
 * or Off). File and listing transfers run DataTransfer through the TransferSteps adapter, and a
 * listing is parsed into the column buffers.
 */
#include "net/FtpControl.h"

#include "net/CommandText.h"
#include "net/ListingParser.h"
#include "net/RecorderSink.h"
#include "net/ReplyPane.h"
#include "store/AppSettings.h"
#include "store/SiteEntry.h"

#include <algorithm>
#include <ctime>

FtpControl::FtpControl() = default;

FtpControl::~FtpControl()
{
    CloseControlChannel();
}

bool FtpControl::Connect(SiteEntry site)
{
    // Refused while another operation or the wait observer runs; the guard keeps the connection
    // busy until Connect returns.
    Operation operation(*this);
    if (!operation)
        return false;
    // Taken before the logon, so the transfers and query runs of this session already see this
    // site's passive mode, security and query window.
    m_antiIdle = site.aidle;
    m_passive = site.passive != 0;
    m_security = site.security;
    m_queryWindow = site.QueryWindow();
    return LogOn(site.ip, sitekeep::LeadingNumber(site.port), site.user, site.passw, "", site.ftpd, site.name,
                 site.defPath);
}

bool FtpControl::LogOn(const std::string& host, int port, const std::string& user, const std::string& password,
                       const std::string& account, const std::string& ftpd, const std::string& siteName,
                       const std::string& defaultPath)
{
    // Logging on again first ends the current session with QUIT and clears both panes.
    if (m_connected)
        DisconnectNow();
    m_siteName = siteName;
    m_defaultPath = defaultPath;
    m_pipelining = Pipelining::Untried; // a new connection, perhaps to another server
    // The console shows the logon replies; the commands are never echoed, so the password stays hidden.
    if (!LogOnChannel(host, port, user, password, account, true)) {
        // On a failed logon the session has no site, and m_connected stays as LogOnChannel left
        // it.
        m_siteName = kNoSiteName;
        return false;
    }

    // Set before the CWD, because Send refuses everything while not connected.
    m_connected = true;
    if (!defaultPath.empty())
        Send("CWD " + defaultPath, true, true, false);
    // An unknown daemon name keeps the type from the previous session.
    const sitekeep::Daemon daemon = sitekeep::DaemonFromName(ftpd);
    if (daemon != sitekeep::Daemon::NotConnected)
        m_daemonType = daemon;
    // The recorder's commands are SITE commands of the other daemons.
    if (daemon == sitekeep::Daemon::G6 && m_owner)
        m_owner->recording = 0;
    if (!m_connected)
        return false; // the CWD reply never came and the channel is gone
    // Told only once the logon and the default directory are done.
    if (m_sessionObserver)
        m_sessionObserver->LoggedOn();
    return true;
}

void FtpControl::DisconnectNow()
{
    if (!m_connected)
        return;
    // Reads QUIT's reply before the panes are cleared and the session is reset.
    Quit(true);
    if (m_consolePane)
        m_consolePane->Clear();
    if (m_browserPane)
        m_browserPane->Clear();
    ResetSession();
}

void FtpControl::ResetSession()
{
    // Shared by a disconnect and a lost connection; only a disconnect also clears the panes.
    m_siteName = kNoSiteName;
    if (m_sessionObserver)
        m_sessionObserver->Ended();
}

bool FtpControl::SendSiteCommand(std::string command, bool showInConsole, bool showInBrowser)
{
    // The two SITE variants differ from the plain ones only by normalising the command first; the
    // Unrecorded ones differ only by keeping it from the recorder.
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

// Entry point for outside callers: takes the guard, so a command sent while another operation runs
// is refused, then checks the command before Send.
bool FtpControl::SendFromCaller(const std::string& command, bool showInConsole, bool showInBrowser, bool record)
{
    Operation operation(*this);
    if (!operation || !m_connected)
        return false;
    if (!CheckSendable(command))
        return false;
    return Send(command, showInConsole, showInBrowser, record);
}

// For callers that already hold the guard (LogOn, TransferSteps), so it takes none itself.
bool FtpControl::Send(const std::string& command, bool showInConsole, bool showInBrowser, bool record)
{
    if (!m_connected)
        return false;
    // Checked before the recorder could keep it; an empty command only reads a reply.
    if (!command.empty() && !CheckSendable(command))
        return false;
    // Only when recording is exactly 1; the recorder keeps the unmasked command so it can replay
    // it.
    if (record && m_recorder && m_owner && m_owner->recording == 1)
        m_recorder->RecordCommand(command); // the real command: the recorder replays it
    // In debug mode every command and reply shows in both panes.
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
    // A lost connection resets the session but leaves the panes, so the failure line stays
    // readable.
    ResetSession();
}

bool FtpControl::BeginQueryRun()
{
    // A window of 1, pipelining found Off, a run already open or no connection all mean queries go
    // one at a time.
    if (m_queryWindow <= 1 || m_pipelining == Pipelining::Off || m_queryRun || !m_connected)
        return false;
    // The run holds its own guard until EndQueryRun; when another operation holds the connection
    // the guard tests false and no run starts.
    m_queryRun.emplace(*this);
    if (!*m_queryRun) {
        m_queryRun.reset();
        return false;
    }
    return true;
}

void FtpControl::EndQueryRun()
{
    // A run ends with every reply read; one that did not is read to its end, so none is taken for the
    // reply to a later command.
    while (!m_posted.empty())
        ReadQueryReply();
    m_queryRun.reset();
}

bool FtpControl::QueryOutstanding() const
{
    // A written query stays in m_posted until its reply is read, so this is true exactly while
    // replies are owed.
    return std::any_of(m_posted.begin(), m_posted.end(), [](const PostedQuery& q) { return q.written; });
}

// With a window of 4: Works gives 4, Off gives 1, and Untried gives 2 until one early query is
// posted, then 1.
int FtpControl::QueryWindow() const
{
    if (m_queryWindow <= 1 || m_pipelining == Pipelining::Off)
        return 1;
    if (m_pipelining == Pipelining::Works)
        return m_queryWindow;
    // Untried: one query early, and nothing more until its reply has come. A server that drops what
    // comes early would answer a third query sent meanwhile, and its reply would pass for the second's.
    const bool early = std::any_of(m_posted.begin(), m_posted.end(), [](const PostedQuery& q) { return q.early; });
    return early ? 1 : 2;
}

bool FtpControl::PostSiteQuery(const std::string& command, bool shown)
{
    // Every call adds one entry, even one that fails, so each post is paired with exactly one
    // ReadQueryReply in order.
    PostedQuery& query = m_posted.emplace_back();
    query.command = sitekeep::NormaliseSiteCommand(command);
    // A shown query goes to the console; the browser sees queries only in debug mode.
    query.console = shown || DebugFlag();
    query.browser = DebugFlag();
    if (!m_queryRun || !m_connected) {
        query.failure = m_connected ? std::string("No query run") : m_status;
        return false;
    }
    if (!CheckSendable(query.command)) {
        query.failure = m_status;
        return false;
    }
    // What the server sent on its own is read before the first query, as before any command; with
    // replies on their way that is left to the replies' reading.
    const bool outstanding = QueryOutstanding();
    if (!outstanding && !ReadUnsolicited(false)) {
        query.failure = m_status;
        return false;
    }
    // Only queries that are shown are recorded.
    if (shown && m_recorder && m_owner && m_owner->recording == 1)
        m_recorder->RecordCommand(query.command);
    // With replies still owed, a failed write is only noted in writeFailure; the loss is applied
    // when this query's turn comes, after the earlier replies have been read.
    const bool written =
        outstanding ? WriteCommandKeepingReplies(query.command, query.writeFailure) : WriteCommand(query.command);
    if (!written) {
        query.failure = m_status;
        return false;
    }
    query.written = true;
    // Early means written while an earlier reply was still owed; the first such reply decides
    // Untried.
    query.early = outstanding;
    return true;
}

FtpControl::QueryReply FtpControl::ReadQueryReply()
{
    if (m_posted.empty())
        return QueryReply::None;
    PostedQuery query = std::move(m_posted.front());
    m_posted.pop_front();
    // Cleared for each reply; no query reads a data connection.
    m_dataConnectionFailed = false;
    // Queries marked for resending after pipelining failed go again as ordinary commands.
    if (query.resend)
        return SendAgain(query);
    // The write failure noted at posting loses the connection now, in order.
    if (!query.written && query.writeFailure != FtpChannel::Status::Ok && m_connected)
        LoseConnection(query.writeFailure);
    if (!query.written || !m_connected) {
        m_reply.clear();
        m_consoleReply.clear();
        m_replyClass = 0;
        // A write failure's loss has already set m_status; any other failure restores the words
        // kept at posting.
        if (!query.written && query.writeFailure == FtpChannel::Status::Ok)
            m_status = query.failure;
        return QueryReply::None;
    }
    if (query.early && m_pipelining == Pipelining::Untried) {
        // Nothing within the inactivity timeout suggests the server dropped the early command;
        // since nothing was read the stream is still in step and can be resent.
        if (!AwaitReply()) {
            // Nothing was read, so the connection is still in step: this query and those after it go
            // again, one at a time.
            m_pipelining = Pipelining::Off;
            Echo(kOneAtATime, PaneRole::Reply, true, false);
            // Only written queries are resent; unwritten ones keep their own failure.
            for (PostedQuery& later : m_posted)
                later.resend = later.written;
            return SendAgain(query);
        }
        // The reply began and the connection still holds, so this server answers early queries and
        // later runs use the full window.
        if (m_connected)
            m_pipelining = Pipelining::Works;
    }
    return ReadPostedReply(query);
}

FtpControl::QueryReply FtpControl::ReadPostedReply(PostedQuery& query)
{
    // Shown just before its reply, so the console reads command, reply, command, reply as ever.
    if (query.console || query.browser)
        Echo(sitekeep::MaskSecrets(query.command), PaneRole::Command, query.console, query.browser);
    if (!ReadReply(query.console, query.browser))
        return QueryReply::None;
    return m_replyClass == 2 ? QueryReply::Accepted : QueryReply::NotAccepted;
}

FtpControl::QueryReply FtpControl::SendAgain(const PostedQuery& query)
{
    if (!m_connected) {
        m_reply.clear();
        m_consoleReply.clear();
        return QueryReply::None;
    }
    if (Execute(query.command, query.console, query.browser))
        return QueryReply::Accepted;
    // NotAccepted only when a reply was read on a live connection; a loss or a missing reply gives
    // None.
    return m_connected && m_replyClass != 0 ? QueryReply::NotAccepted : QueryReply::None;
}

// Lets DataTransfer drive the control connection through its protected members while the caller's
// Operation holds the guard; its Send never records.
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
        // True only for a complete 1xx reply, the go-ahead before data flows.
        return m_control.ReadReply(showInConsole, showInBrowser) && m_control.m_replyClass == 1;
    }
    const std::string& LastLine() const override { return m_control.m_status; }
    std::string LocalAddress() const override { return m_control.m_channel.LocalAddress(); }
    std::string PeerAddress() const override { return m_control.m_channel.PeerAddress(); }
    const sitekeep::WaitPolicy& Wait() const override { return m_control.m_wait; }
    const FtpChannel& Channel() const override { return m_control.m_channel; }
    const FtpChannel* SecureChannel() const override
    {
        // Null on a plain-text control connection.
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
    // The error replaces m_status unless the connection was lost during the transfer (connected
    // before, not now), where the loss's words stay; an error with no connection at the start is
    // still taken.
    m_dataConnectionFailed = result.dataConnectionFailed;
    // A connection lost on the way keeps the words that say how.
    if (!result.error.empty() && (m_connected || !wasConnected))
        m_status = result.error;
    return result.ok;
}

bool FtpControl::RetrieveFile(std::string remoteName, bool toFile, std::string localDirectory)
{
    // RetrieveFile reads as text; SaveFile passes asText false and always writes to a file.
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
    // Kept even when the transfer fails.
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
    // The raw listing is kept before the status is judged, so a failed transfer still leaves what
    // arrived.
    m_listing = std::move(result.text);
    if (!TakeStatus(result, wasConnected))
        return false;
    // The parse refills the buffers of the last listing; when it fails they come back as they were.
    sitekeep::ListingColumns columns = ReleaseListingColumns();
    const bool parsed = sitekeep::ParseListing(m_listing, static_cast<int64_t>(std::time(nullptr)), columns);
    TakeListingColumns(std::move(columns));
    // A parse failure is reported as too many entries.
    if (!parsed)
        m_status = kTooManyEntries;
    return parsed;
}

sitekeep::ListingColumns FtpControl::ReleaseListingColumns()
{
    // Moves the buffers out so the parser refills them in place; until TakeListingColumns moves
    // them back the members are empty.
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
