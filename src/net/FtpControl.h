#pragma once

#include "daemons/Daemon.h"
#include "net/DataTransfer.h"
#include "net/FtpConnection.h"
#include "net/ListingParser.h"
#include "net/SessionObserver.h"
#include "net/TextColumn.h"
#include "store/SiteEntry.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class RecorderSink;
class ReplyPane;

// The one FTP control connection of the program: logon to a stored site, one command at a time with
// its complete reply in m_reply, echo into the console and browser panes, data transfers and the
// parsed directory listing. Every operation runs on the calling thread and returns when the reply is
// complete or the connection has failed; m_status then holds the last reply line or the error.
class FtpControl : public FtpConnection
{
public:
    static constexpr const char* kNoSiteName = "Tarn Sitekeep ";
    static constexpr const char* kTooManyEntries = "Listing abandoned: it has more than 1,000,000 entries";

    FtpControl();
    ~FtpControl() override; // closes the channel without QUIT

    void SetConsolePane(ReplyPane* pane) { m_consolePane = pane; }
    void SetBrowserPane(ReplyPane* pane) { m_browserPane = pane; }
    void SetRecorder(RecorderSink* recorder) { m_recorder = recorder; }
    // Told of the logon, of every command written and of the end of the session.
    void SetSessionObserver(SessionObserver* observer) { m_sessionObserver = observer; }

    // Logs on to the site and changes to its default path. True when logged on.
    bool Connect(SiteEntry site);

    // The four send operations; true when the reply class is 2. The site variants put one "SITE " in
    // front of the command (leading "SITE ", "site " and "Site " are removed first); the recorded
    // variants hand the command to the recorder while the owner's recording flag is 1. With the
    // owner's "debug" flag set, both panes are shown whatever the caller asks. An empty command and a
    // command with CR or LF are refused without sending anything.
    bool SendSiteCommand(std::string command, bool showInConsole, bool showInBrowser);
    bool SendSiteCommandUnrecorded(std::string command, bool showInConsole, bool showInBrowser);
    bool SendCommand(std::string command, bool showInConsole, bool showInBrowser);
    bool SendCommandUnrecorded(std::string command, bool showInConsole, bool showInBrowser);

    static constexpr const char* kOneAtATime =
        "The server did not answer a query sent before the reply to the one before it: queries go one at "
        "a time on this connection from now on.";

    // Pipelined queries. A query run holds the connection (busy, so nothing else is sent) from
    // BeginQueryRun to EndQueryRun. In between, PostSiteQuery writes a read-only SITE command without
    // reading its reply, and ReadQueryReply reads the reply of the oldest query posted into m_reply and
    // m_status, as a send would; a shown query is echoed in the console just before its reply and handed
    // to the recorder, as SendSiteCommand does. The first time a connection has a query out early (sent
    // before the reply to the one before it), nothing more goes until its reply shows whether the server
    // takes queries that way; a server that answers nothing to it within the inactivity timeout gets the
    // queries again one at a time, for the rest of the connection, and the console says so. The window
    // is the site's (Connect).
    // False when queries go one at a time on this connection, while busy, or when not connected.
    bool BeginQueryRun();
    void EndQueryRun();
    // How many posted queries may wait for their replies now.
    int QueryWindow() const;
    // False when the query could not be written (refused, or the connection is gone).
    bool PostSiteQuery(const std::string& command, bool shown);
    enum class QueryReply
    {
        Accepted,    // a 2xx reply
        NotAccepted, // any other reply
        None         // no reply: the query could not go, or the connection was lost before its end
    };
    QueryReply ReadQueryReply();

    // Downloads remoteName as text. With toFile, into localDirectory (ending with its separator) under
    // the last "/"-separated component of remoteName, LF written as CR LF, through a temporary file
    // that takes that name only when the download succeeded; without, into m_fileText (up to 64 MiB).
    // The file for the external viewer belongs in AppSettings::tempDirectory, the run's private
    // directory, never straight in the shared temporary directory where another user could plant a link.
    bool RetrieveFile(std::string remoteName, bool toFile, std::string localDirectory);
    // The same into a local file, byte for byte: a saved copy of any file (an archive too).
    bool SaveFile(const std::string& remoteName, const std::string& localDirectory);
    // "LIST -al" of the current directory into m_listing and the column lists below. A listing that
    // did not arrive whole, or is too large to keep, fails and leaves the column lists as they were.
    bool ListDirectory(bool showInConsole);
    // The column lists below become those of a parsed listing.
    void TakeListingColumns(sitekeep::ListingColumns&& columns);

