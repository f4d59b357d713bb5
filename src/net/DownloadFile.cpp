#include "net/DownloadFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sitekeep {

std::string LocalFilePath(const std::string& localDirectory, const std::string& remoteName)
{
    const size_t slash = remoteName.rfind('/');
    const std::string name = slash == std::string::npos ? remoteName : remoteName.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return {};
    return localDirectory + name;
}

} // namespace sitekeep

namespace {

// A name for the temporary file that no other download of this or another run takes: the process,
// a counter and the clock. It does not depend on the remote name, so a long name cannot make it too
// long for the file system.
std::string TemporaryName(const std::string& localDirectory)
{
    static std::atomic<unsigned> counter{0};
    char name[96];
    std::snprintf(name, sizeof name, ".sitekeep-download-%d-%u-%llx", static_cast<int>(::getpid()), ++counter,
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return localDirectory + name;
}

} // namespace

DownloadFile::~DownloadFile()
{
    Discard();
}

bool DownloadFile::Create(const std::string& localDirectory, const std::string& remoteName, bool asText)
{
    Discard();
    m_asText = asText;
    m_path = sitekeep::LocalFilePath(localDirectory, remoteName);
    if (m_path.empty())
        return false;
    // O_EXCL: never through a link someone left under that name. The mode is the usual one for a
    // new file (the umask applies), as the file would have had when written in place.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(localDirectory);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        m_temporary.clear();
    return m_fd >= 0;
}

bool DownloadFile::Write(std::string_view chunk)
{
    if (m_fd < 0)
        return false;
    std::string_view rest = chunk;
    if (m_asText) {
        m_converted.clear();
        for (char c : chunk) {
            if (c == '\n')
                m_converted += '\r';
            m_converted += c;
        }
        rest = m_converted;
    }
    while (!rest.empty()) {
        ssize_t n = ::write(m_fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool DownloadFile::Commit()
{
    if (m_fd < 0)
        return false;
    // A file that is replaced keeps its permission bits (a file kept private stays private); the
    // set-id bits are not carried over to bytes from a server.
    struct stat old
    {
    };
    if (::stat(m_path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 0777);
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed || ::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void DownloadFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}
