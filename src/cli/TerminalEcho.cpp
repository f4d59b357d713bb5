#include "cli/TerminalEcho.h"

#include <csignal>
#include <unistd.h>

namespace {

// What a signal handler needs to give the terminal its echo back: plain data, set before the
// handlers are installed and cleared after they are removed.
int g_fd = -1;
termios g_saved{};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreAndRaise(int signal)
{
    if (g_fd >= 0)
        ::tcsetattr(g_fd, TCSANOW, &g_saved);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

TerminalEcho::TerminalEcho(int fd) : m_fd(fd)
{
    if (!::isatty(fd) || ::tcgetattr(fd, &m_saved) != 0)
        return;
    termios quiet = m_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL; // the line feed still shows, so the next output starts a line of its own
    g_saved = m_saved;
    g_fd = fd;
    for (int signal : kSignals)
        std::signal(signal, RestoreAndRaise);
    m_off = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
}

TerminalEcho::~TerminalEcho()
{
    if (g_fd != m_fd)
        return;
    ::tcsetattr(m_fd, TCSANOW, &m_saved);
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    g_fd = -1;
}
