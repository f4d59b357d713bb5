/*
 * Whole-file reads and writes over POSIX calls. A write goes to a mkstemp file next to the target
 * and is given its mode, written fully, synced and closed. Only then is it renamed over the
 * target; any failure removes the temporary file instead.
 */
#include "store/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sitekeep {

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take only part of bytes; the loop sends the rest and retries after a signal
        // interruption.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    // The temporary file sits in the target's directory, so the rename stays within one file
    // system.
    std::string tmpl = path + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmpl.c_str());
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // On a read error, bytes keeps what was read before it.
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool PathExists(const std::string& path)
{
    struct stat st
    {
    };
    // lstat does not follow links, so a dangling symbolic link also counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace sitekeep
