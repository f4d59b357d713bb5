/*
 * Turns the RaidenFTPD user and group forms into CommandPlans, checking every name, number and
 * mask before it joins a command. Each public builder first runs CheckUsers, then adds its
 * commands in a fixed order and returns the plan at the first refusal. The group builders share
 * NewGroups, which gathers the typed and selected names, and JoinGroups, which merges lists
 * without repeats. RaidenChangeUser tags its class, ratio and status commands with a record key,
 * so that accepted ones can be written back into the shown record.
 */
#include "daemons/raidenftpd/RaidenUserChange.h"

#include <algorithm>

namespace sitekeep {

namespace {

// Refuses the plan when any user name cannot be one word of a command.
bool CheckUsers(CommandPlan& plan, const std::vector<std::string>& users)
{
    // An empty selection is refused before any name is checked.
    if (users.empty()) {
        plan.Refuse("Select a user first.");
        return false;
    }
    for (const std::string& user : users) {
        if (std::string problem = WordProblem(user, "User name"); !problem.empty()) {
            plan.Refuse(std::move(problem));
            return false;
        }
    }
    return true;
}

// The typed group and the selected groups, "*NoGroup*" left out; empty names of the typed field are
// no group at all.
std::vector<std::string> NewGroups(CommandPlan& plan, const std::string& typedGroup,
                                   const std::vector<std::string>& selectedGroups)
{
    std::vector<std::string> groups;
    if (!typedGroup.empty()) {
        if (!plan.Check(WordProblem(typedGroup, "New Group Name")))
            return {};
        // The groups are later joined with ",", so a typed "a,b" would set two groups at once.
        if (typedGroup.find(',') != std::string::npos) {
            plan.Refuse("New Group Name \"" + typedGroup + "\" must be one name without \",\".");
            return {};
        }
        groups.push_back(typedGroup);
    }
    for (const std::string& group : selectedGroups) {
        // "*NoGroup*" only gathers the users without a group, so selecting it adds nothing.
        if (group == kNoGroup)
            continue;
        if (!plan.Check(WordProblem(group, "Group name")))
            return {};
        groups.push_back(group);
    }
    // Nothing is left to set when the field and the selection are both empty, or when only
    // "*NoGroup*" is selected.
    if (groups.empty())
        plan.Refuse("Type a new group name or select a group first.");
    return groups;
}

// Merges two name lists, keeping each name once at its first place, and joins them with ",". For
// example, first {a,b} and second {b,c} give "a,b,c".
std::string JoinGroups(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    std::vector<std::string> names;
    for (const auto* list : {&first, &second}) {
        for (const std::string& name : *list) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

std::vector<std::string> Names(const std::vector<RaidenMembership>& users)
{
    std::vector<std::string> names;
    for (const RaidenMembership& user : users)
        names.push_back(user.user);
    return names;
}

} // namespace

std::string RaidenClassLevel(std::string_view userClass)
{
    if (userClass == "root")
        return "0";
    if (userClass == "super")
        return "1";
    if (userClass == "normal")
        return "2";
    // Any other class, an empty one included, maps to level 3: "custom" gives "CHLVL bob 3".
    return "3";
}

std::vector<std::string> RaidenClassChoices(const RaidenUserRecord& record)
{
    std::vector<std::string> choices = {"root", "super", "normal"};
    // A record with no user (none queried yet) offers only the three built-in classes. A record
    // whose class is "siteop" gets it as a fourth choice.
    if (!record.username.empty() && !record.userClass.empty() &&
        std::find(choices.begin(), choices.end(), record.userClass) == choices.end())
        choices.push_back(record.userClass);
    return choices;
}

CommandPlan RaidenChangeUser(const RaidenUserRecord& record, const RaidenUserForm& form)
{
    CommandPlan plan;
    const std::string& user = record.username;
    if (!CheckUsers(plan, {user}))
        return plan;
    // The "class", "ratio" and "status" tags are keys of the record's field table, so
    // RaidenUserData can copy each accepted value into the shown record.
    if (form.userClass != record.userClass)
        plan.Add("CHLVL " + user + " " + RaidenClassLevel(form.userClass), "class", form.userClass);
    if (form.ratio != record.ratio) {
        // The ratio is checked only when it changed, so an unchanged value the server sent is
        // never refused.
        if (!plan.Check(DecimalProblem(form.ratio, "Ratio")))
            return plan;
        plan.Add("CHRATIO " + user + " " + form.ratio, "ratio", form.ratio);
    }
    // Only a box the operator changed: a status that was never read shows a clear box, and leaving it
    // so must not disable the account.
    if (form.enabled != RaidenShownEnabled(record)) {
        if (form.enabled)
            plan.Add("ENABLE " + user, "status", "enabled");
        else
            plan.Add("DISABLE " + user, "status", "disabled");
    }
    // A date with a field left empty is no date: nothing is sent for it.
    if (!form.year.empty() && !form.month.empty() && !form.day.empty()) {
        if (!plan.Check(NumberProblem(form.year, "Year")) || !plan.Check(NumberProblem(form.month, "Month")) ||
            !plan.Check(NumberProblem(form.day, "Day")))
            return plan;
        // The parts go out as typed, joined with "/": year Y, month M and day D give "EXPIRE bob
        // Y/M/D".
        plan.Add("EXPIRE " + user + " " + form.year + "/" + form.month + "/" + form.day);
    }
    if (!form.logins.empty()) {
        if (!plan.Check(NumberProblem(form.logins, "Logins")))
            return plan;
        plan.Add("CHLOGIN " + user + " " + form.logins);
    }
    if (!form.password.empty()) {
        if (!plan.Check(WordProblem(form.password, "The password")))
            return plan;
        // The password is passed apart from the "CHPASS bob " prefix and must be one word, like
        // the names.
        plan.AddSecret("CHPASS " + user + " ", form.password);
    }
    return plan;
}

CommandPlan RaidenChangeGroups(const std::vector<std::string>& users, const std::string& typedGroup,
                               const std::vector<std::string>& selectedGroups)
{
    CommandPlan plan;
    if (!CheckUsers(plan, users))
        return plan;
    const std::vector<std::string> groups = NewGroups(plan, typedGroup, selectedGroups);
    if (plan.Refused())
        return plan;
    // Joining with an empty second list only drops repeats, so typing "x" and also selecting "x"
    // sends "x" once. Every user gets the same list.
    const std::string list = JoinGroups(groups, {});
    for (const std::string& user : users)
        plan.Add("CHGRP " + user + " " + list);
    return plan;
}

CommandPlan RaidenAppendGroups(const std::vector<RaidenMembership>& users, const std::string& typedGroup,
                               const std::vector<std::string>& selectedGroups)
{
    CommandPlan plan;
    if (!CheckUsers(plan, Names(users)))
        return plan;
    const std::vector<std::string> groups = NewGroups(plan, typedGroup, selectedGroups);
    if (plan.Refused())
        return plan;
    for (const RaidenMembership& user : users) {
        // Current groups come first: a user in "a,b" with new groups {b,c} gets "CHGRP bob a,b,c".
        // The merged text is checked as one word because its first part comes from the server's
        // reply.
        const std::string list = JoinGroups(SplitGroups(user.groups), groups);
        if (!plan.Check(WordProblem(list, "The groups of " + user.user)))
            return plan;
        plan.Add("CHGRP " + user.user + " " + list);
    }
    return plan;
}

CommandPlan RaidenDeleteGroups(const std::vector<RaidenMembership>& users,
                               const std::vector<std::string>& selectedGroups)
{
    CommandPlan plan;
    if (!CheckUsers(plan, Names(users)))
        return plan;
    for (const RaidenMembership& user : users) {
        const std::vector<std::string> current = SplitGroups(user.groups);
        for (const std::string& group : selectedGroups) {
            // Only groups the user holds are deleted: a user in "a,b" with {b,c} selected gets
            // only "DELGRP bob b".
            if (group == kNoGroup || std::find(current.begin(), current.end(), group) == current.end())
                continue;
            if (!plan.Check(WordProblem(group, "Group name")))
                return plan;
            plan.Add("DELGRP " + user.user + " " + group);
        }
    }
    // Commands are counted over all users. None at all means no selected user held any selected
    // group.
    if (plan.commands.empty())
        plan.Refuse("None of the selected users is in a selected group.");
    return plan;
}

CommandPlan RaidenAddIp(const std::string& user, const std::string& mask)
{
    CommandPlan plan;
    // The mask is checked only after the user passes, since && stops at the first failure.
    if (CheckUsers(plan, {user}) && plan.Check(WordProblem(mask, "The IP mask")))
        plan.Add("ADDIP " + user + " " + mask);
    return plan;
}

CommandPlan RaidenDeleteIps(const std::string& user, const std::vector<std::string>& masks)
{
    CommandPlan plan;
    if (!CheckUsers(plan, {user}))
        return plan;
    // An empty mask list yields a plan with no commands and no refusal. RaidenUserData::DeleteIps
    // refuses that case itself.
    for (const std::string& mask : masks) {
        if (!plan.Check(WordProblem(mask, "The IP mask")))
            return plan;
        plan.Add("DELIP " + user + " " + mask);
    }
    return plan;
}

CommandPlan RaidenCredits(std::string_view verb, const std::string& user, const std::string& amount)
{
    CommandPlan plan;
    // The amount must pass DecimalProblem before the verb, user and amount are joined.
    if (CheckUsers(plan, {user}) && plan.Check(DecimalProblem(amount, "Credits")))
        plan.Add(std::string(verb) + " " + user + " " + amount);
    return plan;
}

CommandPlan RaidenDeleteUsers(const std::vector<std::string>& users)
{
    CommandPlan plan;
    if (!CheckUsers(plan, users))
        return plan;
    for (const std::string& user : users)
        plan.Add("DELUSER " + user);
    return plan;
}

} // namespace sitekeep
