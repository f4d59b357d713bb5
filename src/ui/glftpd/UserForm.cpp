#include "ui/glftpd/UserForm.h"

#include "daemons/glftpd/GLGroupData.h"
#include "daemons/glftpd/GLText.h"
#include "toolkit/ByteEdit.h"
#include "toolkit/ListPair.h"
#include "ui_GLUserPage.h"

#include <QCheckBox>

using sitekeep::GLFlags;
using sitekeep::GLUserRecord;

namespace {

constexpr int kFlagColumns = 6;

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

std::vector<std::string> PrivateGroupNames(const sitekeep::GLGroupData& groups)
{
    std::vector<std::string> names;
    for (const sitekeep::PrivateGroupRow& group : groups.PrivateGroups())
        names.push_back(group.name);
    return names;
}

} // namespace

UserForm::UserForm(Ui::GLUserPage& ui, QWidget* page)
    : QObject(page), m_ui(ui),
      m_groups(new ListPair(ui.groupList, ui.memberList, ui.addGroupButton, ui.removeGroupButton, this)),
      m_privateGroups(new ListPair(ui.privateGroupList, ui.privateMemberList, ui.addPrivateGroupButton,
                                   ui.removePrivateGroupButton, this))
{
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
    m_ipEdits = {ui.ip0Edit, ui.ip1Edit, ui.ip2Edit, ui.ip3Edit, ui.ip4Edit,
                 ui.ip5Edit, ui.ip6Edit, ui.ip7Edit, ui.ip8Edit, ui.ip9Edit};
    MakeFlagBoxes(page);
}

void UserForm::MakeFlagBoxes(QWidget* page)
{
    // The boxes come from the flag table, so captions and flag characters have one source.
    QWidget* previous = m_ui.currentLoginsEdit;
    for (int i = 0; i < GLFlags::kCount; ++i) {
        const sitekeep::GLFlag& flag = GLFlags::All()[static_cast<size_t>(i)];
        auto* box = new QCheckBox(QString::fromLatin1(flag.caption), page);
        box->setObjectName(QStringLiteral("flag%1CheckBox").arg(QLatin1Char(flag.flag)));
        m_ui.flagsGrid->addWidget(box, i / kFlagColumns, i % kFlagColumns);
        QWidget::setTabOrder(previous, box);
        previous = box;
        m_flagBoxes[static_cast<size_t>(i)] = box;
    }
    QWidget::setTabOrder(previous, m_ui.customFlagsEdit);
}

void UserForm::Show(const GLUserRecord& record, const sitekeep::GLGroupData& groups)
{
    ShowFields(record);
    m_groups->SetEntries(groups.GroupNames(), sitekeep::gltext::Words(record.groups));
    m_privateGroups->SetEntries(PrivateGroupNames(groups), sitekeep::gltext::Words(record.privateGroups));
}

void UserForm::ShowFields(const GLUserRecord& record)
{
    for (const Field& field : m_fields)
        ByteEdit::Show(field.edit, record.*field.member);
    ClearPassword();
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        ByteEdit::Show(m_ipEdits[i], record.ip[i]);

    std::array<bool, GLFlags::kCount> checked{};
    std::string custom;
    GLFlags::Split(record.flags, checked, custom);
    for (size_t i = 0; i < checked.size(); ++i)
        m_flagBoxes[i]->setChecked(checked[i]);
    ByteEdit::Show(m_ui.customFlagsEdit, custom);
}

void UserForm::Clear()
{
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
    GLUserRecord record;
    for (const Field& field : m_fields)
        record.*field.member = ByteEdit::Read(field.edit);
    for (size_t i = 0; i < m_ipEdits.size(); ++i)
        record.ip[i] = ByteEdit::Read(m_ipEdits[i]);
    std::array<bool, GLFlags::kCount> checked{};
    for (size_t i = 0; i < checked.size(); ++i)
        checked[i] = m_flagBoxes[i]->isChecked();
    record.flags = GLFlags::Join(checked, ByteEdit::Read(m_ui.customFlagsEdit));
    record.groups = JoinWords(m_groups->Right());
    record.privateGroups = JoinWords(m_privateGroups->Right());
    return record;
}
