#pragma once

#include <string>

// The remote browser's path texts. A directory text ends with "/" (the root is "/").
namespace sitekeep {

// The directory named by a PWD reply (the reply text, lines ending with LF). A 257 reply names it in
// double quotes, with a quote inside the name doubled ('257 "/a ""b""" is current directory.' names
// '/a "b"'). Any other reply is cleaned as glFTPD's form would be: "257 " and " is current
// directory." removed, every double quote removed, and the line end dropped.
std::string PathFromPwdReply(const std::string& reply);

// path with one "/" at its end; an empty path is the root.
std::string DirectoryText(const std::string& path);

// The last component of a directory text: "b" for "/a/b/", empty for "/".
std::string LastComponent(const std::string& directory);

// The directory text one level up: "/a/" for "/a/b/", and "/" for "/" and for a text with no "/".
std::string ParentDirectory(const std::string& directory);

} // namespace sitekeep
