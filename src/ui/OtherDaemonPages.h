#pragma once

#include <QObject>
#include <memory>

struct AppSettings;
class ConnectionManager;
class FtpControl;
class PageTabs;
class WaitObserver;
namespace sitekeep {
class FtpSiteChannel;
class IOUserData;
class RaidenUserData;
} // namespace sitekeep

// The page sets of RaidenFTPD ("User functions", "Site functions"), ioFTPD ("User functions") and G6
// ("Site functions", the SITE WHO page), the data they share, and how the connection manager fetches
// their lists after logon: every list of the daemon, whatever the flags ask for.
class OtherDaemonPages : public QObject
{
    Q_OBJECT
public:
    OtherDaemonPages(FtpControl& ftp, AppSettings& settings, PageTabs& tabs, ConnectionManager& connections,
                     WaitObserver* waitObserver, QObject* parent = nullptr);
    ~OtherDaemonPages() override;

private:
    std::unique_ptr<sitekeep::FtpSiteChannel> m_channel;
    std::unique_ptr<sitekeep::RaidenUserData> m_raiden;
    std::unique_ptr<sitekeep::IOUserData> m_io;
};