    std::string m_fileText;
    std::string m_siteName = kNoSiteName;
    int m_antiIdle = 0;

    // The raw listing as received, and its parse: element i of every column describes one entry.
    // Element 0 is "..", then the directories, then the other entries, each in listing order.
    std::string m_listing;
    sitekeep::TextColumn m_listAttributes{""};
    sitekeep::TextColumn m_listOwners{""};
    sitekeep::TextColumn m_listGroups{""};
    sitekeep::TextColumn m_listSizes{""};
    sitekeep::TextColumn m_listDates{""};
    sitekeep::TextColumn m_listNames{".."};
    sitekeep::TextColumn m_listTimes{""};
    int m_firstFileIndex = 1; // number of directory entries including ".."
    int m_entryCount = 1;     // number of entries including ".."

    std::string m_defaultPath;
    // Set at logon from the site's ftpd text; a text that names no daemon leaves it as it was.
    sitekeep::Daemon m_daemonType = sitekeep::Daemon::NotConnected;

protected:
    void Echo(const std::string& line, PaneRole role, bool showInConsole, bool showInBrowser) override;
    void OnCommandWritten() override;
    void OnConnectionLost() override;

private:
    // The control side of a data transfer: its commands and replies, unrecorded.
    class TransferSteps;

    bool LogOn(const std::string& host, int port, const std::string& user, const std::string& password,
               const std::string& account, const std::string& ftpd, const std::string& siteName,
               const std::string& defaultPath);
    // Disconnect: QUIT, close, empty both panes, end the session. Nothing when not connected.
    void DisconnectNow() override;
    // A send inside an operation: checks, recorder hand-off, debug override, Execute. An empty command
    // only reads a reply (the greeting or the end of a transfer).
    bool Send(const std::string& command, bool showInConsole, bool showInBrowser, bool record);
    // A public send: refuses while busy, when not connected, and an empty command.
    bool SendFromCaller(const std::string& command, bool showInConsole, bool showInBrowser, bool record);
    // The column lists moved out, for a parse to refill (TakeListingColumns puts them back).
    sitekeep::ListingColumns ReleaseListingColumns();
    // Back to Not connected after the channel is gone: the name, and the session observer told.
    void ResetSession();
    // The result of a transfer into m_status; true when it succeeded. A connection lost during the
    // transfer keeps the status that says so.
    bool TakeStatus(const TransferResult& result, bool wasConnected);
    // RetrieveFile and SaveFile: a file as text (LF as CR LF) or byte for byte.
    bool Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory, bool asText);

    struct PostedQuery
    {
        std::string command;
        std::string failure; // why it was not written
        bool console = false;
        bool browser = false;
        bool written = false;
        bool early = false;  // written while an earlier query still waited for its reply
        bool resend = false; // to go again one at a time: the server did not take it early
        // A write that failed while earlier replies were out: the connection is lost when this
        // query's turn comes, after those replies have been read.
        FtpChannel::Status writeFailure = FtpChannel::Status::Ok;
    };
    enum class Pipelining
    {
        Untried,
        Works,
        Off
    };
    bool QueryOutstanding() const;
    QueryReply ReadPostedReply(PostedQuery& query);
    QueryReply SendAgain(const PostedQuery& query);

    std::deque<PostedQuery> m_posted;
    std::optional<Operation> m_queryRun;
    int m_queryWindow = SiteEntry::kDefaultPipelineWindow;
    Pipelining m_pipelining = Pipelining::Untried;

    ReplyPane* m_consolePane = nullptr;
    ReplyPane* m_browserPane = nullptr;
    RecorderSink* m_recorder = nullptr;
    SessionObserver* m_sessionObserver = nullptr;
};
