#pragma once

#include <optional>
#include <string>
#include <string_view>

// A CR LF line file. Reading loads the whole file and hands out lines; writing collects the text and
// commits it atomically on Close (temporary file and rename, mode 0600), so a failed write never leaves
// half a file behind.
class LineFile
{
public:
    enum class Mode
    {
        Read,
        Write
    };

    LineFile() = default;
    LineFile(const std::string& path, Mode mode) { Open(path, mode); }
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool Open(const std::string& path, Mode mode);
    // Reads lines from text already in memory.
    void OpenText(std::string text);
    bool IsOpen() const { return m_open; }

    // One line without its line end, or nothing at the end of the file. A line ends at CR LF, CR or LF.
    std::optional<std::string> ReadLine();
    void SkipLines(int count);
    bool AtEnd() const { return m_pos >= m_data.size(); }

    void WriteText(std::string_view text);
    // Commits a file opened for writing. Returns false when it could not be written.
    bool Close();

private:
    std::string m_path;
    std::string m_data;
    size_t m_pos = 0;
    Mode m_mode = Mode::Read;
    bool m_open = false;
};
