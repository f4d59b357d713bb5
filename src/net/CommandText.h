#pragma once

#include <string>
#include <string_view>

namespace sitekeep {

// Removes every "SITE ", "site " and "Site " that leads the command, however many follow one another,
// and puts one "SITE " in front of what remains. Only the leading ones go: a message argument such as
// 'MSG bob visit our site today' keeps its words. Other spellings ('SiTe ') are left as they are.
// An empty remainder gives an empty text.
std::string NormaliseSiteCommand(std::string_view command);

inline constexpr const char* kLineBreakRefused = "Command not sent: it contains a line break";
inline constexpr const char* kZeroByteRefused = "Command not sent: it contains a zero byte";
inline constexpr const char* kEmptyRefused = "Command not sent: it is empty";

// Why a command must not be sent, or nullptr when it may: an empty command writes nothing and would
// wait for a reply that never comes, with a CR or an LF the rest would reach the server as a second
// command, and a server that reads C strings would act on the text before a zero byte only (a name
// listed with a zero byte in it cannot be sent back).
const char* SendRefusal(std::string_view command);

// The command as a pane or a list view may show it: the password of "PASS", of "CHPASS name password"
// (glFTPD, RaidenFTPD), of "CHANGE name PASSWD password" (ioFTPD) and of "ADDUSER name password" and
// "GADDUSER group name password" (glFTPD) is replaced by "********", with or without a leading "SITE ".
// Words are compared without regard to letter case, as the daemons do.
std::string MaskSecrets(std::string_view command);

// text with every occurrence of the password that command carries (as MaskSecrets finds it) replaced
// by "********": a server that quotes a command it rejects must not put the password on a status line.
std::string MaskSecretIn(std::string_view text, std::string_view command);

// The decimal number at the start of a text, with an optional sign, as a site record's port text is
// read: '21', ' 21' and '21x' give 21 (blanks and tabs before the number are skipped), a text that
// does not start with a number gives 0, and so does a number too large for an int.
int LeadingNumber(std::string_view text);

} // namespace sitekeep
