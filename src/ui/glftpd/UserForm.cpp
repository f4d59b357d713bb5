/*
 * Binds a glFTPD user record to the page's widgets in both directions. A single table of edit
 * boxes paired with pointers to record members drives both showing and reading, so each field is
 * listed once; the IP masks, the flags and the two group lists are handled beside that table. Show
 * and Clear write a record into the widgets and always leave the password box empty. Read builds a
 * fresh record from whatever the widgets now hold. The form keeps no copy of the record, so
 * comparing against the user as last read is left to the caller.
 */
#include "ui/glftpd/UserForm.h"

#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLText.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ListPair.h"
#include "ui/glftpd/FlagBoxes.h"
#include "ui_GLUserPage.h"

using sitekeep::GLUserRecord;

namespace {

// Handed to FlagBoxes as the column count of the flag grid.
constexpr int kFlagColumns = 6;

// Joins with single spaces and no leading or trailing space: {"staff", "friends"} gives "staff
// friends", and an empty vector gives "".
std::string JoinWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

} // namespace

// The ListPair objects are parented to this form and the form to the page, so Qt deletes them
// together.
UserForm::UserForm(Ui::GLUserPage& ui, QWidget* page)
    : QObject(page), m_ui(ui),
      m_groups(new ListPair(ui.groupList, ui.memberList, ui.addGroupButton, ui.removeGroupButton, this)),
      m_privateGroups(new ListPair(ui.privateGroupList, ui.privateMemberList, ui.addPrivateGroupButton,
                                   ui.removePrivateGroupButton, this))
{
    // Each entry pairs a box with a string member of GLUserRecord, and ShowFields and Read walk
    // this same list, so a field added here is covered in both directions. The password is listed
    // so that Read returns what was typed, even though ShowFields empties its box.
    m_fields = {
        {ui.userEdit, &GLUserRecord::name},
        {ui.passwordEdit, &GLUserRecord::password},
        {ui.ratioEdit, &GLUserRecord::ratio},
        {ui.creditsEdit, &GLUserRecord::credits},
        {ui.commentEdit, &GLUserRecord::comment},
        {ui.taglineEdit, &GLUserRecord::tagline},
        {ui.maxLoginsEdit, &GLUserRecord::maxLogins},
        {ui.sameIpEdit, &GLUserRecord::sameIp},
        {ui.maxUploadsEdit, &GLUserRecord::maxSimUploads},
        {ui.maxDownloadsEdit, &GLUserRecord::maxSimDownloads},
        {ui.uploadSpeedEdit, &GLUserRecord::maxUploadSpeed},
        {ui.downloadSpeedEdit, &GLUserRecord::maxDownloadSpeed},
        {ui.groupSlotsEdit, &GLUserRecord::groupSlots},
        {ui.leechEdit, &GLUserRecord::leechSlots},
        {ui.allotmentEdit, &GLUserRecord::weeklyAllotment},
        {ui.sectionEdit, &GLUserRecord::allotmentSection},
        {ui.timeLimitEdit, &GLUserRecord::timeLimit},
        {ui.idleTimeEdit, &GLUserRecord::idleTime},
        {ui.createdEdit, &GLUserRecord::created},
        {ui.lastSeenEdit, &GLUserRecord::lastSeen},
        {ui.timeTodayEdit, &GLUserRecord::timeOnToday},
        {ui.timesNukedEdit, &GLUserRecord::timesNuked},
        {ui.bytesNukedEdit, &GLUserRecord::bytesNuked},
        {ui.totalLoginsEdit, &GLUserRecord::totalLogins},
        {ui.currentLoginsEdit, &GLUserRecord::currentLogins},
        {ui.messagesEdit, &GLUserRecord::messagesWaiting},
    };
    // The boxes are filled in order into record.ip[0] onward. The array's length is
    // GLUserRecord::kIpSlots, and both loops index record.ip by the same positions.
    m_ipEdits = {ui.ip0Edit, ui.ip1Edit, ui.ip2Edit, ui.ip3Edit, ui.ip4Edit,
                 ui.ip5Edit, ui.ip6Edit, ui.ip7Edit, ui.ip8Edit, ui.ip9Edit};
    m_flags = std::make_unique<FlagBoxes>(page, m_ui.flagsGrid, kFlagColumns, QStringLiteral("flag"),
                                          m_ui.currentLoginsEdit, m_ui.customFlagsEdit);
}

UserForm::~UserForm() = default;

QCheckBox* UserForm::FlagBox(int index) const
{
    return m_flags->Box(index);
}

void UserForm::Show(const GLUserRecord& record, const sitekeep::GLGroupData& groups)
{
    ShowFields(record);
    // record.groups is a space-separated string split into words here; Read joins the second list
    // of the pair back the same way.
    m_groups->SetEntries(groups.GroupNames(), sitekeep::gltext::Words(record.groups));
    m_privateGroups->SetEntries(groups.PrivateGroupNames(), sitekeep::gltext::Words(record.privateGroups));
}

void UserForm::ShowFields(const GLUserRecord& record)
{
    // Show and Read use the same m_fields order, so a box the operator did not touch reads back
    // the bytes it was shown.
    for (const Field& field : m_fields)
        ByteEdit::Show(field.edit, record.*field.member);
    // Emptied right after the loop showed it, so a stored password is never displayed, and Read
    // returns an empty password unless one is typed.
    ClearPassword();
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        ByteEdit::Show(m_ipEdits[i], record.ip[i]);
    m_flags->Show(record.flags);
}

void UserForm::Clear()
{
    // Reuses ShowFields with a default-constructed record, so every box takes the record's default
    // value rather than being cleared one by one.
    ShowFields(GLUserRecord{});
    m_groups->Clear();
    m_privateGroups->Clear();
}

void UserForm::ClearPassword()
{
    m_ui.passwordEdit->clear();
}

GLUserRecord UserForm::Read() const
{
    // Starts from a default record, not from the one last shown, so any member outside m_fields,
    // the IP boxes, the flags and the groups keeps its default.
    GLUserRecord record;
    for (const Field& field : m_fields)
        record.*field.member = ByteEdit::Read(field.edit);
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        record.ip[i] = ByteEdit::Read(m_ipEdits[i]);
    record.flags = m_flags->Read();
    // Only the second list of each pair, the user's memberships, is read; holding "staff" and
    // "friends" it gives "staff friends".
    record.groups = JoinWords(m_groups->Right());
    record.privateGroups = JoinWords(m_privateGroups->Right());
    return record;
}
