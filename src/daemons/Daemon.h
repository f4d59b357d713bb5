#pragma once

#include <string_view>
#include <vector>

namespace sitekeep {

// The daemon of a connection. The values are the codes that the pages and the refresh rules compare
// and that the connection's m_daemonType holds; NotConnected is the code before any daemon is known.
enum class Daemon
{
    NotConnected = 100,
    GlFtpd = 101,
    RaidenFtpd = 102,
    IoFtpd = 103,
    G6 = 104
};

// The name of a daemon as a site record's ftpd text spells it: "glFTPD", "RaidenFTPD", "IOFTPD", "G6";
// empty for NotConnected.
std::string_view DaemonName(Daemon daemon);

// The daemon of an ftpd text, compared exactly (case and blanks count, as at logon); NotConnected for
// any other text.
Daemon DaemonFromName(std::string_view name);

// The daemon code as a number, and back; a number that is no daemon code gives NotConnected.
int DaemonCode(Daemon daemon);
Daemon DaemonFromCode(int code);

// The four daemons in the order the quick connect list shows them: glFTPD, RaidenFTPD, G6, IOFTPD.
const std::vector<Daemon>& DaemonChoiceOrder();

// Whether the daemon has user and group pages (glFTPD, RaidenFTPD, ioFTPD; G6 has only a who page).
bool HasUserPages(Daemon daemon);

} // namespace sitekeep
