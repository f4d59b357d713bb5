#pragma once

#include <chrono>
#include <string>

namespace sitekeep {

// An advisory lock that guards one file shared by several processes (the desktop program, the CLI,
// the monitor) for a read-merge-write: "sites" is guarded by "sites.lock" beside it. The lock is
// flock() on that file, which belongs to the open file rather than the process, so two objects in one
// process exclude each other just as two processes do; it ends with the object or with the process.
// The lock file holds nothing and stays.
class FileLock
{
public:
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // Waits up to wait for the lock on guardedPath's lock file, creating it (mode 0600) when missing.
    explicit FileLock(const std::string& guardedPath, std::chrono::milliseconds wait = kDefaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or another holder kept the lock past the wait:
    // the caller then writes nothing.
    bool Locked() const { return m_fd >= 0; }

    static std::string LockPath(const std::string& guardedPath) { return guardedPath + ".lock"; }

private:
    int m_fd = -1;
};

} // namespace sitekeep
