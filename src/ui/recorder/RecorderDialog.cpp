/*
 * Builds the recorder page: a command list kept in m_commands, a site list from the SiteStore, and
 * check boxes that mirror the recorder settings. Every change to the command list goes through
 * m_commands, whose changed callback redraws the list with FillCommands. Add, Delete, Move, Clear
 * and Load therefore only choose which row to select afterwards. Save writes the list to a command
 * list file, first asking whether passwords should be masked, and Load replaces the list after
 * confirmation. The destructor stops playback and unhooks the callback before the members are
 * destroyed.
 */
#include "ui/recorder/RecorderDialog.h"

#include "commands/CommandListFile.h"
#include "commands/RecorderPlayer.h"
#include "net/CommandText.h"
#include "net/ReplyPane.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/FileDialog.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "ui/popups/PopupDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kListFilter = QStringLiteral("Command lists (*.txt);;All files (*)");

} // namespace

RecorderDialog::RecorderDialog(AppSettings& settings, SiteStore& store, ReplyPane& pane, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_store(store), m_pane(pane)
{
    setObjectName(QStringLiteral("recorderPage"));
    // The callback is set before any command can change, so every change redraws the list.
    m_commands.SetChangedCallback([this] { FillCommands(); });

    BuildLayout();
    FillSites();
    // Only a stored value of 1 ticks a box.
    m_welcomeCheckBox->setChecked(settings.recorderWelcome == 1);
    m_quitCheckBox->setChecked(settings.recorderQuit == 1);
    ReapplySettings();
    SetPlaying(false);
}

RecorderDialog::~RecorderDialog()
{
    // The page goes away: whatever still runs is given up, and the workers are gone before the
    // panes and rows they report to.
    m_play.Abandon();
    m_play.Wait();
    // The callback captures this, so it is cleared before m_commands could call it on a destroyed
    // page.
    m_commands.SetChangedCallback({});
}

void RecorderDialog::ReapplySettings()
{
    ListColourDelegate::Apply(m_commandList, m_settings);
    ListColourDelegate::Apply(m_siteList, m_settings);
}

void RecorderDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A logon to a G6 site ends recording while this page is not shown.
    m_recordCheckBox->setChecked(m_settings.recording == 1);
}

void RecorderDialog::FillCommands()
{
    const int current = CurrentCommand();
    // The counts are compared before clearing. A longer list means a command was added, and only
    // then is the view scrolled to the end.
    const bool grew = m_commandList->topLevelItemCount() < m_commands.Count();
    m_commandList->clear();
    for (int i = 0; i < m_commands.Count(); ++i)
        m_commandList->addTopLevelItem(new QTreeWidgetItem({ByteText::Line(m_commands.Shown(i))}));
    // The old selection index is restored only while it is still in range.
    if (current >= 0 && current < m_commands.Count())
        SelectCommand(current);
    if (grew)
        m_commandList->scrollToBottom();
}

void RecorderDialog::SelectCommand(int index)
{
    QTreeWidgetItem* item = m_commandList->topLevelItem(index);
    if (!item)
        return;
    m_commandList->setCurrentItem(item);
    item->setSelected(true);
    m_commandList->scrollToItem(item);
}

int RecorderDialog::CurrentCommand() const
{
    const QList<QTreeWidgetItem*> selected = m_commandList->selectedItems();
    // Only the first selected item counts; the result is -1 when nothing is selected.
    return selected.isEmpty() ? -1 : m_commandList->indexOfTopLevelItem(selected.first());
}

void RecorderDialog::FillSites()
{
    // The selection is kept by site id across the refill.
    std::vector<int32_t> selected = SelectedSiteIds();
    m_siteList->clear();
    for (int i = 0; i < m_store.GetSiteCount(); ++i) {
        const SiteEntry site = m_store.GetSiteByIndex(i);
        auto* item = new QTreeWidgetItem({QString::number(site.id), ByteText::Line(site.name)});
        m_siteList->addTopLevelItem(item);
        item->setSelected(std::find(selected.begin(), selected.end(), site.id) != selected.end());
    }
}

