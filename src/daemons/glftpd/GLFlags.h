#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sitekeep {

// The glFTPD user flags that the pages show as check boxes, in their order.
struct GLFlag
{
    char flag;
    const char* caption; // "[1] Siteop"
    const char* name;    // the word "SITE USERS" takes to list users with the flag ("SITEOP")
};

class GLFlags
{
public:
    static constexpr int kCount = 17;
    static const std::array<GLFlag, kCount>& All();

    // The flags as boxes: checked[i] when All()[i] occurs in flags; custom gets the characters that
    // have no box, in their order.
    static void Split(std::string_view flags, std::array<bool, kCount>& checked, std::string& custom);
    // The flags of checked boxes in box order, then custom with its blanks removed.
    static std::string Join(const std::array<bool, kCount>& checked, std::string_view custom);
    // "+" the characters of newFlags missing from oldFlags (when any), then "-" the characters of
    // oldFlags missing from newFlags (when any): old 13A, new 134 gives +4-A.
    static std::string Difference(std::string_view oldFlags, std::string_view newFlags);
};

} // namespace sitekeep
