#pragma once

#include "net/DownloadFile.h"
#include "net/FtpChannel.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What a data transfer hands back to its control connection.
struct TransferResult
{
    bool ok = false;
    // The received text when it was kept in memory (a listing, a file for the internal viewer).
    std::string text;
    // Why the transfer failed when no reply says it ("Network error", "File error", ...); empty when
    // the connection's last reply line or error is the reason.
    std::string error;
    // The data connection failed: it could not be made or protected, or it broke or stalled.
    bool dataConnectionFailed = false;
};

// The control connection as a data transfer uses it: the transfer's commands and replies on the control
// channel, and the channel's addresses. Replies go to the panes that the flags name.
class TransferControl
{
public:
    virtual ~TransferControl() = default;
    virtual bool Connected() const = 0;
    virtual bool Passive() const = 0;
    // An unrecorded command with its reply (an empty command only reads a reply); true on 2xx.
    virtual bool Send(const std::string& command, bool showInConsole, bool showInBrowser) = 0;
    // The transfer command itself, written without echo.
    virtual bool Write(const std::string& command) = 0;
    // Reads the preliminary reply; true when it came with class 1.
    virtual bool ReadPreliminary(bool showInConsole, bool showInBrowser) = 0;
    // The last reply line read.
    virtual const std::string& LastLine() const = 0;
    virtual std::string LocalAddress() const = 0;
    virtual std::string PeerAddress() const = 0;
    virtual const sitekeep::WaitPolicy& Wait() const = 0;
    // The control channel itself: a transfer ends once the server has closed it.
    virtual const FtpChannel& Channel() const = 0;
    // The control channel when it is protected: every data connection is then protected too, and
    // resumes its session. Null for a plain connection.
    virtual const FtpChannel* SecureChannel() const = 0;
    // A line of the program's own about the transfer.
    virtual void Notice(const std::string& line, bool showInConsole, bool showInBrowser) = 0;
};

// One data transfer, from the PASV or PORT exchange to the final reply. The listening socket, the data
// connection and the local file are its own and are closed when it ends, whatever the outcome. After
// the preliminary 1xx reply the final reply is always read, even when receiving or storing failed, so
// the control connection stays in step with the server. A data connection that cannot be made or
// that ends with an error fails the transfer, whatever the server then replies, and so does a
// control connection that the server closes or resets while the data connection waits; the bytes
// received are kept as they came, zero bytes too.
class DataTransfer
{
public:
    static constexpr const char* kNoLocalFile = "Unable to open file on local machine";
    static constexpr const char* kFileError = "File error";
    static constexpr const char* kNetworkError = "Network error";
    static constexpr const char* kListingTooLarge = "Listing abandoned: it is larger than 64 MiB";
    static constexpr const char* kTextTooLarge = "File abandoned: it is larger than 64 MiB to keep in memory";
    // What is kept in memory (a listing, a file for the internal viewer) is capped as a reply is.
    static constexpr size_t kMaxText = 64 * 1024 * 1024;

    DataTransfer(TransferControl& control, bool showInConsole, bool showInBrowser);
    ~DataTransfer();
    DataTransfer(const DataTransfer&) = delete;
    DataTransfer& operator=(const DataTransfer&) = delete;

    // "TYPE I", PASV or PORT, "RETR remoteName"; the text in the result, or with toFile into a local
    // file, as text with LF as CR LF or else byte for byte (see DownloadFile; its temporary file is
    // created before anything is sent). A name that cannot be sent is refused before anything else.
    TransferResult Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory,
                            bool asText = true);
    // PASV or PORT, "LIST -al"; the listing text in the result.
    TransferResult List();

private:
    // Keeps one received chunk; returns why it could not (nullptr when it could).
    using Store = std::function<const char*(std::string_view chunk)>;

    bool PrepareAddress(TransferResult& result);
    // Writes the transfer command, opens the data connection, reads the 1xx reply, receives every
    // chunk into store and reads the final reply.
    bool Transfer(const std::string& command, const Store& store, TransferResult& result);
    // Takes the server's data connection in active mode.
    bool AcceptData();
    // The TLS handshake on the data connection when the control connection is protected; the
    // failure text when it cannot be made, else nullptr.
    const char* ProtectData();

    TransferControl& m_control;
    bool m_console;
    bool m_browser;
    FtpChannel m_data;
    int m_listener = -1;
    std::string m_protectError;
    std::string m_passiveHost;
    int m_passivePort = 0;
    DownloadFile m_file;
};
