#include "update/MessagePage.h"

#include "store/SettingsCodec.h"

#include <algorithm>

namespace sitekeep::update {

MessagesResult ReadMessagePage(std::string_view page, bool showResult, bool showNotices, std::string_view lastMessageId)
{
    const std::vector<std::string> lines = PageLines(page);
    MessagesResult result;
    result.messageId = lastMessageId;
    if (lines.empty() || lines[0].empty()) {
        result.kind = MessagesResult::Kind::Empty;
        result.text = "The public message page is empty.";
        result.show = showNotices ? Show::Notice : Show::Nothing;
        return result;
    }
    if (IsInactivePage(lines[0])) {
        result.kind = MessagesResult::Kind::Inactive;
        result.text = "PUBLIC MESSAGE PAGE NOT ACTIVE";
        result.show = showNotices ? Show::Notice : Show::Nothing;
        return result;
    }
    const bool compareId = lastMessageId != kNoMessageCheck;
    if (compareId && lines[0] == lastMessageId) {
        result.kind = MessagesResult::Kind::Seen;
        return result;
    }
    result.kind = MessagesResult::Kind::New;
    if (compareId) {
        result.messageId = lines[0];
        const int64_t seconds = lines.size() > 1 ? settings::ParseDecimal(lines[1]) : 0;
        result.seconds = static_cast<int>(std::clamp<int64_t>(seconds, 0, kMaxMessageSeconds));
    }
    result.text = JoinLines(lines, 2);
    result.show = showResult ? Show::Popup : Show::Nothing;
    return result;
}

} // namespace sitekeep::update
