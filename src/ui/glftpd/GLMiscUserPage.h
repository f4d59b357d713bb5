#pragma once

#include "daemons/glftpd/GLCommandRunner.h"
#include "ui/AdminPage.h"
#include "ui/glftpd/GLPageData.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AppSettings;
class CommandProgress;
class QComboBox;
class TableBinding;
namespace Ui {
class GLMiscUserPage;
}

// "Misc User functions" of a glFTPD site: the active users with several rows selectable, and the
// operations that go to every selected user in list order (credits, message, directories, section
// ratio, time frame, delete, info, stats, last seen), re-adding and purging deleted users, and the
// users listings. The tables change only with what the server accepted.
class GLMiscUserPage : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    GLMiscUserPage(const GLPageData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~GLMiscUserPage() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    QString SelectedName() const override;
    // The current row's name as the server wrote it (the console's "%MU").
    std::string SelectedUser() const;
    // The site is gone: no status line, empty combos.
    void Forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Wire();
    // The names of the selected rows in list order.
    std::vector<std::string> SelectedUsers() const;
    // Runs a plan built for the selected users; without a selection nothing is sent.
    void ForSelected(const std::function<sitekeep::GLCommandPlan(const std::vector<std::string>&)>& build);
    // One command per selected user, shown and recorded, nothing changed locally.
    void QueryEach(const std::function<std::string(const std::string&)>& text);
    void Send(const std::string& text);
    void DeleteUsers();
    void ReAdd();
    void Purge();
    void List();
    // The table changed: the list with the rows of names selected, and both combos of deleted users.
    void Fill(const std::vector<std::string>& names);
    void Select(const std::vector<std::string>& names);
    void FillListCombos();
    // Users moved between the active and the deleted table: the list (with select selected), the
    // combos, and the groups' member counts read again.
    void AfterUserMove(const std::vector<std::string>& select);
    sitekeep::RunResult Run(const sitekeep::GLCommandPlan& plan);
    std::string NameAt(int row) const;

    std::unique_ptr<Ui::GLMiscUserPage> m_ui;
    GLPageData m_data;
    AppSettings& m_settings;
    TableBinding* m_list;
    CommandProgress* m_progress;
    // The selected users by name, for the list after a reload of the shared model.
    std::vector<std::string> m_keptSelection;
    bool m_reloading = false;
};
