#pragma once

#include "net/FtpChannel.h"

#include <functional>
#include <string>
#include <string_view>

class FtpControl;

namespace sitekeep {

// The local file of a download: localDirectory followed by the last "/"-separated component of the
// remote name, so a server's name can never lead outside the directory. Empty (no file) when that
// component is empty, "." or "..", or holds a zero byte.
std::string LocalFilePath(const std::string& localDirectory, const std::string& remoteName);

} // namespace sitekeep

// One data transfer of FtpControl, from the PASV or PORT exchange to the final reply. The listening
// socket, the data connection and the local file are its own and are closed when it ends, whatever
// the outcome. After the preliminary 1xx reply the final reply is always read, even when receiving or
// storing failed, so the control connection stays in step with the server.
class DataTransfer
{
public:
    DataTransfer(FtpControl& control, bool showInConsole, bool showInBrowser);
    ~DataTransfer();
    DataTransfer(const DataTransfer&) = delete;
    DataTransfer& operator=(const DataTransfer&) = delete;

    // "TYPE I", PASV or PORT, "RETR remoteName"; into m_fileText, or into a local file with LF as CR LF.
    bool Retrieve(const std::string& remoteName, bool toFile, const std::string& localDirectory);
    // PASV or PORT, "LIST -al"; the text into m_listing.
    bool List();

private:
    using Store = std::function<bool(std::string_view chunk)>;

    bool PrepareAddress();
    // Writes the transfer command, opens the data connection, reads the 1xx reply, receives every
    // chunk into store and reads the final reply.
    bool Transfer(const std::string& command, const Store& store);
    bool WriteToFile(std::string_view chunk);

    FtpControl& m_control;
    bool m_console;
    bool m_browser;
    FtpChannel m_data;
    int m_listener = -1;
    std::string m_passiveHost;
    int m_passivePort = 0;
    int m_file = -1;
};
