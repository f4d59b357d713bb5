#pragma once

#include "daemons/ioftpd/IOUserRecord.h"
#include "ui/AdminPage.h"

#include <QWidget>
#include <array>
#include <memory>

struct AppSettings;
class CommandProgress;
class QLineEdit;
class TableBinding;
namespace Ui {
class IOUsersDialog;
}
namespace sitekeep {
class IOUserData;
}

// "User functions" of an ioFTPD site: every user with group and weekly transfers, and the shown
// user's account with its eight IP masks. The page moves values between its widgets and the store;
// the store builds and sends the commands.
class IOUsersDialog : public QWidget, public AdminPage
{
    Q_OBJECT
public:
    IOUsersDialog(sitekeep::IOUserData& data, AppSettings& settings, QWidget* parent = nullptr);
    ~IOUsersDialog() override;

    void FillPage(bool users, bool groups) override;
    void ReapplySettings() override;
    void StoreColumnWidths() override;
    QString SelectedName() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void ShowUser(int row);
    void ShowRecord();
    sitekeep::IOUserRecord ReadForm() const;
    void Change();
    void Delete();

    std::unique_ptr<Ui::IOUsersDialog> m_ui;
    sitekeep::IOUserData& m_data;
    AppSettings& m_settings;
    TableBinding* m_users;
    CommandProgress* m_progress;
    std::array<QLineEdit*, sitekeep::IOUserRecord::kIpCount> m_ipEdits{};
};
