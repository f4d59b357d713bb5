#pragma once

#include "daemons/glftpd/GLCommand.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitekeep {

// What the group page's Change hands over for one group. An empty field leaves the setting alone.
struct GLGroupForm
{
    std::string oldName; // as listed; a private group's begins with "*"
    std::string newName;
    std::string oldDescription;
    std::string newDescription;
    std::string flagsToAdd;
    std::string flagsToRemove;
    std::string maxLogins;
    std::string sameIp;
    std::string allotment; // megabytes
    std::string allotmentSection;
    std::string maxUploadSpeed;
    std::string maxDownloadSpeed;
    std::string maxSimUploads;
    std::string maxSimDownloads;
    std::string credits; // megabytes
    std::string timeLimit;
    std::string ratio;
    std::string sectionRatio;
    std::string sectionRatioSection;
    std::string groupLogins;
    std::string timeFrameStart;
    std::string timeFrameStop;
    std::string idleTime;
    std::string groupSlots;
    std::string leechSlots;
    std::string homeDir;
    std::string startupDir;
    std::string tagline;
    std::string comment;
};

// The command texts of the group page.
class GroupCommands
{
public:
    static constexpr const char* kPrivateNotice =
        "Edit glftpd.conf if you want to change name/description of private group";

    // "GRPADD name description".
    static GLCommandPlan Add(const std::string& name, const std::string& description);
    // "GRPDEL name"; refused with "Can't delete private groups" for a name that begins with "*".
    static GLCommandPlan Delete(const std::string& name);
    // Rename and description (public groups only), then every filled setting addressed to all
    // members with "CHANGE =group". A private group whose name or description was edited gets the
    // notice, and its other settings still go.
    static GLCommandPlan Change(const GLGroupForm& form);
    // "DELUSER member" (and "PURGE member") for each member; without purge every accepted DELUSER
    // takes one from the group's member count.
    static GLCommandPlan DeleteUsers(const std::string& group, const std::vector<std::string>& members, bool purge);
    // The members of a group from the listing usersCommand " =group" gave; empty without its header.
    static std::vector<std::string> MembersFromListing(std::string_view reply);

    // usersCommand " =group": the listing DeleteUsers reads its members from.
    static std::string MembersListing(const std::string& usersCommand, const std::string& group);
    // ginfoCommand " " the group without its "*".
    static std::string GroupInfo(const std::string& ginfoCommand, const std::string& group);
};

} // namespace sitekeep
