#pragma once

#include "net/FtpConnection.h"

#include <string>

class ReplyPane;
struct SiteEntry;

// The command recorder's own connection: logs on to one stored site after another and plays SITE
// commands there, leaving the main control connection alone. Same protocol as FtpControl, one output
// pane, and every echoed reply line carries the site's name: 'alpha: 200 OK'.
class FtpBatchControl : public FtpConnection
{
public:
    FtpBatchControl();
    ~FtpBatchControl() override; // closes the channel without QUIT

    void SetPane(ReplyPane* pane) { m_pane = pane; }

    // Logs on; the replies to USER/PASS/ACCT are shown only when the owner's "recorderWelcome" is 1.
    // No CWD, no daemon code.
    bool Connect(SiteEntry site);
    // "SITE " normalisation, refusals and debug override as in FtpControl; nothing is recorded.
    bool SendSiteCommand(std::string command, bool showInConsole, bool showInBrowser);

    // A command as it is (the anti-idle command), with the same refusals; nothing is recorded.
    bool SendCommand(const std::string& command, bool showInConsole);

    const std::string& SitePrefix() const { return m_sitePrefix; }

protected:
    void Echo(const std::string& line, PaneRole role, bool showInConsole, bool showInBrowser) override;

private:
    // Disconnect: QUIT; its reply is read and shown only when the owner's "recorderQuit" is 1.
    void DisconnectNow() override;

    ReplyPane* m_pane = nullptr;
    std::string m_sitePrefix;
};
