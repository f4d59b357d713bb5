/*
 * Reads version.txt and compares its first line, byte for byte, with kProgramVersion. An empty
 * page, a switched-off page or the same version becomes a fixed notice. Any other first line,
 * older or newer, counts as Newer, with news text holding both versions and the remaining lines.
 */
#include "update/VersionPage.h"

namespace sitekeep::update {

VersionResult ReadVersionPage(std::string_view page, bool showResult, bool showNotices)
{
    using Kind = VersionResult::Kind;
    const std::vector<std::string> lines = PageLines(page);
    // The fixed answers are message boxes of the manual check only.
    auto notice = [&](Kind kind, const char* text) {
        // Both flags are needed here, whereas the message page's notices need only showNotices.
        return VersionResult{kind, text, showResult && showNotices ? Show::Notice : Show::Nothing};
    };
    if (lines.empty() || lines[0].empty())
        return notice(Kind::Empty, "The version page is empty.");
    if (IsInactivePage(lines[0]))
        return notice(Kind::Inactive, "VERSION PAGE NOT ACTIVE");
    // Exact comparison: a trailing blank or a different case makes the line count as another
    // version.
    if (lines[0] == kProgramVersion)
        return notice(Kind::Latest, "YOU HAVE THE LATEST VERSION");

    std::string text = "NEW VERSION AVAILABLE \r\n\r\n";
    text += "CURRENT VERSION : " + std::string(kProgramVersion) + "\r\n";
    text += "NEW VERSION : " + lines[0] + "\r\n";
    text += JoinLines(lines, 1);
    return VersionResult{Kind::Newer, std::move(text), showResult ? Show::Popup : Show::Nothing};
}

} // namespace sitekeep::update
