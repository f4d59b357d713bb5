#pragma once

#include "daemons/raidenftpd/RaidenUserRecord.h"

#include <optional>
#include <string_view>

namespace sitekeep {

// The account in the reply to "USER name": each value read after the colon of the first line whose
// label (the text before its colon) begins with the field's label ("username", "group", "ratio",
// "class", "comment", "status", "laston", "created", "total download", "total uploaded", "available
// credit", "timeout value"), then the speeds after "(dl)" and "(ul)", and the
// user's masks from the words after "allowed ip" and "denied ip".
// Nothing for "500 no such user." or a reply without a username.
std::optional<RaidenUserRecord> ParseRaidenUser(std::string_view reply);

} // namespace sitekeep
