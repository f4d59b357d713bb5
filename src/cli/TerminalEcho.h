#pragma once

#include <termios.h>

// Turns off the echo of a terminal while a secret is typed, and turns it back on at the end, also
// when the program is interrupted meanwhile (Ctrl-C, a hang-up or a kill), so the shell never
// stays blind. On a descriptor that is not a terminal it does nothing.
class TerminalEcho
{
public:
    explicit TerminalEcho(int fd);
    ~TerminalEcho();
    TerminalEcho(const TerminalEcho&) = delete;
    TerminalEcho& operator=(const TerminalEcho&) = delete;

    // True while the echo is off, which also means fd is a terminal.
    bool Off() const { return m_off; }

private:
    int m_fd;
    bool m_off = false;
    termios m_saved{};
};
