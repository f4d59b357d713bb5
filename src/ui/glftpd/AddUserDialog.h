#pragma once

#include "daemons/glftpd/GLCommandRunner.h"

#include <QDialog>
#include <memory>
#include <string>

struct GLPageData;
namespace Ui {
class AddUserDialog;
}

// "Add User": a group of the site, a user name, a password and up to five IP masks become one
// GADDUSER. The dialog closes once the server has added the user; a refusal of the values or of the
// server keeps it open with everything typed, and says why.
class AddUserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AddUserDialog(const GLPageData& data, QWidget* parent = nullptr);
    ~AddUserDialog() override;

    // Shows the dialog with empty boxes and the site's groups (the first one chosen). The name of the
    // user the server added, or empty when none was.
    std::string Run();
    // What became of the last GADDUSER sent (nothing sent: total 0).
    const sitekeep::RunResult& LastResult() const { return m_result; }

    void accept() override;

private:
    std::unique_ptr<Ui::AddUserDialog> m_ui;
    const GLPageData& m_data;
    std::string m_added;
    sitekeep::RunResult m_result;
};
