/*
 * Runs the site manager's flows over the store: the list shows every stored site by id and name,
 * selecting a row loads that site into m_working and the fields, and the buttons apply, delete,
 * copy, add or connect. m_working is the stored copy of the selected site, with id -1 meaning no
 * selection; comparing it with the read fields is how Connect and closing find unsaved edits.
 * After each change to the store the list is refilled and Reselect marks the working site's row
 * again without reloading the fields.
 */
#include "ui/sites/SiteManagerDialog.h"

#include "store/SiteRules.h"
#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "ui/sites/NewSiteDialog.h"
#include "ui/sites/SiteFieldsWidget.h"
#include "ui/sites/SiteNameDialog.h"
#include "ui/sites/SiteSaveFailure.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The buttons of the save questions asked by OnConnect and reject.
constexpr auto kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

} // namespace

SiteManagerDialog::SiteManagerDialog(SiteStore& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("siteManagerDialog"));
    setWindowTitle(QStringLiteral("Site Manager"));
    BuildWidgets();
    m_store.Reload(); // the CLI or another window may have changed the sites since the store was read
    FillList();
    ClearFields();
}

void SiteManagerDialog::FillList()
{
    // Blocking the list's signals keeps the refill from reaching OnSelectionChanged.
    const QSignalBlocker blocker(m_siteList);
    m_siteList->clear();
    for (int i = 0; i < m_store.GetSiteCount(); ++i) {
        const SiteEntry site = m_store.GetSiteByIndex(i);
        auto* row = new QTreeWidgetItem(m_siteList);
        // The id text in column 0 is what selection, Reselect and the store lookup use to find a
        // row's site.
        row->setText(0, QString::number(site.id));
        row->setText(1, ByteText::Decode(site.name));
    }
}

// After a refill the working copy's row is marked again without reloading the fields, so edits that
// were not applied stay in the form.
void SiteManagerDialog::Reselect()
{
    const QSignalBlocker blocker(m_siteList);
    for (int i = 0; i < m_siteList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_siteList->topLevelItem(i);
        // With no selection no row can match, so the loop ends and the selection is cleared.
        if (HasSelection() && row->text(0) == QString::number(m_working.id)) {
            // Signals are still blocked, so marking the row does not reload the fields from the
            // store.
            m_siteList->setCurrentItem(row);
            return;
        }
    }
    m_siteList->clearSelection();
}

void SiteManagerDialog::OnSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_siteList->selectedItems();
    if (selected.isEmpty())
        return;
    // The site is fetched fresh from the store by the row's id, and the fields are replaced
    // without asking about edits of the site shown before.
    m_working = m_store.GetSiteById(selected.first()->text(0).toInt());
    m_fields->show(m_working);
}

void SiteManagerDialog::ClearFields()
{
    m_fields->show(SiteEntry{});
}

SiteEntry SiteManagerDialog::ReadFields() const
{
    SiteEntry site = m_fields->read();
    // The id comes from the working site, so with no selection the entry keeps id -1.
    site.id = m_working.id;
    return site;
}

void SiteManagerDialog::OnApply()
{
    if (!HasSelection())
        return;
    const SiteEntry fields = ReadFields();
    if (fields.ftpd.empty()) {
        MessageBox::plain(this, QStringLiteral("No ftpd selected"), QStringLiteral("Select FTPd"));
        return;
    }
    // A failed update is reported, and the working copy and list are still refreshed from the
    // store.
    if (!m_store.UpdateSite(fields))
        SaySiteNotSaved(this);
    // The applied values are the stored ones now; closing must not ask to save them again.
    m_working = m_store.GetSiteById(fields.id);
    FillList();
    Reselect();
}

void SiteManagerDialog::OnDelete()
{
    if (!HasSelection())
        return;
    const auto answer = MessageBox::show(this, MessageBox::Icon::Warning, QStringLiteral("Delete Site"),
                                         QStringLiteral("Delete this site?\n\nOperation can't be undone!"),
                                         QMessageBox::Yes | QMessageBox::No);
    // Only Yes deletes; No or closing the box keeps the site.
    if (answer != QMessageBox::Yes)
        return;
    m_store.DeleteSite(m_working.id);
    // After deleting, the working entry goes back to no selection and the fields are blanked
    // before the refill.
    m_working = SiteEntry{};
    ClearFields();
    FillList();
}

