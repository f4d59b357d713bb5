#pragma once

#include <string>
#include <string_view>
#include <vector>

// The three small text pages that the program's maker publishes: "version.txt", "latest.txt" and
// "pmsgs.txt". These helpers read a page's text; what each page means is in its own file.
namespace sitekeep::update {

// The lines of a page: a line ends at LF, which is not part of it. A CR before the LF goes too, so a
// page saved with CR LF reads the same. Text after the last LF is a line when it is not empty.
std::vector<std::string> PageLines(std::string_view page);

// A first line that is the start of an HTML document means the page is switched off: the web server
// answered with a page of its own instead of the text file. Case does not matter ("<HTML>", "<html
// lang=en>", "<!DOCTYPE html>").
bool IsInactivePage(std::string_view firstLine);

// The further lines (from index first on), each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines, size_t first);

// How the window shows a result.
enum class Show
{
    Nothing,
    Notice, // a message box with the result's text
    Popup   // the text popup with the result's text
};

} // namespace sitekeep::update
