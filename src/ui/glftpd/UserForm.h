#pragma once

#include "daemons/glftpd/GLUserRecord.h"

#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <vector>

class FlagBoxes;
class ListPair;
class QCheckBox;
class QLineEdit;
namespace Ui {
class GLUserPage;
}
namespace sitekeep {
class GLGroupData;
}

// The form of the user page: a user record's fields in the edit boxes, its flags as check boxes and
// "Custom", its groups and private groups as pairs of lists, and all of it read back as a form record
// for the change builder. Unedited boxes give back the bytes they were shown.
class UserForm : public QObject
{
    Q_OBJECT
public:
    // Makes the flag check boxes in the form's flag grid.
    UserForm(Ui::GLUserPage& ui, QWidget* page);
    ~UserForm() override;

    // Shows record; the group lists offer the groups of the store that the user is not in. The
    // password box is emptied.
    void Show(const sitekeep::GLUserRecord& record, const sitekeep::GLGroupData& groups);
    // Every box empty.
    void Clear();
    void ClearPassword();
    // The form as a record, password and allotment section included.
    sitekeep::GLUserRecord Read() const;

    QCheckBox* FlagBox(int index) const;

private:
    struct Field
    {
        QLineEdit* edit;
        std::string sitekeep::GLUserRecord::*member;
    };

    // The edit boxes and the flags.
    void ShowFields(const sitekeep::GLUserRecord& record);

    Ui::GLUserPage& m_ui;
    std::vector<Field> m_fields;
    std::array<QLineEdit*, sitekeep::GLUserRecord::kIpSlots> m_ipEdits{};
    std::unique_ptr<FlagBoxes> m_flags;
    ListPair* m_groups;
    ListPair* m_privateGroups;
};
