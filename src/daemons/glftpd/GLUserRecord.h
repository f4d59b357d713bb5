#pragma once

#include <array>
#include <string>
#include <vector>

namespace sitekeep {

// One glFTPD user as the user query shows it. Every field is the server's text, empty when the reply
// does not carry it. allotmentSection and password never come from the server: only a form fills them.
struct GLUserRecord
{
    static constexpr int kIpSlots = 10;

    std::string comment;
    std::string name;
    std::string timeOnToday;
    std::string flags;
    std::string ratio; // "1:" removed, so 1:3 reads 3
    std::string totalLogins;
    std::string maxLogins;
    std::string maxSimUploads;
    std::string maxUploadSpeed;
    std::string timesNuked;
    std::string weeklyAllotment;
    std::string allotmentSection;
    std::string timeLimit;
    std::string groupSlots;
    std::string leechSlots;
    std::string tagline;
    std::string groups;        // words joined by single blanks
    std::string privateGroups; // words joined by single blanks
    std::string password;
    std::string created;
    std::string lastSeen;
    std::string idleTime;
    std::string credits;
    std::string currentLogins;
    std::string sameIp;
    std::string maxSimDownloads;
    std::string maxDownloadSpeed;
    std::string bytesNuked;
    std::string messagesWaiting;
    std::array<std::string, kIpSlots> ip;

    bool operator==(const GLUserRecord&) const = default;
};

// A text field of the record by its key ("comment", "time_on_today", ...): the names that the command
// line and its JSON use. The password and the IP masks are not in the table.
struct GLUserField
{
    const char* key;
    std::string GLUserRecord::*member;
};

// Every text field except the password and the masks, in the record's order.
const std::vector<GLUserField>& GLUserFields();

// The member for key, also "password"; nullptr for an unknown key and for the masks ("ip0".."ip9").
std::string* GLUserFieldByKey(GLUserRecord& record, const std::string& key);

} // namespace sitekeep
