/*
 * Turns FTP replies and directory texts into the remote browser's path texts. PathFromPwdReply
 * takes the quoted name from a 257 first line, and otherwise strips the known reply words with
 * RemoveAll. The other three functions work on directory texts that end with a slash.
 */
#include "commands/RemotePath.h"

namespace sitekeep {

namespace {

void RemoveAll(std::string& text, const std::string& part)
{
    // Each search resumes where the erased text stood.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The RFC 959 form: the name between the first quote and its closing quote, "" standing for one quote.
bool QuotedName(const std::string& line, std::string& name)
{
    size_t at = line.find('"');
    if (at == std::string::npos)
        return false;
    name.clear();
    for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
            name += line[at];
            continue;
        }
        if (at + 1 < line.size() && line[at + 1] == '"') {
            name += '"';
            ++at;
            continue;
        }
        return true;
    }
    return false; // no closing quote
}

} // namespace

std::string PathFromPwdReply(const std::string& reply)
{
    const std::string firstLine = reply.substr(0, reply.find('\n'));
    std::string name;
    // A first line '257 "" ok' has an empty quoted name, so it falls through to the cleanup below.
    if (firstLine.compare(0, 4, "257 ") == 0 && QuotedName(firstLine, name) && !name.empty())
        return name;
    std::string text = reply;
    RemoveAll(text, "257 ");
    RemoveAll(text, " is current directory.");
    RemoveAll(text, "\"");
    // The last character goes as the line end, whatever it is: '257 /a' followed by LF becomes
    // '/a'.
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string DirectoryText(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return path.empty() ? "/" : path;
    return path + "/";
}

std::string LastComponent(const std::string& directory)
{
    std::string text = directory;
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string ParentDirectory(const std::string& directory)
{
    std::string text = directory;
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    // A last slash at position 0 means a child of the root, so "/a/" gives "/".
    if (slash == std::string::npos || slash == 0)
        return "/";
    return text.substr(0, slash + 1);
}

} // namespace sitekeep
