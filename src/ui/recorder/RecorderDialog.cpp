#include "ui/recorder/RecorderDialog.h"

#include "commands/CommandListFile.h"
#include "commands/RecorderPlayer.h"
#include "net/CommandText.h"
#include "net/ReplyPane.h"
#include "secrets/PasswordResolver.h"
#include "store/AppSettings.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/FileDialog.h"
#include "toolkit/ListColourDelegate.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WaitObserver.h"
#include "ui/popups/PopupDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Command Recorder");
const QString kListFilter = QStringLiteral("Command lists (*.txt);;All files (*)");

} // namespace

RecorderDialog::RecorderDialog(AppSettings& settings, SiteStore& store, ReplyPane& pane, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_store(store), m_pane(pane),
      m_waitObserver(new WaitObserver(
          nullptr, [this] { return m_batch.IsBusy(); }, this))
{
    setObjectName(QStringLiteral("recorderPage"));
    m_batch.SetOwner(&settings);
    m_batch.SetPane(&pane);
    // While a reply is awaited the window keeps painting; the operator's clicks wait for the next
    // command, where Stop is read.
    m_batch.SetWaitObserver([this] { m_waitObserver->Tick(); });
    m_commands.SetChangedCallback([this] { FillCommands(); });

    BuildLayout();
    FillSites();
    m_welcomeCheckBox->setChecked(settings.recorderWelcome == 1);
    m_quitCheckBox->setChecked(settings.recorderQuit == 1);
    ReapplySettings();
    SetPlaying(false);
}

RecorderDialog::~RecorderDialog()
{
    m_batch.SetWaitObserver({});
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
    const bool grew = m_commandList->topLevelItemCount() < m_commands.Count();
    m_commandList->clear();
    for (int i = 0; i < m_commands.Count(); ++i)
        m_commandList->addTopLevelItem(new QTreeWidgetItem({ByteText::Line(m_commands.Shown(i))}));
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
    return selected.isEmpty() ? -1 : m_commandList->indexOfTopLevelItem(selected.first());
}

void RecorderDialog::FillSites()
{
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
    if (popup.Run(QStringLiteral("Command"), m_settings, QString()) != QDialog::Accepted || popup.Text().isEmpty())
        return;
    m_commands.Add(popup.Text().toStdString());
    SelectCommand(m_commands.Count() - 1);
}

void RecorderDialog::Delete()
{
    const int current = CurrentCommand();
    if (!m_commands.Delete(current))
        return;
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
    if (moved >= 0)
        SelectCommand(moved);
}

void RecorderDialog::Save()
{
    const int unwritable = sitekeep::commandlist::FirstUnwritable(m_commands.Commands());
    if (unwritable >= 0) {
        MessageBox::warning(this, kCaption,
                            QStringLiteral("Command %1 holds a control character, which a command list file "
                                           "cannot keep; nothing was saved.")
                                .arg(unwritable + 1));
        return;
    }
    std::vector<std::string> commands = m_commands.Commands();
    std::vector<std::string> masked;
    for (const std::string& command : commands)
        masked.push_back(sitekeep::MaskSecrets(command));
    if (masked != commands) {
        // The list shows these passwords masked; the file would hold them in clear.
        const MessageBox::Button answer = MessageBox::withTexts(
            this, MessageBox::Icon::Warning, kCaption,
            QStringLiteral("The list holds passwords (ADDUSER, CHPASS and the like). Save them masked, or as "
                           "they are in clear text?"),
            {{QMessageBox::Yes, QStringLiteral("Save masked")},
             {QMessageBox::No, QStringLiteral("Save as is")},
             {QMessageBox::Cancel, QStringLiteral("Cancel")}},
            QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            commands = std::move(masked);
    }
    const QString path =
        FileDialog::save(this, QStringLiteral("Save Commands"), QStringLiteral("commands.txt"), kListFilter);
    if (path.isEmpty())
        return;
    if (!sitekeep::commandlist::Save(path.toStdString(), commands))
        MessageBox::warning(this, kCaption, QStringLiteral("The commands could not be written to\n%1").arg(path));
}

void RecorderDialog::Load()
{
    const QString path = FileDialog::open(this, QStringLiteral("Load Commands"), QString(), kListFilter);
    if (path.isEmpty())
        return;
    sitekeep::commandlist::ReadResult read = sitekeep::commandlist::Load(path.toStdString());
    if (!read.ok) {
        MessageBox::warning(this, kCaption, path + QStringLiteral(":\n") + QString::fromStdString(read.error));
        return;
    }
    if (m_commands.Count() > 0 &&
        MessageBox::question(this, kCaption,
                             QStringLiteral("The %1 commands in the list are replaced by the %2 of the file. Go on?")
                                 .arg(m_commands.Count())
                                 .arg(read.commands.size())) != QMessageBox::Yes)
        return;
    m_commands.Replace(std::move(read.commands));
}

bool RecorderDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The window must not close under a running play: closing asks play to stop instead, and the
    // operator closes again once it has.
    if (m_playing && event->type() == QEvent::Close) {
        m_stopRequested = true;
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecorderDialog::SetPlaying(bool playing)
{
    m_playing = playing;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_commandList, m_upButton, m_downButton, m_addButton, m_deleteButton, m_clearButton, m_saveButton,
             m_loadButton, m_siteList, m_welcomeCheckBox, m_quitCheckBox, m_playButton})
        control->setEnabled(!playing);
    m_stopButton->setEnabled(playing);
    if (playing) {
        m_stopRequested = false;
        window()->installEventFilter(this);
        m_stopButton->setFocus();
    } else {
        window()->removeEventFilter(this);
    }
}

bool RecorderDialog::ShowProgress(const PlayProgress& p)
{
    QString text =
        QStringLiteral("Playing on %1: site %2 of %3").arg(ByteText::Decode(p.siteName)).arg(p.site).arg(p.siteCount);
    if (p.command == 0)
        text += QStringLiteral(", logging on");
    else
        text += QStringLiteral(", command %1 of %2").arg(p.command).arg(p.commandCount);
    m_progressLabel->setText(ByteText::Line(text));
    m_lastProgress = p;
    // Between two commands: the clicks that waited come through now, Stop among them.
    QCoreApplication::processEvents();
    return !m_stopRequested;
}

void RecorderDialog::Play()
{
    if (m_playing)
        return;
    const std::vector<std::string> commands = RecorderPlayer::PlayableCommands(m_commands.Commands());
    if (commands.empty()) {
        MessageBox::information(this, kCaption,
                                QStringLiteral("There is no command to play: add or record some first."));
        return;
    }
    const std::vector<SiteEntry> selected = RecorderPlayer::SitesByIds(m_store, SelectedSiteIds());
    if (selected.empty()) {
        MessageBox::information(this, kCaption, QStringLiteral("Select the sites to play the commands on."));
        return;
    }
    // Every password is read before the first logon (a locked keyring prompts once, here); a site whose
    // password the keyring cannot give is left out with a red line, never logged on without it.
    std::vector<SiteEntry> sites;
    for (const SiteEntry& site : selected) {
        std::string problem;
        if (std::optional<SiteEntry> resolved = sitekeep::secrets::PasswordResolver().WithPassword(site, problem))
            sites.push_back(std::move(*resolved));
        else
            m_pane.Append(problem + "\n", PaneRole::Failure);
    }
    SetPlaying(true);
    m_progressLabel->setPalette(palette());
    RecorderPlayer::Hooks hooks;
    hooks.step = [this](const PlayProgress& progress) { return ShowProgress(progress); };
    hooks.siteDone = [this](const PlayedSite& site) {
        const std::string line = site.FailureLine();
        if (!line.empty())
            m_pane.Append(line + "\n", PaneRole::Failure);
    };
    const PlayReport report = RecorderPlayer(m_batch).Play(sites, commands, hooks);
    SetPlaying(false);
    m_playButton->setFocus();

    m_progressLabel->setText(ByteText::Line(Summary(report, static_cast<int>(selected.size()))));
    // Anything short of every command accepted on every site shows in red.
    const bool allAccepted =
        !report.stopped && report.RefusedCommands() == 0 && report.PlayedSites() == static_cast<int>(selected.size());
    QPalette look = palette();
    if (!allAccepted)
        look.setColor(QPalette::WindowText, Qt::red);
    m_progressLabel->setPalette(look);
}

QString RecorderDialog::Summary(const PlayReport& report, int siteCount) const
{
    if (report.stopped) {
        const PlayProgress& p = m_lastProgress;
        const QString where = p.command == 0
                                  ? QStringLiteral("before logging on")
                                  : QStringLiteral("before command %1 of %2").arg(p.command).arg(p.commandCount);
        return QStringLiteral("Stopped on %1 (site %2 of %3) %4.")
            .arg(ByteText::Decode(p.siteName))
            .arg(p.site)
            .arg(p.siteCount)
            .arg(where);
    }
    const int played = report.PlayedSites();
    const int refused = report.RefusedCommands();
    QString summary = QStringLiteral("Played on %1 of %2 sites").arg(played).arg(siteCount);
    if (refused > 0)
        summary +=
            refused == 1 ? QStringLiteral(", 1 command refused") : QStringLiteral(", %1 commands refused").arg(refused);
    if (played < siteCount)
        summary += QStringLiteral("; the red lines in Command Responses say why not on the others");
    else if (refused > 0)
        summary += QStringLiteral("; the red lines in Command Responses say which");
    return summary + QStringLiteral(".");
}
