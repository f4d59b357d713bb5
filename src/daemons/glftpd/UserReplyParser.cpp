#include "daemons/glftpd/UserReplyParser.h"

#include "daemons/glftpd/GLText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace sitekeep {

namespace {

constexpr std::string_view kCommentMarker = "200- User Comment: ";

// Every label of the user box. A value is never the start of one of these: an empty cell followed by
// the next label on the same line stays empty instead of reading that label's first word.
constexpr std::array<std::string_view, 46> kLabels = {
    "Username:",
    "Created:",
    "Added by:",
    "Expires:",
    "Time On Today:",
    "Last seen:",
    "Flags:",
    "Idle time:",
    "Ratio:",
    "Credits:",
    "Total Logins:",
    "Current Logins:",
    "Max Logins:",
    "From same IP:",
    "Max Sim Uploads:",
    "Max Sim Downloads:",
    "Max Upload Speed:",
    "Max Download Speed:",
    "Times Nuked:",
    "Bytes Nuked:",
    "Weekly Allotment:",
    "Messages Waiting:",
    "Time Limit:",
    "Gadmin/Leech Slots:",
    "Tagline:",
    "Groups:",
    "Priv Groups:",
    "Timeframe:",
    "Ratios:",
    "IP0:",
    "IP1:",
    "IP2:",
    "IP3:",
    "IP4:",
    "IP5:",
    "IP6:",
    "IP7:",
    "IP8:",
    "IP9:",
    "User Comment:",
    "Expired:",
    "Home Dir:",
    "Startup Dir:",
    "Section:",
    "Gadmin Slots:",
    "Leech Slots:",
};

// Labels whose cell fills the whole line: their values are free text (a tagline, group names) that
// may hold anything, a label included.
constexpr std::array<std::string_view, 3> kFullWidthLabels = {"Tagline", "Groups", "Priv Groups"};

bool IsFullWidth(std::string_view label)
{
    return std::find(kFullWidthLabels.begin(), kFullWidthLabels.end(), label) != kFullWidthLabels.end();
}

// The length of the known label (with its colon) that text starts with, or 0.
size_t LabelAt(std::string_view text)
{
    for (std::string_view label : kLabels)
        if (text.starts_with(label))
            return label.size();
    return 0;
}

// The box as an operator reads it: each line holds one cell (after "|" and blanks), or two in the
// two-column rows, the second beginning after the column gap with a label. A label is only ever read
// where a cell starts, so no value (a tagline, a comment) can pass for one.
class UserBox
{
public:
    explicit UserBox(std::string_view box)
    {
        for (std::string_view line : gltext::Lines(box))
            ReadLine(gltext::Body(line));
    }

    // The first word of the label's cell; empty when the reply lacks the label.
    std::string Value(std::string_view label) const { return Word(label, 0); }

    // The word at index of the label's cell, or empty.
    std::string Word(std::string_view label, size_t index) const
    {
        const auto* words = Find(label);
        return words && index < words->size() ? (*words)[index] : std::string();
    }

