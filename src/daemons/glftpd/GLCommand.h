#pragma once

#include "daemons/SiteCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitekeep {

// What a command changes in the local tables once the server has accepted it (a 2xx reply).
enum class GLEffect
{
    None,
    RenameUser,    // subject: old name, value: new name
    SetCredits,    // subject: user, value: the credits column text
    AdjustCredits, // subject: user, amount: kilobytes given (negative: taken)
    DeleteUser,    // subject: user; the row moves to the deleted users
    ReAddUser,     // subject: user; the row moves back to the active users
    PurgeUser,     // subject: user; the row leaves the deleted users
    PurgeAll,      // every deleted user goes
    AddUser,       // subject: user, value: its group; a new active row
    AddGroup,      // subject: group, value: description (only after "successfully added")
    DeleteGroup,   // subject: group (only after "successfully deleted.")
    RenameGroup,   // subject: old name, value: new name
    DescribeGroup, // subject: group, value: description
};

// One site command (without "SITE ") and what it changes when accepted.
struct GLCommand
{
    std::string text;
    std::string shown; // the text with a password replaced by "********", for panes and listings
    GLEffect effect = GLEffect::None;
    std::string subject;
    std::string value;
    int64_t amount = 0;
    // A group whose member count changes by countDelta when the command is accepted.
    std::string countGroup;
    int countDelta = 0;
    // The user or group the command addresses, as it was named before the run: the commands of one
    // subject form a chain within a plan that changes several at once.
    std::string chain;
    // The later commands of the chain name what this one creates (a renamed user or group): when the
    // server rejects it, they are not sent, or they would reach another user or group, or none.
    bool haltIfRejected = false;
};

// The commands of one operation, in sending order. A refusal means nothing may be sent: the values
// were not fit for a command (the text says why). A notice is shown while the commands still go.
struct GLCommandPlan
{
    std::vector<GLCommand> commands;
    std::string refusal;
    std::string notice;

    bool Refused() const { return !refusal.empty(); }
};

// The commands of from after those of into, as one plan for one run (several groups changed at once).
// A refusal of either refuses the whole, keeping the first refusal; so is the first notice kept.
void AppendPlan(GLCommandPlan& into, GLCommandPlan from);

// A command without effect, shown as it is.
GLCommand PlainCommand(std::string text);

// A rename or description of subject (a user or a group) that the rest of its chain depends on.
GLCommand PrerequisiteCommand(std::string text, GLEffect effect, const std::string& subject, std::string value);

// Puts every command of plan into the chain of subject.
void ChainPlan(GLCommandPlan& plan, const std::string& subject);

// Commands without effect, one for each text (queries and listings whose replies are only shown).
GLCommandPlan PlainPlan(const std::vector<std::string>& texts);

} // namespace sitekeep
