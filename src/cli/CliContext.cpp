/*
 * Holds what the commands of one run share: the configuration directory option, the settings, the
 * site store, the certificate trust, the per-wait timeout, the --max-time deadline and the three
 * streams. The constructor installs a password source that turns stored sites into passwords, and
 * the destructor removes it. Open has to run before FindSite or Prepare, because it creates the
 * store and the trust objects they use. Every keyring use goes through NeedEventLoop first, and
 * the Failed helpers turn a connection's state into the exit status with a line on the error
 * stream.
 */
#include "cli/CliContext.h"

#include "cli/CliArgs.h"
#include "cli/CliOutput.h"
#include "cli/TerminalEcho.h"
#include "commands/SitePasswords.h"
#include "net/FtpConnection.h"
#include "secrets/KeyringPlace.h"
#include "secrets/PasswordMove.h"
#include "secrets/PasswordResolver.h"
#include "store/ConfigPaths.h"
#include "tls/CertificateTrust.h"

#include <QCoreApplication>
#include <charconv>
#include <clocale>
#include <iostream>
#include <unistd.h>

CliContext::CliContext(std::string configDirOption, std::istream& in, std::ostream& out, std::ostream& err)
    : m_configDirOption(std::move(configDirOption)), m_in(in), m_out(out), m_err(err)
{
    // Several sites at once: each password is had here, on the main thread, before the workers start.
    sitekeep::SetSitePasswordSource([this](const SiteEntry& site) {
        // A site with no keyring place gives its stored password and an empty message.
        if (site.keyring.empty())
            return sitekeep::PasswordAnswer{site.passw, {}};
        NeedEventLoop();
        // m_timeout is read when the lambda runs, so a --timeout read after construction still
        // bounds this wait.
        const sitekeep::secrets::PasswordResolver resolver{sitekeep::secrets::Keyring(m_timeout)};
        sitekeep::secrets::ResolvedPassword resolved = resolver.Resolve(site);
        return sitekeep::PasswordAnswer{std::move(resolved.password), std::move(resolved.message)};
    });
}

CliContext::~CliContext()
{
    // The source captures this, so it is cleared before the context goes away.
    sitekeep::SetSitePasswordSource({});
}

void CliContext::Open()
{
    std::optional<std::string> dir = sitekeep::ConfigDirectory(m_configDirOption);
    if (!dir)
        throw UsageError("cannot use the configuration directory " +
                         (m_configDirOption.empty() ? std::string("(no home directory)") : m_configDirOption));
    // The directory is refused while old-format files are in it.
    if (CheckOldFiles(*dir))
        throw UsageError("old files found in " + *dir + ": they need to be converted before use");
    m_settings.programDirectory = *dir;
    // programDirectory has to be set first, because LoadSettings reads from it.
    m_settings.LoadSettings();
    // The command line never records: the recorder belongs to the desktop program.
    m_settings.recording = 0;
    // The store needs the password key that LoadSettings has just read.
    m_store = std::make_unique<SiteStore>(*dir, m_settings.passwordkey);
    m_trust = std::make_unique<sitekeep::tls::CertificateTrust>(*dir);
}

SiteEntry CliContext::FindSite(const std::string& nameOrId) const
{
    // "#" followed by a whole number is an id. A lone "#" is looked up as a name, and "#12x" fails
    // the full-parse check and is a usage error.
    if (nameOrId.size() > 1 && nameOrId[0] == '#') {
        int32_t id = -1;
        const char* first = nameOrId.data() + 1;
        const char* last = nameOrId.data() + nameOrId.size();
        auto [end, ec] = std::from_chars(first, last, id);
        if (ec == std::errc() && end == last) {
            SiteEntry site = m_store->GetSiteById(id);
            if (site.id >= 0)
                return site;
        }
        throw UsageError("no stored site with id " + nameOrId.substr(1));
    }
    std::optional<SiteEntry> found;
    // All sites are scanned so that two with the same name are refused instead of the first one
    // being used.
    for (int i = 0; i < m_store->GetSiteCount(); ++i) {
        SiteEntry site = m_store->GetSiteByIndex(i);
        if (site.name != nameOrId)
            continue;
        if (found)
            throw UsageError("more than one site is named '" + nameOrId + "'; use #ID");
        found = site;
    }
    if (!found)
        throw UsageError("no stored site named '" + nameOrId + "'");
    return *found;
}

