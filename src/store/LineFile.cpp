/*
 * Keeps a whole file in memory. Reading loads it once and ReadLine advances m_pos through it.
 * Writing appends to m_data, and Close commits it atomically. Open and OpenText first Close any
 * earlier file, so a pending write is committed before the object is reused.
 */
#include "store/LineFile.h"

#include "store/AtomicFile.h"

#include <utility>

using sitekeep::ReadWholeFile;
using sitekeep::WriteFileAtomically;

LineFile::~LineFile()
{
    Close();
}

bool LineFile::Open(const std::string& path, Mode mode)
{
    Close();
    m_path = path;
    m_mode = mode;
    m_pos = 0;
    m_data.clear();
    // Write mode touches no disk until Close; read mode fails when the file cannot be read.
    m_open = mode == Mode::Write || ReadWholeFile(path, m_data);
    return m_open;
}

void LineFile::OpenText(std::string text)
{
    Close();
    m_path.clear();
    m_mode = Mode::Read;
    m_pos = 0;
    m_data = std::move(text);
    m_open = true;
}

std::optional<std::string> LineFile::ReadLine()
{
    if (!m_open || m_mode != Mode::Read || m_pos >= m_data.size())
        return std::nullopt;
    size_t end = m_data.find_first_of("\r\n", m_pos);
    if (end == std::string::npos) {
        std::string line = m_data.substr(m_pos);
        m_pos = m_data.size();
        return line;
    }
    std::string line = m_data.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    // Only the LF of a CR LF pair is consumed with the line: a file edited to plain LF lines must not
    // lose the first byte of every following line.
    if (m_data[end] == '\r' && m_pos < m_data.size() && m_data[m_pos] == '\n')
        ++m_pos;
    return line;
}

void LineFile::SkipLines(int count)
{
    // Stops early when the data runs out.
    for (int i = 0; i < count && ReadLine(); ++i) {
    }
}

void LineFile::WriteText(std::string_view text)
{
    // Text given in read mode or after Close is dropped.
    if (m_open && m_mode == Mode::Write)
        m_data.append(text);
}

bool LineFile::Close()
{
    if (!m_open)
        return true;
    m_open = false;
    if (m_mode != Mode::Write)
        return true;
    // Committed through a temporary file with mode 0600; a second Close returns true without
    // writing again.
    bool ok = WriteFileAtomically(m_path, m_data, 0600);
    m_data.clear();
    return ok;
}
