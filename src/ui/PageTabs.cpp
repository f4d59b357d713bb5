#include "ui/PageTabs.h"

#include "net/FtpControl.h"
#include "ui/AdminPage.h"

#include <QTabWidget>
#include <algorithm>

PageTabs::PageTabs(QTabWidget* strip, QObject* parent) : QObject(parent), m_strip(strip)
{
    connect(m_strip, &QTabWidget::currentChanged, this, &PageTabs::OnTabChanged);
}

void PageTabs::AddPage(sitekeep::Daemon daemonType, const QString& title, QWidget* page, bool last)
{
    page->hide();
    page->setParent(m_strip);
    std::vector<Entry>& entries = m_pages[daemonType];
    auto at =
        last ? entries.end() : std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.last; });
    entries.insert(at, Entry{title, page, last});
}

void PageTabs::AddPageBuilder(sitekeep::Daemon daemonType, std::function<void()> build)
{
    m_builders[daemonType] = std::move(build);
}

void PageTabs::BuildPages(sitekeep::Daemon daemonType) const
{
    auto it = m_builders.find(daemonType);
    if (it == m_builders.end())
        return;
    // Taken out first: the builder adds pages, and a page that asks for its type's pages while it is
    // being built must not build them twice.
    std::function<void()> build = std::move(it->second);
    m_builders.erase(it);
    build();
}

void PageTabs::ShowPagesFor(sitekeep::Daemon daemonType)
{
    BuildPages(daemonType);
    HidePages();
    m_switching = true;
    for (const Entry& entry : m_pages[daemonType])
        m_strip->addTab(entry.page, entry.title);
    m_currentType = daemonType;
    m_currentIndex = 0;
    m_strip->setCurrentIndex(m_strip->count() > 0 ? 0 : -1);
    m_switching = false;
    FitHeight();
}

void PageTabs::FitHeight()
{
    // The strip keeps one height for every daemon; it grows once for the tallest page shown, so that
    // no page is ever squeezed below what its form needs.
    const int needed = m_strip->minimumSizeHint().height();
    if (needed > m_strip->minimumHeight())
        m_strip->setFixedHeight(needed);
}

void PageTabs::HidePages()
{
    m_switching = true;
    // Removing a tab leaves its page alive; it goes back to being a hidden child of the strip.
    while (m_strip->count() > 0) {
        QWidget* page = m_strip->widget(0);
        m_strip->removeTab(0);
        page->hide();
    }
    m_currentType = sitekeep::Daemon::NotConnected;
    m_currentIndex = 0;
    m_switching = false;
}

void PageTabs::SelectPage(int index)
{
    if (index < 0 || index >= m_strip->count())
        return;
    m_strip->setCurrentIndex(index);
    m_currentIndex = index;
    m_strip->widget(index)->setFocus();
}

void PageTabs::OnTabChanged(int index)
{
    if (m_switching || index < 0 || index == m_currentIndex)
        return;
    SelectPage(index);
}

void PageTabs::FillPages(bool users, bool groups, sitekeep::Daemon daemonType)
{
    BuildPages(daemonType);
    for (const Entry& entry : m_pages[daemonType]) {
        if (auto* page = dynamic_cast<AdminPage*>(entry.page))
            page->FillPage(users, groups);
    }
}

template <typename Call> void PageTabs::ForEachAdminPage(Call call)
{
    // A page that serves several daemon types (the command recorder) is called once.
    std::vector<AdminPage*> done;
    for (auto& [type, entries] : m_pages) {
        for (const Entry& entry : entries) {
            auto* page = dynamic_cast<AdminPage*>(entry.page);
            if (page && std::find(done.begin(), done.end(), page) == done.end()) {
                done.push_back(page);
                call(*page);
            }
        }
    }
}

void PageTabs::ReapplySettings()
{
    ForEachAdminPage([](AdminPage& page) { page.ReapplySettings(); });
}

void PageTabs::StoreColumnWidths()
{
    ForEachAdminPage([](AdminPage& page) { page.StoreColumnWidths(); });
}

QStringList PageTabs::Titles(sitekeep::Daemon daemonType) const
{
    BuildPages(daemonType);
    QStringList titles;
    if (auto it = m_pages.find(daemonType); it != m_pages.end()) {
        for (const Entry& entry : it->second)
            titles << entry.title;
    }
    return titles;
}

QWidget* PageTabs::Page(sitekeep::Daemon daemonType, const QString& title) const
{
    BuildPages(daemonType);
    if (auto it = m_pages.find(daemonType); it != m_pages.end()) {
        for (const Entry& entry : it->second) {
            if (entry.title == title)
                return entry.page;
        }
    }
    return nullptr;
}
