/*
 * Reads pmsgs.txt: the first line is the message id, the second a number of seconds, and the rest
 * are the messages. An empty or switched-off page becomes a notice shown only on a manual check. A
 * page whose id equals lastMessageId is Seen and shows nothing; otherwise its messages are New.
 */
#include "update/MessagePage.h"

#include "store/SettingsCodec.h"

#include <algorithm>

namespace sitekeep::update {

MessagesResult ReadMessagePage(std::string_view page, bool showResult, bool showNotices, std::string_view lastMessageId)
{
    using Kind = MessagesResult::Kind;
    const std::vector<std::string> lines = PageLines(page);
    MessagesResult result;
    // Preset so that Empty, Inactive and Seen hand lastMessageId back unchanged.
    result.messageId = lastMessageId;
    auto notice = [&](Kind kind, const char* text) {
        result.kind = kind;
        result.text = text;
        result.show = showNotices ? Show::Notice : Show::Nothing;
        return result;
    };
    if (lines.empty() || lines[0].empty())
        return notice(Kind::Empty, "The public message page is empty.");
    if (IsInactivePage(lines[0]))
        return notice(Kind::Inactive, "PUBLIC MESSAGE PAGE NOT ACTIVE");

    // With kNoMessageCheck, messageId stays the marker and seconds stays 0.
    const bool compareId = lastMessageId != kNoMessageCheck;
    if (compareId && lines[0] == lastMessageId) {
        result.kind = Kind::Seen;
        return result;
    }
    result.kind = Kind::New;
    if (compareId) {
        result.messageId = lines[0];
        // A second line of 300 is cut to 60 and a negative one to 0; a page with no second line
        // gives 0.
        const int64_t seconds = lines.size() > 1 ? settings::ParseDecimal(lines[1]) : 0;
        result.seconds = static_cast<int>(std::clamp<int64_t>(seconds, 0, kMaxMessageSeconds));
    }
    // The messages start at index 2 even when no id was compared, so the id and seconds lines are
    // never shown.
    result.text = JoinLines(lines, 2);
    result.show = showResult ? Show::Popup : Show::Nothing;
    return result;
}

} // namespace sitekeep::update
