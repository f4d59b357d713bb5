#pragma once

#include "daemons/Daemon.h"

#include <string>

// What the console must reload after a typed command: a command that adds, deletes or regroups users
// or groups changes the lists that the administration pages show.
struct TypedCommandRefresh
{
    bool refresh = false; // RefreshLists(users, groups, credits)
    bool users = false;
    bool groups = false;
    bool credits = false;
    bool fill = false; // FillPages(fillUsers, fillGroups, fillType)
    bool fillUsers = false;
    bool fillGroups = false;
    sitekeep::Daemon fillType = sitekeep::Daemon::NotConnected;

    bool operator==(const TypedCommandRefresh&) const = default;
};

// The refresh that the typed command text calls for. Only commands sent in SITE mode count; daemon is
// the connection's daemon.
TypedCommandRefresh TypedCommandRefreshFor(const std::string& text, bool rawMode, sitekeep::Daemon daemon);
