/*
 * Runs the trust command. It connects once to one explicit-TLS site with a prompt installed that
 * asks on the terminal whether to trust an unknown or changed certificate. It then reports the
 * outcome from the prompt's flag and ctx.Trust's state after Connect. The prompt must be set
 * before Connect, since Connect is what can call it.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliContext.h"
#include "cli/CliOutput.h"
#include "cli/StreamPane.h"
#include "net/FtpControl.h"
#include "tls/CertificateTrust.h"

#include <istream>
#include <ostream>

using sitekeep::tls::TrustAnswer;
using sitekeep::tls::TrustQuestion;

int CmdTrust(CliContext& ctx, const std::vector<std::string>& args)
{
    CliArgs parsed(args, CliContext::ServerGrammar({{}, {}, {}}));
    ctx.ReadServerOptions(parsed);
    if (parsed.Positional().size() != 1)
        throw UsageError(parsed.Positional().empty() ? "missing SITE" : "trust takes one SITE");
    ctx.Open();
    SiteEntry site = ctx.FindSite(parsed.Positional().front());
    // Only explicit TLS sites have a certificate to check, and others are refused before
    // WithPassword is called.
    if (site.security != sitekeep::Security::ExplicitTls)
        throw UsageError("site '" + site.name + "' does not use TLS");
    site = ctx.WithPassword(site);

    bool asked = false;
    ctx.Trust().SetPrompt([&](const TrustQuestion& question) {
        asked = true;
        ctx.Out() << (question.previousFingerprint.empty()
                          ? "The server's certificate is not known:\n"
                          : "WARNING: the server's certificate has changed since it was trusted:\n")
                  << CliOutput::TerminalText(sitekeep::tls::DescribeQuestion(question))
                  << "Trust this certificate always? Type yes to trust it: " << std::flush;
        std::string answer;
        std::getline(ctx.In(), answer);
        // A trailing CR is dropped so a CR LF answer still matches; anything but exactly "yes"
        // cancels.
        if (!answer.empty() && answer.back() == '\r')
            answer.pop_back();
        return answer == "yes" ? TrustAnswer::Always : TrustAnswer::Cancel;
    });

    FtpControl ftp;
    StreamPane pane(ctx.Out(), ctx.Err());
    ftp.SetConsolePane(&pane);
    ctx.Prepare(ftp);
    const bool connected = ftp.Connect(site);
    // With no prompt shown, no refusal and a secure connection, the certificate was already in the
    // trust store.
    if (asked && !ctx.Trust().LastRefused())
        ctx.Out() << "Trusted.\n";
    else if (!asked && !ctx.Trust().LastRefused() && ftp.IsSecure())
        ctx.Out() << "The certificate of " << CliOutput::TerminalText(site.name) << " is trusted already.\n";
    // A failed connect still prints the lines above before the log-on failure is reported.
    if (!connected)
        return ctx.LogOnFailed(site, ftp);
    ftp.Disconnect();
    return kExitOk;
}