void CliContext::NeedEventLoop()
{
    // Nothing is created if this context already made an application object or one already exists.
    if (m_app || QCoreApplication::instance())
        return;
    static char name[] = "sitekeep-cli";
    // A QCoreApplication keeps using the argc and argv it was given, so the name is static and the
    // count and array are members that outlive m_app.
    m_appArgv[0] = name;
    // The application object sets the C library's locale from the environment; the CLI's output keeps
    // the one it had.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    m_app = std::make_unique<QCoreApplication>(m_appArgc, m_appArgv);
    // Puts back the C library locale saved above.
    std::setlocale(LC_ALL, locale.c_str());
}

SiteEntry CliContext::WithPassword(const SiteEntry& site)
{
    if (site.keyring.empty())
        return site;
    // Unlike the password source, a failed resolve here ends the command with exit status 2 and
    // the resolver's message.
    NeedEventLoop();
    std::string message;
    // --timeout bounds this wait too, the keyring's unlock prompt included.
    const sitekeep::secrets::PasswordResolver resolver{sitekeep::secrets::Keyring(m_timeout)};
    std::optional<SiteEntry> withPassword = resolver.WithPassword(site, message);
    if (!withPassword)
        throw CommandFailed(kExitConnect, message);
    return *withPassword;
}

std::string CliContext::StoreInKeyring(const SiteEntry& site, const std::string& password)
{
    NeedEventLoop();
    const auto place = sitekeep::secrets::KeyringPlace::ForSite(site);
    // This Keyring is built without m_timeout, unlike the one used for reading. A failed write
    // ends the command with exit status 2 and tells how to get round the refusal.
    const sitekeep::secrets::KeyringResult written = sitekeep::secrets::Keyring().Write(place, password);
    if (!written.Ok())
        throw CommandFailed(kExitConnect, "the password of site \"" + site.name +
                                              "\" was not stored: the settings keep site passwords in the desktop "
                                              "keyring, and " +
                                              sitekeep::secrets::DescribeKeyringStatus(written) +
                                              "; add the site from your desktop session, or turn off \"Keep site "
                                              "passwords in the desktop keyring\"");
    return place.Text();
}

void CliContext::ForgetKeyringEntry(const SiteEntry& site)
{
    if (site.keyring.empty())
        return;
    NeedEventLoop();
    sitekeep::secrets::PasswordMove(*m_store, sitekeep::secrets::Keyring()).ForgetRemoved(site);
}

// The grammar is taken by value, so only the copy returned gains --timeout and --max-time as
// valued options.
CliArgs::Grammar CliContext::ServerGrammar(CliArgs::Grammar grammar)
{
    grammar.valued.push_back("--timeout");
    grammar.valued.push_back("--max-time");
    return grammar;
}

void CliContext::ReadServerOptions(const CliArgs& parsed)
{
    if (std::optional<std::string> timeout = parsed.Value("--timeout"))
        m_timeout = std::chrono::seconds(ParseNumber(*timeout, 1, 86400, "--timeout"));
    if (std::optional<std::string> maxTime = parsed.Value("--max-time")) {
        m_maxTime = std::chrono::seconds(ParseNumber(*maxTime, 1, 31536000, "--max-time"));
        // The deadline is counted from the moment the options are read, not from program start.
        m_deadline = std::chrono::steady_clock::now() + *m_maxTime;
    }
}

void CliContext::Prepare(FtpConnection& connection)
{
    // The other overload lets a caller pass a different trust object, or nullptr.
    Prepare(connection, m_trust.get());
}

