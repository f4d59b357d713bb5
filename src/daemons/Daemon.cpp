/*
 * Maps the Daemon enum to its ftpd names and numeric codes through the single kNames table. It
 * also gives the quick connect order and the user pages test.
 */
#include "daemons/Daemon.h"

#include <array>
#include <utility>

namespace sitekeep {

namespace {

// The one table of daemon names.
constexpr std::array<std::pair<Daemon, std::string_view>, 4> kNames = {{
    {Daemon::GlFtpd, "glFTPD"},
    {Daemon::RaidenFtpd, "RaidenFTPD"},
    {Daemon::IoFtpd, "IOFTPD"},
    {Daemon::G6, "G6"},
}};

} // namespace

std::string_view DaemonName(Daemon daemon)
{
    for (const auto& [value, name] : kNames) {
        if (value == daemon)
            return name;
    }
    // NotConnected is not in the table, so it gets the empty name.
    return {};
}

Daemon DaemonFromName(std::string_view name)
{
    for (const auto& [value, text] : kNames) {
        if (text == name)
            return value;
    }
    return Daemon::NotConnected;
}

int DaemonCode(Daemon daemon)
{
    return static_cast<int>(daemon);
}

Daemon DaemonFromCode(int code)
{
    // Going through the table keeps unknown numbers out: 104 gives G6, while 100 and 99 both fall
    // to NotConnected.
    for (const auto& entry : kNames) {
        if (DaemonCode(entry.first) == code)
            return entry.first;
    }
    return Daemon::NotConnected;
}

const std::vector<Daemon>& DaemonChoiceOrder()
{
    // G6 comes before IOFTPD here, unlike in kNames.
    static const std::vector<Daemon> order = {Daemon::GlFtpd, Daemon::RaidenFtpd, Daemon::G6, Daemon::IoFtpd};
    return order;
}

bool HasUserPages(Daemon daemon)
{
    return daemon == Daemon::GlFtpd || daemon == Daemon::RaidenFtpd || daemon == Daemon::IoFtpd;
}

} // namespace sitekeep
