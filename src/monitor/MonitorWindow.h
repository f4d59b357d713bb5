#pragma once

#include "monitor/MonitorSettingsFile.h"
#include "store/SiteStore.h"
#include "watch/ReportQueue.h"
#include "watch/SiteReport.h"
#include "watch/SiteWatcher.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OnlineTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSocketNotifier;
class QSystemTrayIcon;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TableSortProxy;

// The online monitor's window: everyone online on the watched sites in one sortable, filterable list,
// a state line per site, and a log of who came, went and started a transfer. Each site is watched by
// a SiteWatcher on its own thread; their reports arrive through a queue whose descriptor wakes the
// window, so the window never waits on a site.
class MonitorWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxSites = 32;
    static constexpr int kMaxEvents = 500;

    // configDirectory ends with "/". siteNames (the command line's --site): the sites to watch for
    // this run, by name or "#id"; empty: the sites remembered in the configuration directory.
    MonitorWindow(std::string configDirectory, std::vector<std::string> siteNames, QWidget* parent = nullptr);
    ~MonitorWindow() override;

    // Users in the list (the operator's own sessions only with "showown").
    int UsersOnline() const;
    QString TrayToolTip() const;
    // The site names of the watched sites, in the order of their state lines.
    QStringList WatchedNames() const;
    // Opens the choice of watched sites; what is chosen is remembered and watched at once.
    void ChooseSites();
    // Takes what the watchers reported (the queue's descriptor calls it on its own).
    void ProcessReports();
    MonitorSettingsFile& Settings() { return m_settings; }
    // The desktop notifications raised so far (they are shown only where a system tray exists).
    const QStringList& Notifications() const { return m_notifications; }

private:
    struct Watched
    {
        SiteEntry site;
        QString name;
        sitekeep::WatchState state = sitekeep::WatchState::Connecting;
        QString message;
        int retrySeconds = 0;
        QDateTime lastUpdate;
        std::vector<sitekeep::OnlineSession> sessions;
        QTreeWidgetItem* item = nullptr;
        std::unique_ptr<sitekeep::SiteWatcher> watcher;
    };

    void BuildLayout();
    // Stops every watcher and watches sites instead. A site without an id (not stored) only shows
    // its line with the message.
    void WatchSites(const std::vector<std::pair<SiteEntry, QString>>& sites);
    std::vector<std::pair<SiteEntry, QString>> SitesByName(const std::vector<std::string>& names) const;
    std::vector<std::pair<SiteEntry, QString>> RememberedSites() const;
    void Take(const sitekeep::SiteReport& report);
    void ShowRows(int watchId, const Watched& watched);
    void Announce(const Watched& watched, const std::vector<sitekeep::OnlineEvent>& events);
    bool Visible(const Watched& watched, const std::string& user) const;
    void UpdateSiteLine(const Watched& watched);
    void UpdateSummary();
    void ApplySettings();

    std::string m_configDirectory;
    MonitorSettingsFile m_settings;
    SiteStore m_store;
    sitekeep::ReportQueue m_queue; // before the watchers, which push into it until they end
    std::map<int, Watched> m_sites;
    int m_nextWatchId = 1;
    QStringList m_notifications;

    QSocketNotifier* m_notifier = nullptr;
    OnlineTableModel* m_model = nullptr;
    TableSortProxy* m_proxy = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QTreeView* m_userList = nullptr;
    QTreeWidget* m_siteList = nullptr;
    QTreeWidget* m_eventList = nullptr;
    QPushButton* m_sitesButton = nullptr;
    QCheckBox* m_notifyCheckBox = nullptr;
    QLabel* m_hintLabel = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
};
