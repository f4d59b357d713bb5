#pragma once

#include "update/PageText.h"

#include <string>
#include <string_view>

namespace sitekeep::update {

// The program's own version, as the version page compares it.
inline constexpr std::string_view kProgramVersion = SITEKEEP_VERSION;

struct VersionResult
{
    enum class Kind
    {
        Inactive, // "VERSION PAGE NOT ACTIVE"
        Latest,   // "YOU HAVE THE LATEST VERSION"
        Newer,    // the version page names another version: text holds the news
        Empty     // nothing on the page: a failure, text holds the reason
    };
    Kind kind = Kind::Empty;
    // The text shown, or that would have been shown.
    std::string text;
    Show show = Show::Nothing;
};

// "version.txt": its first line is the newest version, the further lines its news. showResult allows
// the news popup; the fixed notices are shown only when showNotices is set too (a manual check).
VersionResult ReadVersionPage(std::string_view page, bool showResult, bool showNotices);

} // namespace sitekeep::update
