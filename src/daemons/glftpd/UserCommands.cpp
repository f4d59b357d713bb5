/*
 * Builds the command plans of the user pages. Each checking method first asks Refusal, or its own
 * empty-value tests, for the first unfit value, and adds commands only when no refusal is set, so
 * a refused plan holds none. Commands that act on a user are built through UserEffect, which
 * records the effect and the user it concerns; the show, message and change commands stay plain.
 * Names are worked in the order given, one command or pair per name. The listing helpers at the
 * end return bare text without any check.
 */
#include "daemons/glftpd/UserCommands.h"

#include "daemons/glftpd/GLValues.h"

namespace sitekeep {

namespace {

// The first refusal for a list of user names and further values; empty when all are fit.
std::string Refusal(const std::vector<std::string>& names, std::vector<std::string_view> values = {})
{
    // The names join the caller's values, so the line-break check covers both; Message, for
    // example, passes the message and every selected name.
    for (const std::string& name : names)
        values.push_back(name);
    std::string refusal = glvalues::LineBreakRefusal(values);
    // The empty test keeps the first refusal found. A line-break refusal on any value outranks
    // every name refusal, and among names the earliest unfit one is reported while the later ones
    // leave the result alone.
    for (const std::string& name : names)
        if (refusal.empty())
            refusal = glvalues::NameRefusal("user", name);
    return refusal;
}

// Wraps a plain command with the effect it has and the user it concerns. Purge-all passes an empty
// user.
GLCommand UserEffect(std::string text, GLEffect effect, const std::string& user)
{
    GLCommand command = PlainCommand(std::move(text));
    command.effect = effect;
    command.subject = user;
    return command;
}

} // namespace

GLCommandPlan UserCommands::AddUser(const std::string& group, const std::string& name, const std::string& password,
                                    const std::array<std::string, 5>& masks)
{
    GLCommandPlan plan;
    if (name.empty()) {
        plan.refusal = "No User Name specified";
        return plan;
    }
    if (password.empty()) {
        plan.refusal = "No User Password specified";
        return plan;
    }
    // The group, the password and all five masks are checked for line breaks together with the
    // name, empty masks included.
    std::vector<std::string_view> values{group, password};
    values.insert(values.end(), masks.begin(), masks.end());
    plan.refusal = Refusal({name}, values);
    if (plan.refusal.empty())
        plan.refusal = glvalues::NameRefusal("group", group);
    // The password is checked for blanks only after the name and group checks pass. It sits
    // between blanks in the command text, so a blank would split it.
    if (plan.refusal.empty() && password.find(' ') != std::string::npos)
        plan.refusal = "A password cannot contain blanks; nothing was sent.";
    if (plan.Refused())
        return plan;
    // Two texts are built side by side. text carries the real password and shown carries eight
    // stars in its place, so the displayed form never holds the password.
    std::string text = "GADDUSER " + group + " " + name + " ";
    std::string shown = text + "********";
    text += password;
    for (const std::string& mask : masks) {
        // Empty masks are skipped so no double blanks appear. For masks {"*@host", "", "", "", ""}
        // the text ends "bob pw *@host".
        if (!mask.empty()) {
            text += " " + mask;
            shown += " " + mask;
        }
    }
    GLCommand command = UserEffect(std::move(text), GLEffect::AddUser, name);
    command.shown = std::move(shown);
    command.value = group;
    command.countGroup = group;
    command.countDelta = 1;
    plan.commands.push_back(std::move(command));
    return plan;
}

GLCommandPlan UserCommands::ShowUser(const std::string& name)
{
    GLCommandPlan plan;
    plan.refusal = Refusal({name});
    if (!plan.Refused())
        plan.commands.push_back(PlainCommand("USER " + name));
    return plan;
}

// Every name is checked before any command is made, so one unfit name refuses the whole batch.
GLCommandPlan UserCommands::Delete(const std::vector<std::string>& names, bool purge)
{
    GLCommandPlan plan;
    plan.refusal = Refusal(names);
    if (plan.Refused())
        return plan;
    for (const std::string& name : names) {
        plan.commands.push_back(UserEffect("DELUSER " + name, GLEffect::DeleteUser, name));
        // With purge set, each name's PURGE directly follows its DELUSER: {a, b} gives DELUSER a,
        // PURGE a, DELUSER b, PURGE b.
        if (purge)
            plan.commands.push_back(UserEffect("PURGE " + name, GLEffect::PurgeUser, name));
    }
    return plan;
}

GLCommandPlan UserCommands::ReAdd(const std::string& name)
{
    GLCommandPlan plan;
    plan.refusal = Refusal({name});
    if (!plan.Refused())
        plan.commands.push_back(UserEffect("READD " + name, GLEffect::ReAddUser, name));
    return plan;
}

GLCommandPlan UserCommands::Purge(const std::string& name)
{
    GLCommandPlan plan;
    // An empty name gives a plan with neither a refusal nor commands.
    if (name.empty())
        return plan;
    // "<ALL>" skips the name checks and sends a bare PURGE.
    if (name == "<ALL>") {
        plan.commands.push_back(UserEffect("PURGE", GLEffect::PurgeAll, {}));
        return plan;
    }
    plan.refusal = Refusal({name});
    if (!plan.Refused())
        plan.commands.push_back(UserEffect("PURGE " + name, GLEffect::PurgeUser, name));
    return plan;
}

GLCommandPlan UserCommands::Credits(bool give, const std::vector<std::string>& names, const std::string& megabytes)
{
    GLCommandPlan plan;
    const auto kilobytes = glvalues::Kilobytes(megabytes);
    // When the amount fails to convert, its refusal is the only one and the names are not checked.
    plan.refusal = kilobytes ? Refusal(names) : glvalues::AmountRefusal("Amount", megabytes);
    if (plan.Refused())
        return plan;
    for (const std::string& name : names) {
        GLCommand command = UserEffect((give ? "GIVE " : "TAKE ") + name + " " + std::to_string(*kilobytes),
                                       GLEffect::AdjustCredits, name);
        // The text always carries the unsigned kilobytes. The amount is signed: positive for GIVE
        // and negated for TAKE.
        command.amount = give ? *kilobytes : -*kilobytes;
        plan.commands.push_back(std::move(command));
    }
    return plan;
}

GLCommandPlan UserCommands::Message(const std::vector<std::string>& names, const std::string& message)
{
    GLCommandPlan plan;
    // An empty message is refused before anything else. Otherwise the message is checked for line
    // breaks along with the names.
    plan.refusal = message.empty() ? "No message specified" : Refusal(names, {message});
    if (plan.Refused())
        return plan;
    for (const std::string& name : names)
        plan.commands.push_back(PlainCommand("MSG " + name + " " + message));
    return plan;
}

GLCommandPlan UserCommands::Change(const std::vector<std::string>& names, const std::string& field,
                                   const std::string& value)
{
    GLCommandPlan plan;
    // Only line breaks are checked in field and value, so a value may hold blanks, as the two-word
    // forms need.
    plan.refusal = Refusal(names, {field, value});
    if (plan.Refused())
        return plan;
    for (const std::string& name : names)
        plan.commands.push_back(PlainCommand("CHANGE " + name + " " + field + " " + value));
    return plan;
}

std::string UserCommands::UserInfo(const std::string& userCommand, const std::string& name)
{
    return userCommand + " " + name;
}

std::string UserCommands::UserStats(const std::string& name)
{
    return "STATS " + name;
}

std::string UserCommands::LastSeen(const std::string& name)
{
    return "SEEN " + name;
}

std::string UserCommands::ListByFlag(const std::string& usersCommand, const std::string& flagName)
{
    return usersCommand + " " + flagName;
}

std::string UserCommands::ListByGroup(const std::string& usersCommand, const std::string& group)
{
    return usersCommand + " =" + glvalues::WithoutStar(group);
}

} // namespace sitekeep
