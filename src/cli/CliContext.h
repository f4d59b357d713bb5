#pragma once

#include "cli/CliArgs.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FtpConnection;
class QCoreApplication;

namespace sitekeep::tls {
class CertificateTrust;
} // namespace sitekeep::tls

// What every command shares: the configuration directory with its settings and site store, the
// streams, and for commands that talk to a server their time limits and how a failure is told.
class CliContext
{
public:
    CliContext(std::string configDirOption, std::istream& in, std::ostream& out, std::ostream& err);
    ~CliContext();

    // Loads the settings and opens the site store; throws UsageError when the directory is unusable.
    void Open();

    AppSettings& Settings() { return m_settings; }
    SiteStore& Store() { return *m_store; }
    // The trust decisions of protected connections. Without a prompt (every command but trust) an
    // unknown or changed certificate is refused.
    sitekeep::tls::CertificateTrust& Trust() { return *m_trust; }
    std::istream& In() { return m_in; }
    std::ostream& Out() { return m_out; }
    std::ostream& Err() { return m_err; }

    // A stored site by name, or by "#" and its id. Throws UsageError when there is none or the name
    // is ambiguous.
    SiteEntry FindSite(const std::string& nameOrId) const;
    // The site with its password, from the site file or the desktop keyring. Throws CommandFailed
    // (kExitConnect) with a line naming the site and what to do when the keyring cannot give it: an
    // empty password never goes to the server instead.
    SiteEntry WithPassword(const SiteEntry& site);
    // The keyring entry for a new site's password when the setting keeps passwords there: writes it and
    // gives the site file's "keyring" value. Throws CommandFailed when the keyring refused.
    std::string StoreInKeyring(const SiteEntry& site, const std::string& password);
    // After the site was removed (or never written): drops its keyring entry unless another site names it.
    void ForgetKeyringEntry(const SiteEntry& site);

    // A command's grammar with the options of every command that talks to a server: --timeout S and
    // --max-time S.
    static CliArgs::Grammar ServerGrammar(CliArgs::Grammar grammar);
    // Reads those two options (a bad value is a usage error) and starts the command's clock:
    // --timeout bounds each wait (default 60 s), --max-time the whole command (default none).
    void ReadServerOptions(const CliArgs& parsed);
    // Applies the time limits, the settings and the certificate trust to a connection.
    void Prepare(FtpConnection& connection);
    // The same with another trust: a connection on a worker of its own has a trust of its own.
    void Prepare(FtpConnection& connection, sitekeep::tls::CertificateTrust* trust);
    // True once the time that --max-time gives the command has run out.
    bool OutOfTime() const;
    // "sitekeep-cli: what: out of time: the command took longer than --max-time N s" and a line feed.
    std::string OutOfTimeLine(const std::string& what) const;

    // Says on standard error what failed and why ("sitekeep-cli: what: reason") and returns the exit
    // status: kExitConnect when the connection is gone, a data connection failed or the time ran
    // out, kExitReply when the server refused.
    int Failed(const FtpConnection& connection, const std::string& what);
    // The same for a logon that did not succeed, which always ends with kExitConnect; a refused
    // certificate is followed by how to trust it.
    int LogOnFailed(const SiteEntry& site, const FtpConnection& connection);
    // Both said on err instead (the part of one site among several), with trust that site's.
    int Failed(const FtpConnection& connection, const std::string& what, std::ostream& err) const;
    int LogOnFailed(const SiteEntry& site, const FtpConnection& connection, std::ostream& err,
                    const sitekeep::tls::CertificateTrust* trust) const;
    // The time limits for connections that are prepared elsewhere (parallel play).
    std::chrono::seconds Timeout() const { return m_timeout; }
    std::chrono::steady_clock::time_point Deadline() const { return m_deadline; }

    // Secrets come from standard input, never from the command line, which every local user can
    // read (ps). ReadSecretLine reads one line, ReadSecretLines every line to the end, each without its
    // CR LF or LF; on a terminal the prompt goes to standard error and the typing is not echoed.
    // ReadSecretLine gives nothing at the end of the input.
    std::optional<std::string> ReadSecretLine(const std::string& prompt);
    std::vector<std::string> ReadSecretLines(const std::string& prompt);
    // The one-line warning for a password that was given on the command line all the same, naming
    // the form that reads it from standard input.
    void WarnSecretInArguments(const std::string& safeForm);

private:
    bool InputIsTerminal() const;
    // The keyring's calls run an event loop, which needs an application object; made on first use only,
    // so that commands that never touch the keyring run as before.
    void NeedEventLoop();

    std::string m_configDirOption;
    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    AppSettings m_settings;
    std::unique_ptr<SiteStore> m_store;
    std::unique_ptr<sitekeep::tls::CertificateTrust> m_trust;
    int m_appArgc = 1;
    char* m_appArgv[2] = {nullptr, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
    std::chrono::seconds m_timeout{60};
    std::optional<std::chrono::seconds> m_maxTime;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
};
