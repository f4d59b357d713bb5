#include "daemons/glftpd/UserReplyParser.h"

#include "daemons/glftpd/GLText.h"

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

bool IsStop(char c)
{
    return c == ' ' || c == '|' || c == '\n' || c == '\r';
}

// Reads values the way an operator reads the box: a label, then the words after its colon.
class BoxReader
{
public:
    explicit BoxReader(std::string_view box) : m_box(box) {}

    // The first word after label's colon; empty when the label is missing. Moves the position there.
    std::string Value(std::string_view label)
    {
        const size_t at = FindLabel(label);
        if (at == std::string_view::npos) {
            m_pos = m_box.size();
            return {};
        }
        m_pos = at + label.size() + 1;
        return NextWord();
    }

    // The next word of the same cell, empty at "|", at the line's end or before another label.
    std::string NextWord()
    {
        while (m_pos < m_box.size() && m_box[m_pos] == ' ')
            ++m_pos;
        if (StartsLabel())
            return {};
        const size_t start = m_pos;
        while (m_pos < m_box.size() && !IsStop(m_box[m_pos]))
            ++m_pos;
        return std::string(m_box.substr(start, m_pos - start));
    }

    // The label's first word and every further word of the cell, joined by single blanks.
    std::string Words(std::string_view label)
    {
        std::string value = Value(label);
        for (std::string word = NextWord(); !word.empty(); word = NextWord())
            value += ' ' + word;
        return value;
    }

private:
    // The label followed by ":" where it starts a word and is not the tail of a longer label (so
    // "Groups" is not found inside "Priv Groups").
    size_t FindLabel(std::string_view label) const
    {
        for (size_t at = m_box.find(label); at != std::string_view::npos; at = m_box.find(label, at + 1)) {
            const bool wordStart = at == 0 || m_box[at - 1] == ' ' || m_box[at - 1] == '|' || m_box[at - 1] == '\n';
            const size_t colon = at + label.size();
            if (wordStart && colon < m_box.size() && m_box[colon] == ':' && !InsideLongerLabel(at, label.size() + 1))
                return at;
        }
        return std::string_view::npos;
    }

    bool InsideLongerLabel(size_t at, size_t length) const
    {
        for (std::string_view longer : kLabels) {
            if (longer.size() <= length || longer.size() - length > at)
                continue;
            const size_t start = at - (longer.size() - length);
            if (m_box.substr(start, longer.size()) == longer)
                return true;
        }
        return false;
    }

    bool StartsLabel() const
    {
        const std::string_view rest = m_box.substr(m_pos);
        for (std::string_view label : kLabels)
            if (rest.starts_with(label))
                return true;
        return false;
    }

    std::string_view m_box;
    size_t m_pos = 0;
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
    BoxReader box(reply.substr(commentEnd));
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
    r.leechSlots = r.groupSlots.empty() ? std::string() : box.NextWord();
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