void CliContext::Prepare(FtpConnection& connection, sitekeep::tls::CertificateTrust* trust)
{
    connection.SetTimeouts(m_timeout, m_timeout);
    connection.SetDeadline(m_deadline);
    connection.SetOwner(&m_settings);
    connection.SetCertificateTrust(trust);
}

bool CliContext::OutOfTime() const
{
    // Without --max-time the command never runs out of time, and m_deadline is not consulted.
    return m_maxTime && std::chrono::steady_clock::now() >= m_deadline;
}

std::string CliContext::OutOfTimeLine(const std::string& what) const
{
    return "sitekeep-cli: " + what + ": out of time: the command took longer than --max-time " +
           std::to_string(m_maxTime ? m_maxTime->count() : 0) + " s\n";
}

int CliContext::Failed(const FtpConnection& connection, const std::string& what)
{
    return Failed(connection, what, m_err);
}

int CliContext::Failed(const FtpConnection& connection, const std::string& what, std::ostream& err) const
{
    // Running out of time is reported as exit status 2, whatever the connection's status says.
    if (OutOfTime()) {
        err << OutOfTimeLine(what);
        return kExitConnect;
    }
    err << "sitekeep-cli: " << CliOutput::TerminalText(what) << ": " << CliOutput::TerminalText(connection.m_status)
        << "\n";
    // A connection that is not up, a network-error status or a failed data connection gives 2; any
    // other failure, such as a refused reply, gives 1.
    const bool network = !connection.m_connected || connection.m_status == FtpConnection::kNetworkError ||
                         connection.m_dataConnectionFailed;
    return network ? kExitConnect : kExitReply;
}

int CliContext::LogOnFailed(const SiteEntry& site, const FtpConnection& connection)
{
    return LogOnFailed(site, connection, m_err, m_trust.get());
}

int CliContext::LogOnFailed(const SiteEntry& site, const FtpConnection& connection, std::ostream& err,
                            const sitekeep::tls::CertificateTrust* trust) const
{
    // The status from Failed is ignored: a failed logon always gives 2, and the trust hint is
    // added only when the trust object refused the last certificate.
    Failed(connection, "cannot log on to " + site.name, err);
    if (trust && trust->LastRefused())
        err << "sitekeep-cli: to look at the certificate and trust it: sitekeep-cli trust "
            << CliOutput::TerminalText(site.name) << "\n";
    return kExitConnect;
}

bool CliContext::InputIsTerminal() const
{
    // Only the real std::cin on a terminal counts, so a stream given in its place never gets a
    // prompt.
    return &m_in == &std::cin && ::isatty(STDIN_FILENO);
}

std::optional<std::string> CliContext::ReadSecretLine(const std::string& prompt)
{
    // The descriptor is -1 unless input is a terminal. The prompt goes to the error stream, and
    // only when echo.Off() is true, so it never mixes with standard output.
    const TerminalEcho echo(InputIsTerminal() ? STDIN_FILENO : -1);
    if (echo.Off())
        m_err << prompt << std::flush;
    std::string line;
    // End of input gives nullopt, which is different from an empty line.
    if (!std::getline(m_in, line))
        return std::nullopt;
    // A trailing CR is dropped, so CR LF input gives the same secret as LF input.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<std::string> CliContext::ReadSecretLines(const std::string& prompt)
{
    const TerminalEcho echo(InputIsTerminal() ? STDIN_FILENO : -1);
    if (echo.Off())
        m_err << prompt << std::flush;
    std::vector<std::string> lines;
    // Reads to the end of input and keeps empty lines, each with any trailing CR removed.
    for (std::string line; std::getline(m_in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

void CliContext::WarnSecretInArguments(const std::string& safeForm)
{
    // safeForm is the caller's text for the standard-input form, such as "password=-".
    m_err << "sitekeep-cli: warning: a password on the command line can be read by every local user; " << safeForm
          << " reads it from standard input\n";
}
