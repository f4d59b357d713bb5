#include "daemons/raidenftpd/RaidenUserReply.h"

#include "daemons/ReplyText.h"

#include <algorithm>
#include <string>

namespace sitekeep {

namespace {

constexpr std::string_view kNoSuchUser = "500 no such user.";
constexpr std::string_view kTableRule = "220-.-'-----+----------+----------+-----------------+-----------------";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The reply as the labels are read from it: line ends stay line ends (a CR before them goes, so it
// never ends the last mask of a line), the table rule, the line prefixes and the "-:" marks go, and
// the closing line starts after two line ends.
std::string LabelText(std::string_view reply)
{
    std::string text(reply);
    ReplaceAll(text, "\r\n", "\n");
    ReplaceAll(text, kTableRule, "");
    ReplaceAll(text, "220-.-' ", "");
    ReplaceAll(text, "-:", "");
    ReplaceAll(text, "220 .", "\n\n");
    return text;
}

class LabelReader
{
public:
    explicit LabelReader(std::string text) : m_text(std::move(text)) {}

    // The value after label and its colon on the same line, up to the next blank; with words, up to
    // two blanks in a row, so single blanks stay inside it. Empty when the label is not there.
    std::string Read(std::string_view label, bool words = false)
    {
        const size_t start = ValueStart(label);
        if (start == std::string::npos)
            return {};
        return Take(start, words ? "  " : " ");
    }

    // The words after label and its colon, to the end of its line; "-" alone is no word.
    std::vector<std::string> Words(std::string_view label)
    {
        const size_t start = ValueStart(label);
        if (start == std::string::npos)
            return {};
        const std::string_view text = m_text;
        const size_t lineEnd = std::min(text.find('\n', start), text.size());
        std::vector<std::string> words;
        for (std::string_view word : replytext::Words(text.substr(start, lineEnd - start))) {
            if (word != "-")
                words.emplace_back(word);
        }
        return words;
    }

    // The text after the next marker from the read position, up to two blanks in a row.
    std::string After(std::string_view marker)
    {
        const size_t at = m_text.find(marker, m_position);
        if (at == std::string::npos)
            return {};
        return Take(at + marker.size(), "  ");
    }

private:
    // Where the value of label's line starts: the first line whose label (the text before its colon,
    // past the line's code and frame marks) begins with label, so "total download" also names a
    // "total downloaded" line. Text after a colon is value and never taken for a label.
    size_t ValueStart(std::string_view label) const
    {
        const std::string_view text = m_text;
        for (size_t lineStart = 0; lineStart < text.size();) {
            const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
            const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
            const size_t colon = line.find(':');
            if (colon != std::string_view::npos && LineLabel(line.substr(0, colon)).starts_with(label)) {
                size_t start = lineStart + colon + 1;
                while (start < lineEnd && text[start] == ' ')
                    ++start;
                return start;
            }
            lineStart = lineEnd + 1;
        }
        return std::string::npos;
    }

    static std::string_view LineLabel(std::string_view head)
    {
        if (head.starts_with("220-") || head.starts_with("220 "))
            head.remove_prefix(4);
        const size_t start = head.find_first_not_of(".-' ");
        return start == std::string_view::npos ? std::string_view() : replytext::TrimBlanks(head.substr(start));
    }

    std::string Take(size_t start, std::string_view stop)
    {
        const std::string_view text = m_text;
        const size_t lineEnd = std::min(text.find('\n', start), text.size());
        size_t end = std::min(text.find(stop, start), lineEnd);
        m_position = end;
        return std::string(replytext::TrimBlanks(text.substr(start, end - start)));
    }

    std::string m_text;
    size_t m_position = 0;
};

std::string RatioValue(std::string ratio)
{
    if (ratio == "unlimited")
        return "0";
    if (ratio.starts_with("1:"))
        ratio.erase(0, 2);
    return ratio;
}

} // namespace

std::optional<RaidenUserRecord> ParseRaidenUser(std::string_view reply)
{
    if (reply.find(kNoSuchUser) != std::string_view::npos)
        return std::nullopt;
    LabelReader reader(LabelText(reply));
    RaidenUserRecord record;
    record.username = reader.Read("username");
    record.group = reader.Read("group");
    record.ratio = RatioValue(reader.Read("ratio"));
    record.userClass = reader.Read("class");
    record.comment = reader.Read("comment", true);
    record.status = reader.Read("status");
    record.laston = reader.Read("laston", true);
    record.created = reader.Read("created");
    record.totalDownload = reader.Read("total download");
    record.totalUploaded = reader.Read("total uploaded");
    record.availableCredit = reader.Read("available credit");
    record.timeoutValue = reader.Read("timeout value");
    record.downloadSpeed = reader.After("(dl)");
    record.uploadSpeed = reader.After("(ul)");
    record.allowedIps = reader.Words("allowed ip");
    record.deniedIps = reader.Words("denied ip");
    if (record.username.empty())
        return std::nullopt;
    return record;
}

} // namespace sitekeep
