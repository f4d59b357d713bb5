/*
 * Turns the difference between the last queried ioFTPD account and the edited form into a
 * CommandPlan, checking each typed value before its command is added. IOChangeUser walks the
 * fields in a fixed order (password, group, credits, ratio, flags, tagline) and then hands the IP
 * masks to AddMasks, so every DELIP and ADDIP comes after the field commands. The first failed
 * check or refusal returns the plan at once, and no later field is looked at.
 */
#include "daemons/ioftpd/IOUserChange.h"

#include <algorithm>

namespace sitekeep {

namespace {

bool Contains(const std::array<std::string, IOUserRecord::kIpCount>& masks, const std::string& mask)
{
    return std::find(masks.begin(), masks.end(), mask) != masks.end();
}

// Every DELIP is planned before any ADDIP. A mask typed into two form slots gets a single ADDIP,
// because added remembers what was already planned: form slots "a" and "a" with both old slots
// empty give one "ADDIP user a".
void AddMasks(CommandPlan& plan, const std::string& user, const IOUserRecord& old, const IOUserRecord& form)
{
    for (size_t i = 0; i < IOUserRecord::kIpCount; ++i) {
        const std::string& mask = old.ips[i];
        if (!mask.empty() && !Contains(form.ips, mask))
            plan.Add("DELIP " + user + " " + mask, kDelIpField, mask);
    }
    std::vector<std::string> added;
    for (size_t i = 0; i < IOUserRecord::kIpCount; ++i) {
        const std::string& mask = form.ips[i];
        if (mask.empty() || Contains(old.ips, mask) || std::find(added.begin(), added.end(), mask) != added.end())
            continue;
        // A mask that fails its word check ends the loop, so the masks after it get no ADDIP,
        // while the DELIPs already planned stay in the plan.
        if (!plan.Check(WordProblem(mask, "IP" + std::to_string(i + 1))))
            return;
        added.push_back(mask);
        plan.Add("ADDIP " + user + " " + mask, kAddIpField, mask);
    }
}

} // namespace

CommandPlan IOChangeUser(const IOUserRecord& old, const IOUserRecord& form)
{
    CommandPlan plan;
    const std::string& user = old.login;
    if (!plan.Check(WordProblem(user, "User")))
        return plan;
    if (!form.password.empty()) {
        if (!plan.Check(WordProblem(form.password, "The password")))
            return plan;
        plan.AddSecret("CHANGE " + user + " PASSWD ", form.password);
    }
    if (form.group != old.group) {
        if (!form.group.empty() && !plan.Check(WordProblem(form.group, "Group")))
            return plan;
        // Empty groups are left out of the command: old "" and new "staff" give "CHGRP bob staff",
        // and old "staff" and new "" give "CHGRP bob staff" too.
        std::string command = "CHGRP " + user;
        for (const std::string* group : {&old.group, &form.group}) {
            if (!group->empty())
                command += " " + *group;
        }
        plan.Add(std::move(command), "group", form.group);
    }
    if (form.credits != old.credits) {
        // The megabytes typed go out as kilobytes; a fraction counts to the whole kilobyte.
        if (!plan.Check(DecimalProblem(form.credits, "Credits(MB)")))
            return plan;
        const std::optional<int64_t> kilobytes = ScaledAmount(form.credits, 1000);
        if (!kilobytes) {
            plan.Refuse("Credits(MB) \"" + form.credits + "\" is too large.");
            return plan;
        }
        plan.Add("CHANGE " + user + " CREDITS " + std::to_string(*kilobytes), "credits", form.credits);
    }
    if (form.ratio != old.ratio) {
        if (!plan.Check(DecimalProblem(form.ratio, "Ratio")))
            return plan;
        plan.Add("CHANGE " + user + " RATIO " + form.ratio, "ratio", form.ratio);
    }
    if (form.flags != old.flags) {
        // An emptied box is no flags value: that field alone stays as it was, the rest still goes.
        if (form.flags.empty()) {
            plan.notice = "Flags cannot be emptied: the flags were left as they are.";
        } else {
            if (!plan.Check(WordProblem(form.flags, "Flags")))
                return plan;
            plan.Add("CHANGE " + user + " FLAGS " + form.flags, "flags", form.flags);
        }
    }
    if (form.tagline != old.tagline) {
        // The length 3 keeps the NUL in the set. The plain literal constructor would stop at the
        // NUL and test only for CR and LF.
        if (form.tagline.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            plan.Refuse("The tagline cannot hold a line break.");
            return plan;
        }
        plan.Add("CHANGE " + user + " TAGLINE " + form.tagline, "tagline", form.tagline);
    }
    AddMasks(plan, user, old, form);
    return plan;
}

CommandPlan IODeleteUser(const std::string& user)
{
    CommandPlan plan;
    // The name goes into the command line, so DELUSER is added only when the name passes the word
    // check.
    if (plan.Check(WordProblem(user, "User")))
        plan.Add("DELUSER " + user);
    return plan;
}

} // namespace sitekeep
