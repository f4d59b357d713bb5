#pragma once

#include "daemons/Daemon.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class AdminPage;
class QTabWidget;
class QWidget;

// The upper tab strip: one tab per page of the connected daemon type. Pages are created once, hidden,
// and registered per daemon type in tab order; connecting shows a type's pages, disconnecting hides
// them and removes the tabs. A daemon type's pages may be registered by a builder instead, which runs
// the first time that type's pages are asked for, so that start-up builds no page it does not show.
class PageTabs : public QObject
{
    Q_OBJECT
public:
    explicit PageTabs(QTabWidget* strip, QObject* parent = nullptr);

    // Adds a page to the tab list of daemonType. The page stays hidden
    // until ShowPagesFor. A page may also implement AdminPage. A page added as last (the command
    // recorder) stays behind every page added later, whatever the order of the calls.
    void AddPage(sitekeep::Daemon daemonType, const QString& title, QWidget* page, bool last = false);
    // build adds the pages of daemonType (with AddPage) when they are first needed.
    void AddPageBuilder(sitekeep::Daemon daemonType, std::function<void()> build);
    // Runs the builder of daemonType, once.
    void BuildPages(sitekeep::Daemon daemonType) const;

    void ShowPagesFor(sitekeep::Daemon daemonType);
    void HidePages();
    // Selects tab index of the current type and gives its page the focus.
    void SelectPage(int index);
    // Refills the pages of daemonType from data already fetched.
    void FillPages(bool users, bool groups, sitekeep::Daemon daemonType);
    // Every page that implements AdminPage re-applies its settings.
    void ReapplySettings();
    // Every page that implements AdminPage stores its column widths.
    void StoreColumnWidths();

    sitekeep::Daemon CurrentType() const { return m_currentType; }
    int CurrentIndex() const { return m_currentIndex; }
    QStringList Titles(sitekeep::Daemon daemonType) const;
    // The page of daemonType registered under title, or nullptr.
    QWidget* Page(sitekeep::Daemon daemonType, const QString& title) const;

private:
    struct Entry
    {
        QString title;
        QWidget* page;
        bool last = false;
    };

    void OnTabChanged(int index);
    void FitHeight();
    template <typename Call> void ForEachAdminPage(Call call);

    QTabWidget* m_strip;
    std::map<sitekeep::Daemon, std::vector<Entry>> m_pages;
    mutable std::map<sitekeep::Daemon, std::function<void()>> m_builders;
    sitekeep::Daemon m_currentType = sitekeep::Daemon::NotConnected;
    int m_currentIndex = 0;
    bool m_switching = false;
};
