#pragma once

#include <chrono>

namespace sitekeep {

// How long a watcher waits before it tries a lost site again: 1 s after the first failure, doubling
// with every further one, never more than 60 s; a success starts again at 1 s.
class RetryBackoff
{
public:
    static constexpr std::chrono::seconds kFirst{1};
    static constexpr std::chrono::seconds kLongest{60};

    // The wait before the next try, and the one after it doubled.
    std::chrono::seconds Next();
    void Reset() { m_next = kFirst; }

private:
    std::chrono::seconds m_next = kFirst;
};

} // namespace sitekeep
