/*
 * Shows who is online on the watched sites in three lists: a sortable, filterable users table fed
 * through OnlineTableModel, a line per site, and a capped event log. Watchable sites get a
 * SiteWatcher that reports into m_queue; ProcessReports drains that queue when its wake descriptor
 * is readable, or on a timer, and Take folds each report into the site's Watched entry, the table
 * and the events. WatchSites replaces every watcher, giving each site a new watch id so reports
 * from replaced watchers are dropped. When the settings file changes, ApplySettings pushes the new
 * values into the window and the running watchers.
 */
#include "monitor/MonitorWindow.h"

#include "monitor/MonitorIcon.h"
#include "monitor/OnlineTableModel.h"
#include "monitor/SitePassword.h"
#include "monitor/WatchedSitesDialog.h"
#include "store/WatchedSites.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SoundPlayer.h"
#include "toolkit/TableSortProxy.h"
#include "toolkit/WindowTitle.h"
#include "watch/MonitorText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

using sitekeep::OnlineEvent;
using sitekeep::OnlineEventKind;
using sitekeep::SiteReport;
using sitekeep::WatchState;

namespace {

// Column order of the site list; it must match the header labels given to m_siteList in
// BuildLayout.
enum SiteColumn
{
    SiteNameColumn,
    SiteStateColumn,
    SiteUsersColumn,
    SiteUpdateColumn,
    SiteMessageColumn
};

// Text for the State column: Stopped, and any value not listed, reads "not watched", and a retry
// shows its delay, e.g. 30 gives "retrying in 30 s".
QString StateText(WatchState state, int retrySeconds)
{
    switch (state) {
    case WatchState::Connecting:
        return QStringLiteral("connecting");
    case WatchState::Connected:
        return QStringLiteral("connected");
    case WatchState::Retrying:
        return QStringLiteral("retrying in %1 s").arg(retrySeconds);
    case WatchState::Stopped:
        break;
    }
    return QStringLiteral("not watched");
}

// Shared setup of the site and event lists: they hold top-level items only, so no root decoration
// is drawn.
QTreeWidget* List(const char* name, const QStringList& headers, const QString& accessibleName, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setAccessibleName(accessibleName);
    list->setUniformRowHeights(true);
    return list;
}

} // namespace

