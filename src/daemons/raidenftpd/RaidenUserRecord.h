#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitekeep {

// A RaidenFTPD account as the "USER" reply shows it. Every value is the reply's text; the ratio is
// the number after "1:" ("0" for unlimited).
struct RaidenUserRecord
{
    std::string username;
    std::string group;
    std::string userClass; // "root", "super", "normal", or what the server says
    std::string ratio;
    std::string status; // "enabled" or "disabled"
    std::string laston;
    std::string created;
    std::string totalDownload;
    std::string totalUploaded;
    std::string availableCredit;
    std::string timeoutValue;
    std::string comment;
    std::string uploadSpeed;
    std::string downloadSpeed;
    // The user's own masks, from the "allowed ip" and "denied ip" lines when the reply has them.
    std::vector<std::string> allowedIps;
    std::vector<std::string> deniedIps;

    bool operator==(const RaidenUserRecord&) const = default;
};

// What the "Enable/Disable User" box shows for record: checked only when the status reads "enabled"
// (an account whose status was never read shows a clear box).
inline bool RaidenShownEnabled(const RaidenUserRecord& record)
{
    return record.status == "enabled";
}

// The text fields in record order under their keys: username, group, class, ratio, status, laston,
// created, total_download, total_uploaded, available_credit, timeout_value, comment, upload_speed,
// download_speed.
std::vector<std::pair<std::string, std::string>> RaidenUserFields(const RaidenUserRecord& record);
// Sets the text field with key to value; false when no field has that key.
bool SetRaidenUserField(RaidenUserRecord& record, std::string_view key, std::string value);

} // namespace sitekeep
