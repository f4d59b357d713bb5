/*
 * Registers the RaidenFTPD, ioFTPD and G6 pages with the page tabs and their list loading with the
 * connection manager. One site channel over the control connection feeds both the Raiden and the
 * io user data, and each page set works on its type's data; m_channel is declared first, so it
 * exists before the two objects built on it. Pages are added as builders that PageTabs runs at
 * most once, refreshers load the lists after logon, and a disconnect clears the shown accounts.
 */
#include "ui/OtherDaemonPages.h"

#include "daemons/FtpSiteChannel.h"
#include "daemons/ioftpd/IOUserData.h"
#include "daemons/raidenftpd/RaidenLists.h"
#include "daemons/raidenftpd/RaidenUserData.h"
#include "store/AppSettings.h"
#include "ui/ConnectionManager.h"
#include "ui/PageTabs.h"
#include "ui/g6/SiteWhoPage.h"
#include "ui/ioftpd/IOUsersDialog.h"
#include "ui/raidenftpd/RaidenSitePage.h"
#include "ui/raidenftpd/RaidenUserPage.h"

using sitekeep::Daemon;

OtherDaemonPages::OtherDaemonPages(FtpControl& ftp, AppSettings& settings, PageTabs& tabs,
                                   ConnectionManager& connections, WaitObserver* waitObserver, QObject* parent)
    : QObject(parent), m_channel(std::make_unique<sitekeep::FtpSiteChannel>(ftp)),
      m_raiden(std::make_unique<sitekeep::RaidenUserData>(*m_channel)),
      m_io(std::make_unique<sitekeep::IOUserData>(*m_channel))
{
    // Each type's pages are built when a site of that type first shows them.
    const QString userFunctions = QStringLiteral("User functions");
    const QString siteFunctions = QStringLiteral("Site functions");
    // tabs and settings are captured by reference, so both must still exist whenever PageTabs runs
    // a builder.
    tabs.AddPageBuilder(Daemon::RaidenFtpd, [this, &tabs, &settings, waitObserver, userFunctions, siteFunctions] {
        tabs.AddPage(Daemon::RaidenFtpd, userFunctions, new RaidenUserPage(*m_raiden, settings));
        auto* sitePage = new RaidenSitePage(*m_raiden, settings);
        sitePage->SetWaitObserver(waitObserver);
        tabs.AddPage(Daemon::RaidenFtpd, siteFunctions, sitePage);
    });
    tabs.AddPageBuilder(Daemon::IoFtpd, [this, &tabs, &settings, userFunctions] {
        tabs.AddPage(Daemon::IoFtpd, userFunctions, new IOUsersDialog(*m_io, settings));
    });
    tabs.AddPageBuilder(Daemon::G6, [this, &tabs, siteFunctions] {
        tabs.AddPage(Daemon::G6, siteFunctions, new SiteWhoPage(*m_channel));
    });

    // The three flags are ignored: every call reloads the users and the IP list.
    connections.SetListRefresher(Daemon::RaidenFtpd, [this, &settings](bool, bool, bool) {
        // The group list holds the setting's fixed names too; read here, the pages may not exist yet.
        m_raiden->SetFixedGroups(sitekeep::FixedGroupNames(settings.rdFixedGroups));
        const bool users = m_raiden->LoadUsers();
        // The users are loaded first into their own variable, so the IP list is still loaded when
        // the users fail; the result is true only when both loads succeed.
        return m_raiden->LoadIPs() && users;
    });
    connections.SetListRefresher(Daemon::IoFtpd, [this](bool, bool, bool) { return m_io->LoadUsers(); });
    // A later site of the same type starts with no account shown.
    connect(&connections, &ConnectionManager::disconnected, this, [this] {
        m_raiden->ClearRecord();
        m_io->ClearRecord();
    });
}

// Defined here, where the three owned types are complete, as unique_ptr needs for their deletion.
OtherDaemonPages::~OtherDaemonPages() = default;
