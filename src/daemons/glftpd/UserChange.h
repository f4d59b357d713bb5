#pragma once

#include "daemons/glftpd/GLCommand.h"
#include "daemons/glftpd/GLUserRecord.h"

namespace sitekeep {

// The commands of the user page's Change: the form compared with the record as last read (old), one
// command per changed value, in the daemon's order (rename first, IP masks last). Blanks are removed
// from the numeric fields and the flags; a user name with a blank inside, an amount that is not a
// number of megabytes, or a value with a line break refuses the whole change, and so does an old
// record without a name (no user shown). Leech slots or an allotment section changed alone send
// nothing (the daemon takes them with the group-admin slots and the allotment): the notice says so.
GLCommandPlan BuildUserChange(const GLUserRecord& old, GLUserRecord form);

// glFTPD's CHGRP is a toggle: the words of oldWords missing from newWords, then those of newWords
// missing from oldWords, each once, compared whole.
std::vector<std::string> GroupToggles(const std::string& oldWords, const std::string& newWords);

} // namespace sitekeep
