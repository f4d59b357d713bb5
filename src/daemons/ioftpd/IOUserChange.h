#pragma once

#include "daemons/SiteCommand.h"
#include "daemons/ioftpd/IOUserRecord.h"

namespace sitekeep {

// "Change" on the ioFTPD users page, for the user of the old record: PASSWD when a password was
// typed; CHGRP with the old and the new group; CREDITS in kilobytes (the typed megabytes with "000"
// appended); RATIO, FLAGS and TAGLINE when they differ; then DELIP for every old mask that is in no
// slot any more, and ADDIP for every new one. A mask that only moved to another slot sends nothing,
// and no ADDIP goes before a DELIP, so a mask moved between slots is never lost on the way. Commands
// that change a field carry its key and new value for the record; DELIP and ADDIP carry their mask
// under the keys below.
inline constexpr const char* kDelIpField = "delip";
inline constexpr const char* kAddIpField = "addip";
CommandPlan IOChangeUser(const IOUserRecord& old, const IOUserRecord& form);

// "DELUSER" for the user.
CommandPlan IODeleteUser(const std::string& user);

} // namespace sitekeep
