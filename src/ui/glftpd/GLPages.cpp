/*
 * Builds the glFTPD page set on one FTP connection. The constructor stacks the shared objects
 * (channel, then user and group data on it, then the runner on all three) and packs references to
 * them into the GLPageData that each page copies. The pages are made lazily by BuildPages, which
 * the tab strip's builder or any page accessor can trigger, so console hooks and the group-reload
 * callback create them if they are still missing. RefreshLists is the fetch the connection manager
 * calls after logon. Forget empties the data on disconnect, and empties the pages only when they
 * exist.
 */
#include "ui/glftpd/GLPages.h"

#include "daemons/FtpSiteChannel.h"
#include "daemons/glftpd/GLCommandRunner.h"
#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLUserData.h"
#include "store/AppSettings.h"
#include "ui/ConnectionManager.h"
#include "ui/PageTabs.h"
#include "ui/glftpd/GLExtUserListDialog.h"
#include "ui/glftpd/GLGroupPage.h"
#include "ui/glftpd/GLMiscUserPage.h"
#include "ui/glftpd/GLSitePage.h"
#include "ui/glftpd/GLUserPage.h"
#include "ui/glftpd/UserTableModel.h"

using sitekeep::Daemon;

// The initializers depend on the header's declaration order: m_channel must exist before the user
// and group data that take it, and those before the runner.
GLPages::GLPages(FtpControl& ftp, AppSettings& settings, PageTabs& tabs, ConnectionManager& connections,
                 CommandConsole::Hooks& consoleHooks, WaitObserver* waitObserver, QObject* parent)
    : QObject(parent), m_channel(std::make_unique<sitekeep::FtpSiteChannel>(ftp)),
      m_users(std::make_unique<sitekeep::GLUserData>(*m_channel, settings)),
      m_groups(std::make_unique<sitekeep::GLGroupData>(*m_channel, settings)),
      m_runner(std::make_unique<sitekeep::GLCommandRunner>(*m_channel, *m_users, *m_groups)),
      m_userModel(new UserTableModel(*m_users, this)), m_settings(settings), m_tabs(tabs), m_connections(connections)
{
    // Built in the body because the reload callback captures this. The callback re-reads groups
    // and credits but not users. It then refills only the group side of the group page, and
    // RefreshLists' success flag is dropped.
    m_data = std::make_unique<GLPageData>(
        GLPageData{*m_channel, *m_users, *m_groups, *m_runner, *m_userModel, waitObserver, [this] {
                       RefreshLists(false, true, true);
                       GroupPage()->FillPage(false, true);
                   }});
    // The tab strip calls this builder when it first needs the glFTPD tabs; a second call returns
    // at once through m_built.
    tabs.AddPageBuilder(Daemon::GlFtpd, [this] { BuildPages(); });

    // The connection manager learns from the returned flag whether every requested list was read.
    connections.SetListRefresher(
        Daemon::GlFtpd, [this](bool users, bool groups, bool credits) { return RefreshLists(users, groups, credits); });
    connect(&connections, &ConnectionManager::disconnected, this, &GLPages::Forget);
    // Each hook goes through an accessor that builds the pages first, so the console can ask for a
    // selection before any tab was shown.
    consoleHooks.selectedUser = [this] { return UserPage()->SelectedUser(); };
    consoleHooks.selectedMiscUser = [this] { return MiscUserPage()->SelectedUser(); };
    consoleHooks.selectedGroup = [this] { return GroupPage()->SelectedGroup(); };
}

GLPages::~GLPages() = default;

void GLPages::BuildPages()
{
    // m_built is set before any page is made, so a call that reaches BuildPages again during
    // construction returns at once instead of making a second set.
    if (m_built)
        return;
    m_built = true;
    m_userPage = new GLUserPage(*m_data, m_settings);
    m_miscUserPage = new GLMiscUserPage(*m_data, m_settings);
    m_groupPage = new GLGroupPage(*m_data, m_settings);
    m_sitePage = new GLSitePage(*m_data, m_settings);
    // The dialog is given the site connected at build time.
    m_extUserList = new GLExtUserListDialog(*m_data, m_settings, m_connections.ConnectedSite());

    // The tabs in their order, before the command recorder (the last tab of every daemon).
    m_tabs.AddPage(Daemon::GlFtpd, QStringLiteral("User functions"), m_userPage);
    m_tabs.AddPage(Daemon::GlFtpd, QStringLiteral("Misc User functions"), m_miscUserPage);
    m_tabs.AddPage(Daemon::GlFtpd, QStringLiteral("Group functions"), m_groupPage);
    m_tabs.AddPage(Daemon::GlFtpd, QStringLiteral("Site functions"), m_sitePage);
    m_tabs.AddPage(Daemon::GlFtpd, QStringLiteral("Extended Userlist"), m_extUserList);
    // Spends the tab strip's builder, which has nothing left to do.
    m_tabs.BuildPages(Daemon::GlFtpd);
}

// Each step is written as fetch() && fetched, so the fetch runs even after an earlier one failed.
// For example, users failing makes fetched false, yet LoadGroups still runs.
bool GLPages::RefreshLists(bool users, bool groups, bool credits)
{
    bool fetched = true;
    if (users) {
        fetched = m_users->LoadUserTables() && fetched;
        // The model is reloaded even when the load failed, so the list shows whatever the user
        // data now holds.
        m_userModel->Reload();
    }
    if (groups)
        fetched = m_groups->LoadGroups() && fetched;
    if (credits)
        fetched = SitePage()->UpdateCredits() && fetched;
    return fetched;
}

void GLPages::Forget()
{
    // The data and model are emptied even when no page was built, so pages built later start from
    // an empty list.
    m_users->ClearUserTables();
    m_groups->Clear();
    m_userModel->Reload();
    if (!m_built)
        return;
    m_userPage->Forget();
    m_miscUserPage->Forget();
    m_groupPage->Forget();
    m_sitePage->Forget();
    m_extUserList->Forget();
}
