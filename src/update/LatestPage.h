#pragma once

#include <string>
#include <string_view>

namespace sitekeep::update {

struct LatestResult
{
    enum class Kind
    {
        Inactive, // "DOWNLOAD LATEST PAGE NOT ACTIVE"
        Open,     // address is the download page to open in the web browser
        Refused   // the first line is no web address: message names it
    };
    Kind kind = Kind::Refused;
    std::string address; // the page's first line
    std::string message; // the message box text for Inactive and Refused
};

// "latest.txt": its first line is the address of the download page.
LatestResult ReadLatestPage(std::string_view page);

} // namespace sitekeep::update
