/*
 * Turns group form input into a GLCommandPlan: either a refusal text, or a list of GLCommands to
 * send. Besides its text, each command carries an effect, a subject and a value. This lets
 * GLGroupData::Apply and GLUserData::Apply mirror it once the server accepts it. Checks run in a
 * fixed order, and the first refusal wins: line breaks, then names, then amounts. Once a plan is
 * refused, none of its commands are built. Private groups, marked by a leading "*", cannot be
 * deleted, renamed or redescribed. Member listings and group info commands address them without
 * the star.
 */
#include "daemons/glftpd/GroupCommands.h"

#include "daemons/glftpd/GLValues.h"
#include "daemons/glftpd/UsersListingParser.h"

namespace sitekeep {

namespace {

GLCommand GroupEffect(std::string text, GLEffect effect, const std::string& group, std::string value = {})
{
    // The effect fields are set on top of the plain command, so the data stores can mirror it
    // later.
    GLCommand command = PlainCommand(std::move(text));
    command.effect = effect;
    command.subject = group;
    command.value = std::move(value);
    return command;
}

} // namespace

GLCommandPlan GroupCommands::Add(const std::string& name, const std::string& description)
{
    GLCommandPlan plan;
    // Line breaks are checked before the name, so a name with a line break gets that refusal. Only
    // the name must be free of blanks; the description may contain them.
    plan.refusal = glvalues::LineBreakRefusal({name, description});
    if (plan.refusal.empty())
        plan.refusal = glvalues::NameRefusal("group", name);
    if (!plan.Refused())
        plan.commands.push_back(
            GroupEffect("GRPADD " + name + " " + description, GLEffect::AddGroup, name, description));
    return plan;
}

GLCommandPlan GroupCommands::Delete(const std::string& name)
{
    GLCommandPlan plan;
    // A private group is refused before any other check runs.
    if (!name.empty() && name[0] == '*')
        plan.refusal = "Can't delete private groups";
    else
        plan.refusal = glvalues::LineBreakRefusal({name});
    if (plan.refusal.empty())
        plan.refusal = glvalues::NameRefusal("group", name);
    if (!plan.Refused())
        plan.commands.push_back(GroupEffect("GRPDEL " + name, GLEffect::DeleteGroup, name));
    return plan;
}

GLCommandPlan GroupCommands::Change(const GLGroupForm& f)
{
    GLCommandPlan plan;
    const bool isPrivate = !f.oldName.empty() && f.oldName[0] == '*';
    const std::string oldName = glvalues::WithoutStar(f.oldName);
    // For a private group, the new name is forced to the old one, so neither GRPREN nor GRPNFO is
    // issued. For example, old "*staff" with new "x" gives "staff" for both names, and only CHANGE
    // lines remain.
    const std::string newName = isPrivate ? oldName : glvalues::WithoutStar(f.newName);
    plan.refusal = glvalues::LineBreakRefusal({f.oldName,         f.newName,          f.newDescription,
                                               f.flagsToAdd,      f.flagsToRemove,    f.maxLogins,
                                               f.sameIp,          f.allotment,        f.allotmentSection,
                                               f.maxUploadSpeed,  f.maxDownloadSpeed, f.maxSimUploads,
                                               f.maxSimDownloads, f.credits,          f.timeLimit,
                                               f.ratio,           f.sectionRatio,     f.sectionRatioSection,
                                               f.groupLogins,     f.timeFrameStart,   f.timeFrameStop,
                                               f.idleTime,        f.groupSlots,       f.leechSlots,
                                               f.homeDir,         f.startupDir,       f.tagline,
                                               f.comment});
    if (plan.refusal.empty())
        plan.refusal = glvalues::NameRefusal("group", newName);
    std::optional<int64_t> allotment;
    // The assignment inside the condition happens only for a filled box. An empty box leaves
    // allotment empty, and no wkly_allotment command follows.
    if (plan.refusal.empty() && !f.allotment.empty() && !(allotment = glvalues::Kilobytes(f.allotment)))
        plan.refusal = glvalues::AmountRefusal("Allotment", f.allotment);
    std::optional<int64_t> credits;
    if (plan.refusal.empty() && !f.credits.empty() && !(credits = glvalues::Kilobytes(f.credits)))
        plan.refusal = glvalues::AmountRefusal("Credits", f.credits);
    // Any refusal returns before a single command is built.
    if (plan.Refused())
        return plan;

    // The notice is set when the form asked a private group for a new name or description. Those
    // changes are dropped, and the remaining fields still go out.
    if (isPrivate && (glvalues::WithoutStar(f.newName) != oldName || f.newDescription != f.oldDescription))
        plan.notice = kPrivateNotice;
    // A rejected rename or description stops the group's other commands: "CHANGE =new" would address
    // another, existing group (or none) when the rename did not happen.
    if (!isPrivate && newName != oldName)
        plan.commands.push_back(
            PrerequisiteCommand("GRPREN " + oldName + " " + newName, GLEffect::RenameGroup, oldName, newName));
    // GRPNFO addresses newName because it runs after any rename.
    if (!isPrivate && f.newDescription != f.oldDescription)
        plan.commands.push_back(PrerequisiteCommand("GRPNFO " + newName + " " + f.newDescription,
                                                    GLEffect::DescribeGroup, newName, f.newDescription));

    // Every CHANGE line targets the group under its new name.
    const std::string change = "CHANGE =" + newName + " ";
    auto add = [&](std::string text) { plan.commands.push_back(PlainCommand(std::move(text))); };
    auto filled = [&](const std::string& value, const char* field) {
        if (!value.empty())
            add(change + field + " " + value);
    };
    // For example, flagsToAdd "3" and flagsToRemove "A" give "CHANGE =grp flags +3-A".
    if (!f.flagsToAdd.empty() || !f.flagsToRemove.empty())
        add(change + "flags " + (f.flagsToAdd.empty() ? "" : "+" + f.flagsToAdd) +
            (f.flagsToRemove.empty() ? "" : "-" + f.flagsToRemove));
    if (!f.maxLogins.empty())
        add(change + "num_logins " + f.maxLogins + (f.sameIp.empty() ? "" : " " + f.sameIp));
    if (allotment)
        add(change + "wkly_allotment " + std::to_string(*allotment) +
            (f.allotmentSection.empty() ? "" : " " + f.allotmentSection));
    filled(f.maxUploadSpeed, "max_ulspeed");
    filled(f.maxDownloadSpeed, "max_dlspeed");
    filled(f.maxSimUploads, "max_sim_up");
    filled(f.maxSimDownloads, "max_sim_down");
    if (credits)
        add(change + "credits " + std::to_string(*credits));
    filled(f.timeLimit, "time_limit");
    filled(f.ratio, "ratio");
    // A section ratio needs both the ratio and the section, or it is dropped.
    if (!f.sectionRatio.empty() && !f.sectionRatioSection.empty())
        add(change + "sratio " + f.sectionRatio + " " + f.sectionRatioSection);
    // Group logins go through GRPLOG with the group's new name, not through CHANGE.
    if (!f.groupLogins.empty())
        add("GRPLOG " + newName + " " + f.groupLogins);
    // When either side is filled, both are sent; an empty side leaves its slot blank in the text.
    if (!f.timeFrameStart.empty() || !f.timeFrameStop.empty())
        add(change + "timeframe " + f.timeFrameStart + " " + f.timeFrameStop);
    filled(f.idleTime, "idle_time");
    if (!f.groupSlots.empty() || !f.leechSlots.empty())
        add(change + "group_slots " + f.groupSlots + " " + f.leechSlots);
    filled(f.homeDir, "homedir");
    filled(f.startupDir, "startup_dir");
    filled(f.tagline, "tagline");
    filled(f.comment, "comment");
    ChainPlan(plan, oldName);
    return plan;
}

GLCommandPlan GroupCommands::DeleteUsers(const std::string& group, const std::vector<std::string>& members, bool purge)
{
    GLCommandPlan plan;
    for (const std::string& member : members) {
        // Each member is checked before its commands are built. A refusal clears the commands of
        // earlier members, so the plan is all or nothing.
        plan.refusal = glvalues::NameRefusal("user", member);
        if (plan.refusal.empty())
            plan.refusal = glvalues::LineBreakRefusal({member});
        if (plan.Refused()) {
            plan.commands.clear();
            return plan;
        }
        GLCommand remove = GroupEffect("DELUSER " + member, GLEffect::DeleteUser, member);
        // Without purge, the deletion also lowers the group's member count by one when
        // GLGroupData::Apply mirrors it. With purge, the count is not adjusted.
        if (!purge) {
            remove.countGroup = group;
            remove.countDelta = -1;
        }
        plan.commands.push_back(std::move(remove));
        // PURGE follows DELUSER for the same member, so GLUserData::Apply first moves the user to
        // the deleted table and then removes the row there.
        if (purge)
            plan.commands.push_back(GroupEffect("PURGE " + member, GLEffect::PurgeUser, member));
    }
    return plan;
}

std::vector<std::string> GroupCommands::MembersFromListing(std::string_view reply)
{
    std::vector<std::string> members;
    // A reply without the users listing gives an empty list.
    if (const auto users = ParseUsersListing(reply))
        for (const ListedUser& user : *users)
            members.push_back(user.name);
    return members;
}

std::string GroupCommands::MembersListing(const std::string& usersCommand, const std::string& group)
{
    // The star is dropped, so the private group "*x" is listed as "=x".
    return usersCommand + " =" + glvalues::WithoutStar(group);
}

std::string GroupCommands::GroupInfo(const std::string& ginfoCommand, const std::string& group)
{
    return ginfoCommand + " " + glvalues::WithoutStar(group);
}

} // namespace sitekeep
