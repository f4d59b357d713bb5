#include "update/VersionPage.h"

namespace sitekeep::update {

VersionResult ReadVersionPage(std::string_view page, bool showResult, bool showNotices)
{
    const std::vector<std::string> lines = PageLines(page);
    const bool notices = showResult && showNotices;
    VersionResult result;
    if (lines.empty() || lines[0].empty()) {
        result.kind = VersionResult::Kind::Empty;
        result.text = "The version page is empty.";
        result.show = notices ? Show::Notice : Show::Nothing;
        return result;
    }
    if (IsInactivePage(lines[0])) {
        result.kind = VersionResult::Kind::Inactive;
        result.text = "VERSION PAGE NOT ACTIVE";
        result.show = notices ? Show::Notice : Show::Nothing;
        return result;
    }
    if (lines[0] == kProgramVersion) {
        result.kind = VersionResult::Kind::Latest;
        result.text = "YOU HAVE THE LATEST VERSION";
        result.show = notices ? Show::Notice : Show::Nothing;
        return result;
    }
    result.kind = VersionResult::Kind::Newer;
    result.text = "NEW VERSION AVAILABLE \r\n\r\n";
    result.text += "CURRENT VERSION : " + std::string(kProgramVersion) + "\r\n";
    result.text += "NEW VERSION : " + lines[0] + "\r\n";
    result.text += JoinLines(lines, 1);
    result.show = showResult ? Show::Popup : Show::Nothing;
    return result;
}

} // namespace sitekeep::update