// m_settings is built from m_configDirectory and m_store from the loaded password key, so this
// relies on the members being declared in that order: initialisers run in declaration order, not
// list order.
MonitorWindow::MonitorWindow(std::string configDirectory, std::vector<std::string> siteNames, QWidget* parent)
    : QWidget(parent), m_configDirectory(std::move(configDirectory)), m_settings(m_configDirectory),
      m_store(m_configDirectory, m_settings.Current().passwordkey)
{
    setObjectName(QStringLiteral("monitorWindow"));
    setWindowIcon(MonitorIcon());
    // The widgets come first because ApplySettings and WatchSites write into the site list, the
    // model and the hint label.
    BuildLayout();
    if (m_queue.WakeDescriptor() >= 0) {
        // The notifier calls ProcessReports whenever the queue's descriptor becomes readable, so
        // reports are picked up without polling.
        m_notifier = new QSocketNotifier(m_queue.WakeDescriptor(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &MonitorWindow::ProcessReports);
    } else {
        // Without an eventfd the queue is looked at four times a second.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &MonitorWindow::ProcessReports);
        poll->start(250);
    }
    connect(&m_settings, &MonitorSettingsFile::Changed, this, &MonitorWindow::ApplySettings);
    // Changed fires only on later reloads, so the settings already loaded are applied once here.
    ApplySettings();
    // Names from the command line replace the remembered list for this run; with none, the
    // remembered list is watched.
    WatchSites(siteNames.empty() ? RememberedSites() : SitesByName(siteNames));
}

MonitorWindow::~MonitorWindow()
{
    // Every watcher is asked first, so they all end together.
    for (auto& [id, watched] : m_sites)
        if (watched.watcher)
            watched.watcher->RequestStop();
    m_sites.clear();
}

void MonitorWindow::BuildLayout()
{
    resize(960, 640);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_filterEdit->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterLabel->setBuddy(m_filterEdit);
    m_sitesButton = new QPushButton(QStringLiteral("&Sites..."), this);
    m_sitesButton->setObjectName(QStringLiteral("sitesButton"));
    connect(m_sitesButton, &QPushButton::clicked, this, &MonitorWindow::ChooseSites);
    m_notifyCheckBox = new QCheckBox(QStringLiteral("Desktop &notifications"), this);
    m_notifyCheckBox->setObjectName(QStringLiteral("notifyCheckBox"));

    m_model = new OnlineTableModel(this);
    // The proxy sorts and filters without changing the model; only the speed column is compared as
    // numbers.
    m_proxy = new TableSortProxy(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->SetNumericColumns({OnlineTableModel::SpeedColumn});
    QList<int> all;
    for (int column = 0; column < OnlineTableModel::ColumnCount; ++column)
        all.append(column);
    // The filter text is matched against every column, so any cell can make a row match.
    m_proxy->SetFilterColumns(all);
    connect(m_filterEdit, &QLineEdit::textChanged, m_proxy, &TableSortProxy::SetFilterText);
    m_userList = new QTreeView(this);
    m_userList->setObjectName(QStringLiteral("userList"));
    m_userList->setAccessibleName(QStringLiteral("Users online"));
    m_userList->setModel(m_proxy);
    m_userList->setRootIsDecorated(false);
    m_userList->setUniformRowHeights(true);
    m_userList->setSortingEnabled(true);
    m_userList->sortByColumn(OnlineTableModel::SiteColumn, Qt::AscendingOrder);
    m_userList->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_userList->setColumnWidth(OnlineTableModel::WhatColumn, 240);

    m_siteList = List("siteList",
                      {QStringLiteral("Site"), QStringLiteral("State"), QStringLiteral("Users"),
                       QStringLiteral("Last update"), QStringLiteral("Message")},
                      QStringLiteral("Sites"), this);
    m_siteList->setColumnWidth(SiteNameColumn, 180);
    m_siteList->setColumnWidth(SiteStateColumn, 120);
    m_siteList->setColumnWidth(SiteUpdateColumn, 140);
    m_eventList = List(
        "eventList", {QStringLiteral("Time"), QStringLiteral("Site"), QStringLiteral("User"), QStringLiteral("Event")},
        QStringLiteral("Events"), this);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setWordWrap(true);

    auto* usersLabel = new QLabel(QStringLiteral("&Users online:"), this);
    usersLabel->setBuddy(m_userList);
    auto* sitesLabel = new QLabel(QStringLiteral("S&ite states:"), this);
    sitesLabel->setBuddy(m_siteList);
    auto* eventsLabel = new QLabel(QStringLiteral("&Events:"), this);
    eventsLabel->setBuddy(m_eventList);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(m_filterEdit, 1);
    top->addWidget(m_notifyCheckBox);
    top->addWidget(m_sitesButton);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Each view is boxed with its buddy label above it, so the splitter moves label and view
    // together; the stretch factors 4:1:2 below give the users table the most room.
    auto framed = [splitter](QLabel* label, QWidget* view) {
        auto* box = new QWidget(splitter);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        layout->addWidget(view);
        splitter->addWidget(box);
    };
    framed(usersLabel, m_userList);
    framed(sitesLabel, m_siteList);
    framed(eventsLabel, m_eventList);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_hintLabel);
    layout->addWidget(splitter, 1);
    // Tab order follows the screen: the top row left to right, then the three lists from top to
    // bottom.
    setTabOrder(m_filterEdit, m_notifyCheckBox);
    setTabOrder(m_notifyCheckBox, m_sitesButton);
    setTabOrder(m_sitesButton, m_userList);
    setTabOrder(m_userList, m_siteList);
    setTabOrder(m_siteList, m_eventList);

    // Without a system tray no icon is made; Announce and UpdateSummary test m_tray before using
    // it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        // Activating the tray icon brings the window back from minimised or hidden and to the
        // front.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this] {
            showNormal();
            raise();
            activateWindow();
        });
        m_tray->show();
    }
}

