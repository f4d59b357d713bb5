#pragma once

#include "daemons/CommandRunner.h"
#include "ui/AdminPage.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

struct AppSettings;
class CommandProgress;
class QGridLayout;
class TableBinding;
class WaitObserver;
namespace Ui {
class RaidenSitePage;
}
namespace sitekeep {
class RaidenUserData;
struct RaidenSiteButton;
} // namespace sitekeep

// "Site functions" of a RaidenFTPD site: a button per site command (statistics, lists, server
// control, the dupe database), and the users online with kick and info. Replies go to the console.
class RaidenSitePage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    RaidenSitePage(sitekeep::RaidenUserData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~RaidenSitePage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    QString SelectedName() const override;
    // Keeps the window painted while the users online are fetched (may be null).
    void SetWaitObserver(WaitObserver* observer) { m_waitObserver = observer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddButtons(QGridLayout* grid, const std::vector<sitekeep::RaidenSiteButton>& buttons, int columns);
    void SetTabOrder();
    void FillGroups();
    void GetInfo();
    std::vector<std::string> SelectedUsers() const;
    std::string GroupText() const;
    void Run(const sitekeep::CommandPlan& plan);

    std::unique_ptr<Ui::RaidenSitePage> m_ui;
    sitekeep::RaidenUserData& m_data;
    AppSettings& m_settings;
    TableBinding* m_online;
    CommandProgress* m_progress;
    std::vector<std::string> m_onlineUsers;
    WaitObserver* m_waitObserver = nullptr;
};
