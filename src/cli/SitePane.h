#pragma once

#include "net/ReplyPane.h"

#include <mutex>
#include <ostream>
#include <string>

// The CLI's pane for one site among several worked on at once. Buffered, it keeps what the site's
// connection echoes and writes it whole with Flush when the site is through, so each site's output
// reads as that of a run on it alone; interleaved, it writes each line as it comes, commands and
// failures with the site's name in front as reply lines have it. Either way one lock, shared by the
// sites, keeps two sites' writes apart. Text is made visible for the terminal (CliOutput::TerminalText).
class SitePane : public ReplyPane
{
public:
    SitePane(std::mutex& lock, std::ostream& out, std::ostream& err, bool interleave, std::string prefix);

    void Append(const std::string& text, PaneRole role) override;
    void Clear() override {}
    // Adds a line of the program's own to the site's error output ("sitekeep-cli: ...").
    void Error(const std::string& text);
    // Writes what was kept: the standard output part, then the error part.
    void Flush();

private:
    std::mutex& m_lock;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_interleave;
    std::string m_prefix;
    std::string m_keptOut;
    std::string m_keptErr;
};
