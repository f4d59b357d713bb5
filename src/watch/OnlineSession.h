#pragma once

#include <string>

namespace sitekeep {

enum class Activity
{
    Unknown, // the table says nothing about it
    Idle,
    Upload,
    Download,
    Other // a command or directory listing, as the table words it
};

// One session of a watched site as the monitor shows it.
struct OnlineSession
{
    // Who it is across two updates: the session number, or (for tables without one) the user and how
    // many sessions of the same user came before it in the table.
    std::string key;
    std::string pid;
    std::string user;
    std::string group;
    Activity activity = Activity::Unknown;
    std::string what;  // the file or directory of a transfer or command, where the table names it
    std::string speed; // "812.4 KB/s", where the table gives it
    std::string online;
    std::string idle;
    std::string action; // the table's own words
    bool operator==(const OnlineSession&) const = default;
};

} // namespace sitekeep
