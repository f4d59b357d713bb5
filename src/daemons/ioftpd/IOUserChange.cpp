#include "daemons/ioftpd/IOUserChange.h"

#include <algorithm>

namespace sitekeep {

namespace {

bool Check(CommandPlan& plan, std::string problem)
{
    if (problem.empty())
        return true;
    plan.Refuse(std::move(problem));
    return false;
}

bool Contains(const std::array<std::string, IOUserRecord::kIpCount>& masks, const std::string& mask)
{
    return std::find(masks.begin(), masks.end(), mask) != masks.end();
}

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
        if (!Check(plan, WordProblem(mask, "IP" + std::to_string(i + 1))))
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
    if (!Check(plan, WordProblem(user, "User")))
        return plan;
    if (!form.password.empty()) {
        if (!Check(plan, WordProblem(form.password, "The password")))
            return plan;
        plan.AddSecret("CHANGE " + user + " PASSWD ", form.password);
    }
    if (form.group != old.group) {
        if (!form.group.empty() && !Check(plan, WordProblem(form.group, "Group")))
            return plan;
        std::string command = "CHGRP " + user;
        for (const std::string* group : {&old.group, &form.group}) {
            if (!group->empty())
                command += " " + *group;
        }
        plan.Add(std::move(command), "group", form.group);
    }
    if (form.credits != old.credits) {
        if (!Check(plan, NumberProblem(form.credits, "Credits(MB)")))
            return plan;
        plan.Add("CHANGE " + user + " CREDITS " + form.credits + "000", "credits", form.credits);
    }
    if (form.ratio != old.ratio) {
        if (!Check(plan, NumberProblem(form.ratio, "Ratio")))
            return plan;
        plan.Add("CHANGE " + user + " RATIO " + form.ratio, "ratio", form.ratio);
    }
    if (form.flags != old.flags) {
        if (!Check(plan, WordProblem(form.flags, "Flags")))
            return plan;
        plan.Add("CHANGE " + user + " FLAGS " + form.flags, "flags", form.flags);
    }
    if (form.tagline != old.tagline) {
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
    if (Check(plan, WordProblem(user, "User")))
        plan.Add("DELUSER " + user);
    return plan;
}

} // namespace sitekeep