void SiteManagerDialog::OnCopy()
{
    if (!HasSelection())
        return;
    SiteNameDialog prompt(ByteText::Decode(m_working.name), this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    SiteEntry copy = m_store.GetSiteById(m_working.id); // the stored values, not the edited fields
    copy.name = prompt.Name().toStdString();
    // The copy is added as a new site, and Reselect keeps the original's row marked.
    if (!m_store.AddSite(copy))
        SaySiteNotSaved(this);
    FillList();
    Reselect();
}

void SiteManagerDialog::OnNewSite()
{
    NewSiteDialog dialog(m_store, this);
    // The new-site window stores the site itself; the list is refilled whatever it returned.
    dialog.exec();
    FillList();
    Reselect();
}

void SiteManagerDialog::OnConnect()
{
    // Without a selection the fields still count, so typed values can be connected to.
    SiteEntry fields = ReadFields();
    if (fields.ftpd.empty()) {
        MessageBox::plain(this, QStringLiteral("No FTPd selected"), QStringLiteral("Select FTPd"));
        return;
    }
    // Anti-idle starts as the selected site's stored value, not the check box; with no selection
    // m_working is a blank entry.
    bool antiIdle = m_working.aidle != 0;
    if (!HasSelection()) {
        // Without a selection, address, port, user and password must all be typed, or Connect does
        // nothing.
        if (fields.ip.empty() || fields.port.empty() || fields.user.empty() || fields.passw.empty())
            return;
        const auto answer = MessageBox::show(this, MessageBox::Icon::None, QStringLiteral("Save site"),
                                             QStringLiteral("Save and connect?"), kYesNoCancel);
        if (answer == QMessageBox::Cancel)
            return;
        antiIdle = false; // an entry that is not stored has no stored anti-idle value
        if (answer == QMessageBox::Yes) {
            SiteNameDialog prompt(ByteText::Decode(fields.ip), this);
            if (prompt.exec() != QDialog::Accepted)
                return;
            fields.name = prompt.Name().toStdString();
            if (!m_store.AddSite(fields)) {
                SaySiteNotSaved(this);
                return;
            }
            // The connected site is a stored one now: the extended user list keeps its cache by this id.
            fields.id = m_store.GetSiteByIndex(m_store.GetSiteCount() - 1).id;
            // Once saved, the typed Anti-Idle box is the stored value and so the one used.
            antiIdle = fields.aidle != 0;
        }
    } else if (SiteFieldsDiffer(m_working, fields)) {
        const QString text =
            QStringLiteral("Save changes to \"") + ByteText::Decode(m_working.name) + QStringLiteral("\"and connect?");
        const auto answer =
            MessageBox::show(this, MessageBox::Icon::None, QStringLiteral("Save changes"), text, kYesNoCancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            m_store.UpdateSite(fields);
            // Yes stores the edits, so their anti-idle value becomes the one used.
            antiIdle = fields.aidle != 0;
        }
    }
    // ConnectEntry gets the fields as read, saved or not; AntiIdle gets the stored value picked
    // above.
    m_connectEntry = fields;
    m_antiIdle = antiIdle;
    QDialog::accept();
}

void SiteManagerDialog::reject()
{
    // Only a selected site can have edits to ask about; with none the window just closes.
    if (HasSelection()) {
        const SiteEntry fields = ReadFields();
        if (SiteFieldsDiffer(m_working, fields)) {
            const QString text =
                QStringLiteral("Save changes to \"") + ByteText::Decode(m_working.name) + QStringLiteral("\"?");
            const auto answer =
                MessageBox::show(this, MessageBox::Icon::None, QStringLiteral("Save?"), text, kYesNoCancel);
            // Cancel returns before QDialog::reject, so the window stays open; No closes without
            // saving.
            if (answer == QMessageBox::Cancel)
                return;
            if (answer == QMessageBox::Yes)
                m_store.UpdateSite(fields);
        }
    }
    QDialog::reject();
}
