/*
 * Writes one site's connection output either straight to the shared streams, under the shared
 * lock, or into two kept strings that Flush writes later. m_interleave, fixed at construction,
 * picks the path for Append and Error alike.
 */
#include "cli/SitePane.h"

#include "cli/CliOutput.h"
#include "commands/ParallelPlay.h"

SitePane::SitePane(std::mutex& lock, std::ostream& out, std::ostream& err, bool interleave, std::string prefix)
    : m_lock(lock), m_out(out), m_err(err), m_interleave(interleave), m_prefix(std::move(prefix))
{
}

void SitePane::Append(const std::string& text, PaneRole role)
{
    // Only failure lines go to the error side; every other role goes to standard output.
    const bool error = role == PaneRole::Failure;
    if (!m_interleave) {
        (error ? m_keptErr : m_keptOut) += CliOutput::TerminalText(text);
        return;
    }
    // The line is built before the lock is taken, so the time under the lock covers only the
    // write.
    const std::string line = CliOutput::TerminalText(ParallelPlay::SharedLine(m_prefix, text, role));
    std::lock_guard lock(m_lock);
    std::ostream& to = error ? m_err : m_out;
    to << line;
    to.flush();
}

void SitePane::Error(const std::string& text)
{
    if (!m_interleave) {
        // Error text is kept or written as given; it does not pass through TerminalText as
        // Append's text does.
        m_keptErr += text;
        return;
    }
    std::lock_guard lock(m_lock);
    m_err << text;
    m_err.flush();
}

void SitePane::Flush()
{
    std::lock_guard lock(m_lock);
    m_out << m_keptOut;
    m_out.flush();
    m_err << m_keptErr;
    m_err.flush();
    // Clearing after the write means a second Flush writes nothing twice.
    m_keptOut.clear();
    m_keptErr.clear();
}
