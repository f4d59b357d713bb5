/*
 * Turns the user page's form into an ordered command plan by comparing it with the record as last
 * read. BuildUserChange first removes blanks, then runs every check and returns only a refusal on
 * the first failure, so nothing is sent in part. After that it appends one command per changed
 * value, starting with the rename so the later commands can address the new name. GroupToggles
 * supplies the CHGRP list, because each CHGRP flips a membership.
 */
#include "daemons/glftpd/UserChange.h"

#include "daemons/glftpd/GLFlags.h"
#include "daemons/glftpd/GLText.h"
#include "daemons/glftpd/GLValues.h"

#include <algorithm>

namespace sitekeep {

namespace {

bool Contains(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Appends each word of from that other lacks, skipping words already in out, so a duplicate in
// either list gives a single toggle.
void AddWordsMissingFrom(const std::vector<std::string>& from, const std::vector<std::string>& other,
                         std::vector<std::string>& out)
{
    for (const std::string& word : from)
        if (!Contains(other, word) && !Contains(out, word))
            out.push_back(word);
}

} // namespace

std::vector<std::string> GroupToggles(const std::string& oldWords, const std::string& newWords)
{
    const auto before = gltext::Words(oldWords);
    const auto after = gltext::Words(newWords);
    std::vector<std::string> toggles;
    // Removed words come first, then added ones: old "a b" and new "b c" give "a", then "c".
    AddWordsMissingFrom(before, after, toggles);
    AddWordsMissingFrom(after, before, toggles);
    return toggles;
}

GLCommandPlan BuildUserChange(const GLUserRecord& old, GLUserRecord form)
{
    GLCommandPlan plan;
    // The name is trimmed only at its ends, so a blank inside it still reaches NameRefusal.
    form.name = std::string(gltext::TrimBlanks(form.name));
    for (std::string* field :
         {&form.weeklyAllotment, &form.allotmentSection, &form.credits, &form.flags, &form.sameIp, &form.maxLogins,
          &form.leechSlots, &form.groupSlots, &form.idleTime, &form.maxDownloadSpeed, &form.maxUploadSpeed, &form.ratio,
          &form.maxSimDownloads, &form.maxSimUploads, &form.timeLimit})
        std::erase(*field, ' ');

    if (old.name.empty()) {
        // Nothing to compare with, and RENUSER would name no user.
        plan.refusal = "Show a user first: select one in the list.";
        return plan;
    }
    // Every form field, the password and each IP mask are checked together, and a line break in
    // any one of them refuses the whole change.
    std::vector<std::string_view> values;
    for (const GLUserField& field : GLUserFields())
        values.push_back(form.*field.member);
    values.push_back(form.password);
    for (const std::string& mask : form.ip)
        values.push_back(mask);
    plan.refusal = glvalues::LineBreakRefusal(values);
    if (plan.refusal.empty())
        plan.refusal = glvalues::NameRefusal("user", form.name);
    // Only the first mask with a blank is reported, because the check runs only while no refusal
    // is set.
    for (const std::string& mask : form.ip)
        if (plan.refusal.empty() && mask.find(' ') != std::string::npos)
            plan.refusal = "An IP mask cannot contain blanks: \"" + mask + "\"; nothing was sent.";
    std::optional<int64_t> allotment;
    // Amounts are converted only when they changed, so an unchanged value that cannot be read
    // still passes; allotment set here also decides later whether wkly_allotment is sent.
    if (plan.refusal.empty() && form.weeklyAllotment != old.weeklyAllotment) {
        allotment = glvalues::Kilobytes(form.weeklyAllotment);
        if (!allotment)
            plan.refusal = glvalues::AmountRefusal("Allotment", form.weeklyAllotment);
    }
    std::optional<int64_t> credits;
    if (plan.refusal.empty() && form.credits != old.credits) {
        credits = glvalues::Kilobytes(form.credits);
        if (!credits)
            plan.refusal = glvalues::AmountRefusal("Credits", form.credits);
    }
    // Every check runs before any command is added, so a refused plan carries no commands.
    if (plan.Refused())
        return plan;

    const std::string& name = form.name;
    const std::string change = "CHANGE " + name + " ";
    auto add = [&](std::string text) { plan.commands.push_back(PlainCommand(std::move(text))); };

    if (name != old.name)
        plan.commands.push_back(
            PrerequisiteCommand("RENUSER " + old.name + " " + name, GLEffect::RenameUser, old.name, name));
    if (!form.password.empty()) {
        GLCommand password = PlainCommand("CHPASS " + name + " " + form.password);
        password.shown = "CHPASS " + name + " ********";
        plan.commands.push_back(std::move(password));
    }
    if (form.comment != old.comment)
        add(change + "comment " + form.comment);
    if (form.ratio != old.ratio)
        add(change + "ratio " + form.ratio);
    // num_logins carries the same-IP value only when that changed: logins 3 with same IP changed
    // to 2 gives "CHANGE name num_logins 3 2".
    if (form.maxLogins != old.maxLogins || form.sameIp != old.sameIp)
        add(change + "num_logins " + form.maxLogins + (form.sameIp != old.sameIp ? " " + form.sameIp : ""));
    if (form.maxSimUploads != old.maxSimUploads)
        add(change + "max_sim_up " + form.maxSimUploads);
    if (form.maxSimDownloads != old.maxSimDownloads)
        add(change + "max_sim_down " + form.maxSimDownloads);
    if (form.maxUploadSpeed != old.maxUploadSpeed)
        add(change + "max_ulspeed " + form.maxUploadSpeed);
    if (form.maxDownloadSpeed != old.maxDownloadSpeed)
        add(change + "max_dlspeed " + form.maxDownloadSpeed);
    if (allotment) {
        const std::string section = form.allotmentSection.empty() ? "" : " " + form.allotmentSection;
        add(change + "wkly_allotment " + std::to_string(*allotment) + section);
    }
    if (form.timeLimit != old.timeLimit)
        add(change + "time_limit " + form.timeLimit);
    // Leech slots go along whenever the group slots changed, even if the leech slots themselves
    // did not.
    if (form.groupSlots != old.groupSlots)
        add(change + "group_slots " + form.groupSlots + (form.leechSlots.empty() ? "" : " " + form.leechSlots));
    if (form.tagline != old.tagline)
        add(change + "tagline " + form.tagline);
    for (const std::string& group : GroupToggles(old.groups, form.groups)) {
        GLCommand toggle = PlainCommand("CHGRP " + name + " " + group);
        toggle.countGroup = group;
        // +1 when the group is among the new words (joined), and -1 when it was dropped.
        toggle.countDelta = Contains(gltext::Words(form.groups), group) ? 1 : -1;
        plan.commands.push_back(std::move(toggle));
    }
    // Private group toggles carry no member count.
    for (const std::string& group : GroupToggles(old.privateGroups, form.privateGroups))
        add("CHGRP " + name + " " + group);
    if (form.idleTime != old.idleTime)
        add(change + "idle_time " + form.idleTime);
    if (credits) {
        GLCommand setCredits = PlainCommand(change + "credits " + std::to_string(*credits));
        setCredits.effect = GLEffect::SetCredits;
        setCredits.subject = name;
        setCredits.value = glvalues::CreditsColumn(*credits);
        plan.commands.push_back(std::move(setCredits));
    }
    if (form.flags != old.flags) {
        const std::string difference = GLFlags::Difference(old.flags, form.flags);
        if (!difference.empty())
            add(change + "flags " + difference);
    }
    // Masks are compared slot by slot. An old mask that is no longer anywhere in the form is
    // deleted, and a new mask absent from the old record is added, so a mask moved to another slot
    // sends nothing.
    for (size_t i = 0; i < form.ip.size(); ++i) {
        const std::string& before = old.ip[i];
        if (!before.empty() && std::find(form.ip.begin(), form.ip.end(), before) == form.ip.end())
            add("DELIP " + name + " " + before);
        const std::string& after = form.ip[i];
        if (!after.empty() && std::find(old.ip.begin(), old.ip.end(), after) == old.ip.end())
            add("ADDIP " + name + " " + after);
    }
    // The daemon takes these only together with another value: say so rather than drop them unseen.
    if (form.leechSlots != old.leechSlots && form.groupSlots == old.groupSlots)
        plan.notice = "Leech slots are sent with the group-admin slots: change those too to send them.";
    // When both notices apply, they are joined with a blank.
    if (form.allotmentSection != old.allotmentSection && form.weeklyAllotment == old.weeklyAllotment)
        plan.notice += std::string(plan.notice.empty() ? "" : " ") +
                       "The allotment section is sent with the allotment: change that too to send it.";
    ChainPlan(plan, old.name);
    return plan;
}

} // namespace sitekeep
