#pragma once

#include "store/AppSettings.h"
#include "store/SiteStore.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class FtpConnection;

// What every command shares: the configuration directory with its settings and site store, the
// streams, and the timeout given on the command line.
class CliContext
{
public:
    CliContext(std::string configDirOption, std::istream& in, std::ostream& out, std::ostream& err);

    // Loads the settings and opens the site store; throws UsageError when the directory is unusable.
    void Open();

    AppSettings& Settings() { return m_settings; }
    SiteStore& Store() { return *m_store; }
    std::istream& In() { return m_in; }
    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }

    // A stored site by name, or by "#" and its id. Throws UsageError when there is none or the name
    // is ambiguous.
    SiteEntry FindSite(const std::string& nameOrId) const;

    // Applies "--timeout S" (seconds, default 60) to a connection and the settings to it.
    void Prepare(FtpConnection& connection, const std::optional<std::string>& timeout);

private:
    std::string m_configDirOption;
    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    AppSettings m_settings;
    std::unique_ptr<SiteStore> m_store;
};