std::vector<int32_t> RecorderDialog::SelectedSiteIds() const
{
    // In list order, whatever order the rows were selected in.
    std::vector<int32_t> ids;
    for (int i = 0; i < m_siteList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_siteList->topLevelItem(i);
        if (item->isSelected())
            ids.push_back(item->text(0).toInt());
    }
    return ids;
}

void RecorderDialog::Add()
{
    PopupDialog popup(this);
    // Cancel and an empty entry both add nothing.
    if (popup.Run(QStringLiteral("Command"), m_settings, QString()) != QDialog::Accepted || popup.Text().isEmpty())
        return;
    m_commands.Add(popup.Text().toStdString());
    SelectCommand(m_commands.Count() - 1);
}

void RecorderDialog::Delete()
{
    const int current = CurrentCommand();
    // Nothing is reselected when Delete returns false.
    if (!m_commands.Delete(current))
        return;
    // This selects the row that took the deleted one's place, or the new last row. Deleting index
    // 4 of 5 leaves 4 commands, and min(4, 3) selects index 3.
    SelectCommand(std::min(current, m_commands.Count() - 1));
}

void RecorderDialog::ClearAll()
{
    m_commands.Clear();
}

void RecorderDialog::Move(bool up)
{
    const int current = CurrentCommand();
    const int moved = up ? m_commands.MoveUp(current) : m_commands.MoveDown(current);
    // A negative result means nothing moved, so the selection is left alone.
    if (moved >= 0)
        SelectCommand(moved);
}

void RecorderDialog::Save()
{
    // This check runs before any dialog, so a list that cannot be written is refused without
    // asking for a path.
    const int unwritable = sitekeep::commandlist::FirstUnwritable(m_commands.Commands());
    if (unwritable >= 0) {
        MessageBox::warning(this, Caption(),
                            QStringLiteral("Command %1 holds a control character, which a command list file "
                                           "cannot keep; nothing was saved.")
                                .arg(unwritable + 1));
        return;
    }
    std::vector<std::string> commands = m_commands.Commands();
    std::vector<std::string> masked;
    for (const std::string& command : commands)
        masked.push_back(sitekeep::MaskSecrets(command));
    // The list differs from its masked copy only when some command holds a secret that MaskSecrets
    // hides.
    if (masked != commands) {
        // The list shows these passwords masked; the file would hold them in clear.
        const MessageBox::Button answer = MessageBox::withTexts(
            this, MessageBox::Icon::Warning, Caption(),
            QStringLiteral("The list holds passwords (ADDUSER, CHPASS and the like). Save them masked, or as "
                           "they are in clear text?"),
            {{QMessageBox::Yes, QStringLiteral("Save masked")},
             {QMessageBox::No, QStringLiteral("Save as is")},
             {QMessageBox::Cancel, QStringLiteral("Cancel")}},
            QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        // Yes saves the masked copy; No keeps the commands in clear text.
        if (answer == QMessageBox::Yes)
            commands = std::move(masked);
    }
    const QString path =
        FileDialog::save(this, QStringLiteral("Save Commands"), QStringLiteral("commands.txt"), kListFilter);
    if (path.isEmpty())
        return;
    if (!sitekeep::commandlist::Save(path.toStdString(), commands))
        MessageBox::warning(this, Caption(), QStringLiteral("The commands could not be written to\n%1").arg(path));
}

void RecorderDialog::Load()
{
    const QString path = FileDialog::open(this, QStringLiteral("Load Commands"), QString(), kListFilter);
    if (path.isEmpty())
        return;
    sitekeep::commandlist::ReadResult read = sitekeep::commandlist::Load(path.toStdString());
    if (!read.ok) {
        MessageBox::warning(this, Caption(), path + QStringLiteral(":\n") + QString::fromStdString(read.error));
        return;
    }
    // An empty list is replaced without asking.
    if (m_commands.Count() > 0 &&
        MessageBox::question(this, Caption(),
                             QStringLiteral("The %1 commands in the list are replaced by the %2 of the file. Go on?")
                                 .arg(m_commands.Count())
                                 .arg(read.commands.size())) != QMessageBox::Yes)
        return;
    m_commands.Replace(std::move(read.commands));
}