    // Every word of the label's cell, joined by single blanks.
    std::string Words(std::string_view label) const
    {
        std::string value;
        if (const auto* words = Find(label))
            for (const std::string& word : *words)
                value += (value.empty() ? "" : " ") + word;
        return value;
    }

private:
    void ReadLine(std::string_view line)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = gltext::TrimBlanks(line);
        // The box's frame: the "|" that opens the line and the one that closes it.
        if (line.starts_with('|')) {
            line.remove_prefix(1);
            if (const size_t close = line.rfind('|'); close != std::string_view::npos)
                line = line.substr(0, close);
            line = gltext::TrimBlanks(line);
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const std::string_view label = gltext::TrimBlanks(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        if (!IsFullWidth(label)) {
            for (size_t at = 1; at < value.size(); ++at) {
                if (value[at - 1] == ' ' && LabelAt(value.substr(at)) > 0) {
                    ReadLine(value.substr(at));
                    value = value.substr(0, at);
                    break;
                }
            }
        }
        Add(label, value);
    }

    void Add(std::string_view label, std::string_view value)
    {
        if (Find(label))
            return; // the first cell of a label holds (later releases repeat some per section)
        m_cells.emplace_back(std::string(label), gltext::Words(value));
    }

    const std::vector<std::string>* Find(std::string_view label) const
    {
        for (const auto& [name, words] : m_cells)
            if (name == label)
                return &words;
        return nullptr;
    }

    std::vector<std::pair<std::string, std::vector<std::string>>> m_cells;
};

} // namespace

std::optional<GLUserRecord> ParseUserReply(std::string_view reply, const std::string& name)
{
    const size_t marker = reply.find(kCommentMarker);
    if (marker == std::string_view::npos)
        return std::nullopt;
    GLUserRecord r;
    const size_t commentStart = marker + kCommentMarker.size();
    size_t commentEnd = reply.find('\n', commentStart);
    if (commentEnd == std::string_view::npos)
        commentEnd = reply.size();
    r.comment = std::string(reply.substr(commentStart, commentEnd - commentStart));
    if (!r.comment.empty() && r.comment.back() == '\r')
        r.comment.pop_back();
    r.name = name;

    // Labels are looked for below the comment line, so a comment that quotes a label changes nothing.
    const UserBox box(reply.substr(commentEnd));
    r.timeOnToday = box.Value("Time On Today");
    r.flags = box.Value("Flags");
    r.ratio = box.Value("Ratio");
    gltext::EraseAll(r.ratio, "1:");
    r.totalLogins = box.Value("Total Logins");
    r.maxLogins = box.Value("Max Logins");
    r.maxSimUploads = box.Value("Max Sim Uploads");
    r.maxUploadSpeed = box.Value("Max Upload Speed");
    r.timesNuked = box.Value("Times Nuked");
    r.weeklyAllotment = box.Value("Weekly Allotment");
    r.timeLimit = box.Value("Time Limit");
    r.groupSlots = box.Value("Gadmin/Leech Slots");
    r.leechSlots = box.Word("Gadmin/Leech Slots", 1);
    r.tagline = box.Words("Tagline");
    r.groups = box.Words("Groups");
    r.privateGroups = box.Words("Priv Groups");
    r.created = box.Value("Created");
    r.lastSeen = box.Words("Last seen");
    r.idleTime = box.Value("Idle time");
    r.credits = box.Value("Credits");
    r.currentLogins = box.Value("Current Logins");
    r.sameIp = box.Value("From same IP");
    r.maxSimDownloads = box.Value("Max Sim Downloads");
    r.maxDownloadSpeed = box.Value("Max Download Speed");
    r.bytesNuked = box.Value("Bytes Nuked");
    r.messagesWaiting = box.Value("Messages Waiting");
    for (int i = 0; i < GLUserRecord::kIpSlots; ++i)
        r.ip[static_cast<size_t>(i)] = StripIpLabels(box.Value("IP" + std::to_string(i)));
    return r;
}

std::string SortableCreated(std::string_view c)
{
    if (c.size() != 8)
        return std::string(c);
    // Two-digit years as the C library reads them: 69 to 99 are the 1900s, the rest this century.
    const bool digits =
        std::isdigit(static_cast<unsigned char>(c[6])) && std::isdigit(static_cast<unsigned char>(c[7]));
    const bool earlier = digits && (c[6] > '6' || (c[6] == '6' && c[7] == '9'));
    return std::string(earlier ? "19" : "20") + std::string{c[6], c[7], c[5], c[0], c[1], c[2], c[3], c[4]};
}

std::string SortableLastSeen(std::string_view t)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kMonths = {{
        {"Jan", "01"},
        {"Feb", "02"},
        {"Mar", "03"},
        {"Apr", "04"},
        {"May", "05"},
        {"Maj", "05"},
        {"Jun", "06"},
        {"Jul", "07"},
        {"Aug", "08"},
        {"Sep", "09"},
        {"Oct", "10"},
        {"Okt", "10"},
        {"Nov", "11"},
        {"Dec", "12"},
    }};
    if (t.size() != 24 && t.size() != 23)
        return std::string(t);
    std::string_view month;
    for (const auto& [word, number] : kMonths)
        if (t.substr(4, 3) == word)
            month = number;
    std::string out;
    if (t.size() == 24) {
        out.append(t.substr(20, 4)).append("-").append(month).append("-").append(t.substr(8, 2));
        out.append(" ").append(t.substr(11, 5)).append(":").append(t.substr(17, 2));
    } else {
        out.append(t.substr(19, 4)).append("-").append(month).append("-0").append(t.substr(8, 1));
        out.append(" ").append(t.substr(10, 5)).append(":").append(t.substr(16, 2));
    }
    return out;
}

std::string StripIpLabels(std::string mask)
{
    for (char digit = '0'; digit <= '9'; ++digit)
        gltext::EraseAll(mask, std::string("IP") + digit + ':');
    return mask;
}

UserDetails DetailsFromRecord(const GLUserRecord& record)
{
    UserDetails row;
    row.loaded = true;
    row.privateGroup = record.privateGroups.substr(0, record.privateGroups.find(' '));
    row.created = SortableCreated(record.created);
    row.lastSeen = SortableLastSeen(record.lastSeen);
    row.comment = record.comment;
    row.totalLogins = record.totalLogins;
    row.ratio = record.ratio;
    return row;
}

} // namespace sitekeep
