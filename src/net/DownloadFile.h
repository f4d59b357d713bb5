#pragma once

#include <string>
#include <string_view>

namespace sitekeep {

// The local file of a download: localDirectory followed by the last "/"-separated component of the
// remote name, so a server's name can never lead outside the directory. Empty (no file) when that
// component is empty, "." or "..", or holds a zero byte.
std::string LocalFilePath(const std::string& localDirectory, const std::string& remoteName);

} // namespace sitekeep

// A download on its way to disk. It is written under a temporary name in the target directory and
// takes its own name only once the transfer has succeeded, so a failed download leaves an existing
// file of that name as it was and nothing half-written behind.
class DownloadFile
{
public:
    DownloadFile() = default;
    ~DownloadFile(); // removes the temporary file unless committed
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Creates the temporary file for remoteName in localDirectory (ending with its separator). False
    // when the name gives no local file or the directory takes no new file. As text, every LF is
    // written as CR LF; otherwise the bytes are written as they arrive.
    bool Create(const std::string& localDirectory, const std::string& remoteName, bool asText = true);
    // Appends a received chunk.
    bool Write(std::string_view chunk);
    // Closes the file and renames it over its own name, which keeps the permission bits of a file
    // it replaces. False when either fails.
    bool Commit();

private:
    void Discard();

    std::string m_path;
    std::string m_temporary;
    std::string m_converted; // the chunk with CR LF, kept to spare an allocation per chunk
    int m_fd = -1;
    bool m_asText = true;
};
