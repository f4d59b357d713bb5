/*
 * Builds one labelled edit for each standard glFTPD command from a single table, binds each edit
 * to its settings member and keeps it in m_edits in table order. Fill and Store only hand the
 * record to the binder, and FirstEmpty walks the edits so the dialog can check them before OK.
 */
#include "ui/settings/CommandSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CommandSettings::CommandSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("commandSettings"));
    auto* group = new QGroupBox(QStringLiteral("glFTPD"), this);
    group->setObjectName(QStringLiteral("glftpdCommandsGroup"));
    auto* form = new QFormLayout(group);
    // Each entry gives the row label, the edit's object name and the settings member the edit is
    // bound to; adding a row here is enough for it to be filled, stored and checked.
    const struct
    {
        const char* label;
        const char* name;
        std::string AppSettings::*member;
    } commands[] = {{"SITE WHO", "whoCommandEdit", &AppSettings::whocommand},
                    {"SITE SWHO", "swhoCommandEdit", &AppSettings::swhocommand},
                    {"SITE USER", "userCommandEdit", &AppSettings::usercommand},
                    {"SITE USERS", "usersCommandEdit", &AppSettings::userscommand},
                    {"SITE GROUPS", "groupsCommandEdit", &AppSettings::groupscommand},
                    {"SITE GINFO", "ginfoCommandEdit", &AppSettings::ginfocommand}};
    for (const auto& command : commands) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(command.name));
        form->addRow(QLatin1String(command.label), edit);
        m_binder.Text(edit, command.member);
        m_edits.push_back(edit);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Specify What SITE Command Has The Original Layout For:"), this));
    layout->addWidget(group);
    layout->addStretch();
}

void CommandSettings::Fill(const AppSettings& settings)
{
    m_binder.Fill(settings);
}

void CommandSettings::Store(AppSettings& settings) const
{
    m_binder.Store(settings);
}

QLineEdit* CommandSettings::FirstEmpty() const
{
    for (QLineEdit* edit : m_edits) {
        // The text is trimmed first, so an edit holding only spaces also counts as empty. The
        // table's order decides which empty edit is reported: with USER and GROUPS blank, the USER
        // edit comes back.
        if (edit->text().trimmed().isEmpty())
            return edit;
    }
    return nullptr;
}
