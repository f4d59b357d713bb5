#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class AdminPage;
class QTabWidget;
class QWidget;

// The upper tab strip: one tab per page of the connected daemon type. Pages are created once, hidden,
// and registered per daemon type in tab order; connecting shows a type's pages, disconnecting hides
// them and removes the tabs.
class PageTabs : public QObject
{
    Q_OBJECT
public:
    explicit PageTabs(QTabWidget* strip, QObject* parent = nullptr);

    // Adds a page to the tab list of daemonType (a FtpControl daemon code). The page stays hidden
    // until ShowPagesFor. A page may also implement AdminPage.
    void AddPage(int daemonType, const QString& title, QWidget* page);

    void ShowPagesFor(int daemonType);
    void HidePages();
    // Selects tab index of the current type and gives its page the focus.
    void SelectPage(int index);
    // Refills the pages of daemonType from data already fetched.
    void FillPages(bool users, bool groups, int daemonType);
    // Every page that implements AdminPage re-applies its settings.
    void ReapplySettings();
    // Every page that implements AdminPage stores its column widths.
    void StoreColumnWidths();

    int CurrentType() const { return m_currentType; }
    int CurrentIndex() const { return m_currentIndex; }
    QStringList Titles(int daemonType) const;
    // The page of daemonType registered under title, or nullptr.
    QWidget* Page(int daemonType, const QString& title) const;

private:
    struct Entry
    {
        QString title;
        QWidget* page;
    };

    void OnTabChanged(int index);
    template <typename Call> void ForEachAdminPage(Call call);

    QTabWidget* m_strip;
    std::map<int, std::vector<Entry>> m_pages;
    int m_currentType;
    int m_currentIndex = 0;
    bool m_switching = false;
};
