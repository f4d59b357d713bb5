#pragma once

#include <functional>

class UserTableModel;
class WaitObserver;

namespace sitekeep {
class GLCommandRunner;
class GLGroupData;
class GLUserData;
class SiteChannel;
} // namespace sitekeep

// What the glFTPD pages share: the users and groups of the connected site, the runner that sends a
// page's commands and changes the tables for those the server accepted, the one model of the active
// users, and the wait observer for long fetches (may be null). The page set owns them.
struct GLPageData
{
    sitekeep::SiteChannel& channel;
    sitekeep::GLUserData& users;
    sitekeep::GLGroupData& groups;
    sitekeep::GLCommandRunner& runner;
    UserTableModel& userModel;
    WaitObserver* waitObserver = nullptr;
    // Reads the groups (and what the site page shows of them) again and refills the pages that show
    // them, after users came or went.
    std::function<void()> reloadGroups;
};
