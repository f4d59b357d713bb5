#pragma once

#include "daemons/glftpd/GLUserRecord.h"
#include "daemons/glftpd/UserTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace sitekeep {

// The reply to the user query ("SITE USER name") as a record; nothing when the reply lacks the
// "200- User Comment: " line (an unknown user, an error, no reply). name is the name that was queried.
// A label is read only where a cell of the box starts: after the "|" that opens a line and its blanks,
// or after the gap before the second cell of a two-column row; the tagline, groups and private groups
// fill their line, so whatever they hold is value. Each value is the first word of its cell ("Flags:",
// "Max Logins:"); a label that the reply does not carry, or an empty cell, gives an empty value.
// Tagline, groups, private groups and last seen take every word of their cell, joined by single blanks.
std::optional<GLUserRecord> ParseUserReply(std::string_view reply, const std::string& name);

// The created date MM-DD-YY reordered to sort as text: 01-31-03 gives 2003-01-31, 12-05-99 gives
// 1999-12-05, 03-11-24 gives 2024-03-11 (years 69 to 99 are the 1900s). Any other length comes back as
// it is.
std::string SortableCreated(std::string_view created);

// The C-library date "Thu Jan 16 13:30:31 2003" (24 characters) or "Thu Jan 6 13:30:31 2003" (23) as
// "2003-01-16 13:30:31". Month names in English ("May", "Oct") and in the older spellings ("Maj", "Okt")
// are known; an unknown month gives an empty month. Any other length ("Never") comes back as it is.
std::string SortableLastSeen(std::string_view lastSeen);

// Every "IP0:" to "IP9:" removed.
std::string StripIpLabels(std::string mask);

// The details that a user query gives the table, from its record: private group (the first word of
// the private groups), created and last seen made sortable, comment, total logins and ratio.
UserDetails DetailsFromRecord(const GLUserRecord& record);

} // namespace sitekeep
