#pragma once

#include "ui/console/CommandConsole.h"
#include "ui/glftpd/GLPageData.h"

#include <QObject>
#include <memory>

struct AppSettings;
class ConnectionManager;
class FtpControl;
class GLGroupPage;
class GLMiscUserPage;
class GLExtUserListDialog;
class GLSitePage;
class GLUserPage;
class PageTabs;
class UserTableModel;
class WaitObserver;
namespace sitekeep {
class FtpSiteChannel;
class GLCommandRunner;
class GLGroupData;
class GLUserData;
} // namespace sitekeep

// The glFTPD page set: the data the pages share (users, groups, the command runner, the user list
// model), the pages in their tab order, how the connection manager fetches the lists after logon, the
// console's selected user, and the pages emptied when the site goes. The pages themselves are built
// when a glFTPD site first needs them (or a caller asks for one), not at start-up.
class GLPages : public QObject
{
    Q_OBJECT
public:
    GLPages(FtpControl& ftp, AppSettings& settings, PageTabs& tabs, ConnectionManager& connections,
            CommandConsole::Hooks& consoleHooks, WaitObserver* waitObserver, QObject* parent = nullptr);
    ~GLPages() override;

    const GLPageData& Data() const { return *m_data; }
    GLUserPage* UserPage() { return BuildPages(), m_userPage; }
    GLMiscUserPage* MiscUserPage() { return BuildPages(), m_miscUserPage; }
    GLGroupPage* GroupPage() { return BuildPages(), m_groupPage; }
    GLSitePage* SitePage() { return BuildPages(), m_sitePage; }
    GLExtUserListDialog* ExtUserList() { return BuildPages(), m_extUserList; }

private:
    void BuildPages();
    // What the connection manager fetches; true when every fetch made succeeded.
    bool RefreshLists(bool users, bool groups, bool credits);
    void Forget();

    std::unique_ptr<sitekeep::FtpSiteChannel> m_channel;
    std::unique_ptr<sitekeep::GLUserData> m_users;
    std::unique_ptr<sitekeep::GLGroupData> m_groups;
    std::unique_ptr<sitekeep::GLCommandRunner> m_runner;
    UserTableModel* m_userModel;
    std::unique_ptr<GLPageData> m_data;
    AppSettings& m_settings;
    PageTabs& m_tabs;
    ConnectionManager& m_connections;
    bool m_built = false;
    GLUserPage* m_userPage = nullptr;
    GLMiscUserPage* m_miscUserPage = nullptr;
    GLGroupPage* m_groupPage = nullptr;
    GLSitePage* m_sitePage = nullptr;
    GLExtUserListDialog* m_extUserList = nullptr;
};