// Resolves each command-line name to exactly one stored site, keeping the given order. A name that
// matches none or several still yields an entry carrying only the name and a message, so it shows
// as an unwatched line instead of vanishing.
std::vector<std::pair<SiteEntry, QString>> MonitorWindow::SitesByName(const std::vector<std::string>& names) const
{
    std::vector<std::pair<SiteEntry, QString>> sites;
    for (const std::string& name : names) {
        SiteEntry found;
        int matches = 0;
        int32_t id = -1;
        const char* end = name.data() + name.size();
        // "#12" looks up id 12; the whole rest must parse as a number, so "#12x" or a lone "#" is
        // matched as a plain name.
        const bool byId = name.size() > 1 && name[0] == '#' && std::from_chars(name.data() + 1, end, id).ptr == end;
        for (int i = 0; i < m_store.GetSiteCount(); ++i) {
            const SiteEntry site = m_store.GetSiteByIndex(i);
            if (byId ? site.id == id : site.name == name) {
                found = site;
                ++matches;
            }
        }
        // Several sites with the same name are not guessed between; the message points to the #ID
        // form.
        if (matches == 1) {
            sites.emplace_back(found, QString());
            continue;
        }
        SiteEntry missing;
        missing.name = name;
        sites.emplace_back(missing, matches == 0 ? QStringLiteral("no stored site of that name")
                                                 : QStringLiteral("several stored sites have this name: use #ID"));
    }
    return sites;
}

// Reads the ids saved by the Sites dialog. An unreadable list sets the hint and yields nothing,
// and WatchSites then keeps that hint on screen. An id no longer in the store is shown as "#id"
// with a message instead of being dropped.
std::vector<std::pair<SiteEntry, QString>> MonitorWindow::RememberedSites() const
{
    const std::optional<std::vector<int32_t>> ids = sitekeep::WatchedSites(m_configDirectory).Read();
    std::vector<std::pair<SiteEntry, QString>> sites;
    if (!ids) {
        m_hintLabel->setText(QStringLiteral("The list of watched sites (%1) cannot be read.")
                                 .arg(QString::fromStdString(sitekeep::WatchedSites(m_configDirectory).Path())));
        return sites;
    }
    for (const int32_t id : *ids) {
        SiteEntry site = m_store.GetSiteById(id);
        if (site.id < 0) {
            site.name = "#" + std::to_string(id);
            sites.emplace_back(site, QStringLiteral("no longer stored"));
        } else {
            sites.emplace_back(site, QString());
        }
    }
    return sites;
}

// Replaces everything watched: stops the old watchers, clears the site list and table, then makes
// one line per entry. An entry gets a watcher only if it has no problem, the limit is not yet
// reached and a password is found; the others keep a line with the reason.
void MonitorWindow::WatchSites(const std::vector<std::pair<SiteEntry, QString>>& sites)
{
    for (auto& [id, watched] : m_sites)
        if (watched.watcher)
            watched.watcher->RequestStop();
    m_sites.clear();
    m_siteList->clear();
    m_model->Clear();
    // One snapshot of the settings goes to every new watcher; later changes reach them through
    // ApplySettings.
    const sitekeep::WatchSettings settings = m_settings.Watch();
    int started = 0;
    for (const auto& [site, problem] : sites) {
        // Watch ids are never reused, so a late report from a stopped watcher finds no entry in
        // Take.
        const int watchId = m_nextWatchId++;
        Watched& watched = m_sites[watchId];
        watched.site = site;
        watched.name = ByteText::Line(site.name);
        watched.state = WatchState::Stopped;
        watched.message = problem;
        watched.item = new QTreeWidgetItem(m_siteList);
        // Only watchers actually started count toward kMaxSites, so a site without a password uses
        // up no place; good sites past the limit get this message.
        if (problem.isEmpty() && started >= kMaxSites)
            watched.message = QStringLiteral("not watched: at most %1 sites at once").arg(kMaxSites);
        if (watched.message.isEmpty()) {
            // The password is looked up here, on the window's thread; the watcher only uses it.
            std::string why;
            if (const std::optional<std::string> password = ResolveSitePassword(site, why)) {
                SiteEntry logon = site;
                logon.passw = *password;
                watched.state = WatchState::Connecting;
                watched.watcher =
                    std::make_unique<sitekeep::SiteWatcher>(watchId, logon, m_configDirectory, settings, m_queue);
                ++started;
            } else {
                watched.message = why.empty() ? QStringLiteral("no password to log on with \u2014 store it in Sitekeep")
                                              : ByteText::Line(why);
            }
        }
        UpdateSiteLine(watched);
    }
    // An empty list keeps a hint already set, such as RememberedSites' unreadable-list message,
    // and only otherwise shows the default; any site clears it, and an empty hint is hidden.
    if (sites.empty() && m_hintLabel->text().isEmpty())
        m_hintLabel->setText(QStringLiteral("No site is watched. Choose \"Sites...\" to pick stored sites."));
    else if (!sites.empty())
        m_hintLabel->clear();
    m_hintLabel->setVisible(!m_hintLabel->text().isEmpty());
    UpdateSummary();
}

// The store is reloaded so sites added in the main program since the monitor started are offered.
// Only entries with a stored id are preselected, so names that matched nothing are left out.
void MonitorWindow::ChooseSites()
{
    m_store.Reload();
    std::vector<SiteEntry> stored;
    for (int i = 0; i < m_store.GetSiteCount(); ++i)
        stored.push_back(m_store.GetSiteByIndex(i));
    std::vector<int32_t> watched;
    for (const auto& [id, site] : m_sites)
        if (site.site.id >= 0)
            watched.push_back(site.site.id);
    WatchedSitesDialog dialog(stored, watched, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<int32_t> chosen = dialog.Chosen();
    const sitekeep::WatchedSites file(m_configDirectory);
    // A failed write only warns: the chosen sites are still watched for this run.
    if (!file.Write(chosen))
        MessageBox::warning(this, QStringLiteral("Watched Sites"),
                            QStringLiteral("The list of watched sites could not be written to\n%1\n"
                                           "The sites chosen are watched until the monitor ends.")
                                .arg(QString::fromStdString(file.Path())));
    std::vector<std::pair<SiteEntry, QString>> sites;
    for (const int32_t id : chosen)
        sites.emplace_back(m_store.GetSiteById(id), QString());
    WatchSites(sites);
}

// Drains every queued report in one go, then refreshes the title and tray tooltip once instead of
// once per report.
void MonitorWindow::ProcessReports()
{
    for (const SiteReport& report : m_queue.Take())
        Take(report);
    UpdateSummary();
}

void MonitorWindow::Take(const SiteReport& report)
{
    const auto found = m_sites.find(report.watchId);
    if (found == m_sites.end())
        return; // a watcher that was replaced, with its last words
    Watched& watched = found->second;
    watched.state = report.state;
    watched.retrySeconds = report.retrySeconds;
    // A Connecting report keeps the last message, so the reason for a drop stays visible while
    // reconnecting.
    if (report.state != WatchState::Connecting)
        watched.message = ByteText::Line(report.message);
    // Only a report with a new table replaces the sessions, stamps the update time and announces
    // events; a state-only report leaves the previous sessions in place.
    if (report.updated) {
        watched.sessions = report.sessions;
        watched.lastUpdate = QDateTime::currentDateTime();
        Announce(watched, report.events);
    }
    // The list shows only what a connected site's last table says.
    if (report.state == WatchState::Connected)
        ShowRows(report.watchId, watched);
    else if (report.state != WatchState::Connecting)
        m_model->RemoveSite(report.watchId);
    UpdateSiteLine(watched);
}

// A session of the site's own logon user is hidden unless showown is set; the table, the per-site
// user count and the events all go through this one test.
bool MonitorWindow::Visible(const Watched& watched, const std::string& user) const
{
    return m_settings.Current().showown || user != watched.site.user;
}

// Hands the model the whole filtered table for this watch id, replacing that site's earlier rows.
void MonitorWindow::ShowRows(int watchId, const Watched& watched)
{
    std::vector<sitekeep::OnlineSession> shown;
    shown.reserve(watched.sessions.size());
    for (const sitekeep::OnlineSession& session : watched.sessions)
        if (Visible(watched, session.user))
            shown.push_back(session);
    m_model->SetSiteRows(watchId, watched.name, shown);
}

// Puts each visible event at the top of the event list, dropping the oldest beyond kMaxEvents,
// plays at most one sound per kind and, with notifications on, records a note and shows it in the
// tray for five seconds.
void MonitorWindow::Announce(const Watched& watched, const std::vector<OnlineEvent>& events)
{
    const AppSettings& settings = m_settings.Current();
    bool played[4] = {};
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    for (const OnlineEvent& event : events) {
        if (!Visible(watched, event.user))
            continue;
        const QString user = ByteText::Line(event.user);
        QString text = QString::fromUtf8(sitekeep::EventText(event.kind).data(),
                                         static_cast<qsizetype>(sitekeep::EventText(event.kind).size()));
        if (!event.what.empty())
            text += QStringLiteral(": ") + ByteText::Line(event.what);
        auto* item = new QTreeWidgetItem({time, watched.name, user, text});
        m_eventList->insertTopLevelItem(0, item);
        while (m_eventList->topLevelItemCount() > kMaxEvents)
            delete m_eventList->takeTopLevelItem(m_eventList->topLevelItemCount() - 1);
        // One sound of each kind per table, however many users it brought.
        const auto kind = static_cast<size_t>(event.kind);
        // played and sounds are indexed by the event kind's number, so this relies on the kinds
        // being 0 to 3 in the order of soundcon, sounddiss, soundnewup and soundnewdown.
        if (!played[kind]) {
            played[kind] = true;
            const std::string* sounds[] = {&settings.soundcon, &settings.sounddiss, &settings.soundnewup,
                                           &settings.soundnewdown};
            SoundPlayer::playQuietly(QString::fromStdString(*sounds[kind]));
        }
        // The note is kept in m_notifications even when there is no tray to show it.
        if (m_notifyCheckBox->isChecked()) {
            const QString note = QStringLiteral("%1: %2 %3").arg(watched.name, user, text);
            m_notifications.append(note);
            if (m_tray)
                m_tray->showMessage(QStringLiteral("Sitekeep Monitor"), note, QSystemTrayIcon::Information, 5000);
        }
    }
}

// The user count uses the same visibility test as ShowRows, so it agrees with the table, and is
// shown only while connected; the update time stays empty until the first table arrives.
void MonitorWindow::UpdateSiteLine(const Watched& watched)
{
    if (!watched.item)
        return;
    QTreeWidgetItem* item = watched.item;
    const bool connected = watched.state == WatchState::Connected;
    int users = 0;
    for (const sitekeep::OnlineSession& session : watched.sessions)
        users += Visible(watched, session.user) ? 1 : 0;
    item->setText(SiteNameColumn, watched.name);
    item->setText(SiteStateColumn, StateText(watched.state, watched.retrySeconds));
    item->setText(SiteUsersColumn, connected ? QString::number(users) : QString());
    item->setText(SiteUpdateColumn, watched.lastUpdate.isValid()
                                        ? watched.lastUpdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        : QString());
    item->setText(SiteMessageColumn, watched.message);
    // The tooltip carries the full message when the column is too narrow for it.
    item->setToolTip(SiteMessageColumn, watched.message);
}

// Counts the model's rows, that is the visible users over all connected sites, whatever the filter
// hides.
int MonitorWindow::UsersOnline() const
{
    return m_model->rowCount();
}

QString MonitorWindow::TrayToolTip() const
{
    return QString::fromStdString(sitekeep::UsersOnlineText(UsersOnline()));
}

// Names in list order, including sites that are listed but not watched.
QStringList MonitorWindow::WatchedNames() const
{
    QStringList names;
    for (int row = 0; row < m_siteList->topLevelItemCount(); ++row)
        names.append(m_siteList->topLevelItem(row)->text(SiteNameColumn));
    return names;
}

// A single site is named in the title; any other count reads as "N sites", e.g. "0 sites" or "3
// sites".
void MonitorWindow::UpdateSummary()
{
    const int sites = static_cast<int>(m_sites.size());
    const std::string siteText =
        sites == 1 ? m_sites.begin()->second.site.name : std::to_string(sites) + (sites == 1 ? " site" : " sites");
    WindowTitle::Set(this,
                     ByteText::Line(sitekeep::MonitorTitle(m_settings.Current().omtoppic, siteText, UsersOnline())));
    if (m_tray)
        m_tray->setToolTip(TrayToolTip());
}

void MonitorWindow::ApplySettings()
{
    // The percent becomes Qt's fraction, e.g. 80 gives 0.8, within 0.1 to 1.0 since Opacity clamps
    // it.
    setWindowOpacity(m_settings.Opacity() / 100.0);
    const bool onTop = m_settings.Current().ontop;
    // Flags are set only when on-top really changes, so an unrelated settings reload does not hide
    // and reshow the window.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown)
            show(); // a change of flags hides the window
    }
    const sitekeep::WatchSettings watch = m_settings.Watch();
    // Running watchers are given the new watch settings rather than being replaced, and connected
    // sites are re-filtered and their lines redrawn.
    for (auto& [id, watched] : m_sites) {
        if (watched.watcher)
            watched.watcher->Change(watch);
        if (watched.state == WatchState::Connected)
            ShowRows(id, watched); // "showown" may have changed
        UpdateSiteLine(watched);
    }
    UpdateSummary();
}
