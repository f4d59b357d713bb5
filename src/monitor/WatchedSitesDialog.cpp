/*
 * Shows every stored site as a checkable list item that carries its site id, with the ids in
 * watched checked. After the dialog closes, Chosen walks the items in list order and returns the
 * ids of the checked ones. The caller decides what to do with them.
 */
#include "monitor/WatchedSitesDialog.h"

#include "toolkit/ByteText.h"
#include "toolkit/NamedWidgets.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

WatchedSitesDialog::WatchedSitesDialog(const std::vector<SiteEntry>& sites, const std::vector<int32_t>& watched,
                                       QWidget* parent)
    : QDialog(parent), m_siteList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Watched Sites"));
    m_siteList->setObjectName(QStringLiteral("watchedSiteList"));
    auto* label = new QLabel(QStringLiteral("&Sites to watch:"), this);
    label->setBuddy(m_siteList);
    for (const SiteEntry& site : sites) {
        auto* item = new QListWidgetItem(ByteText::Line(site.name), m_siteList);
        // The id is kept on the item, so Chosen needs no lookup by name, and two sites with the
        // same name stay apart.
        item->setData(Qt::UserRole, site.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(watched.begin(), watched.end(), site.id) != watched.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Starts the keyboard focus on the first site so Space can toggle it at once.
    if (m_siteList->count() > 0)
        m_siteList->setCurrentRow(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_siteList);
    // With no stored site, the empty list gets a line saying where sites come from.
    if (sites.empty())
        layout->addWidget(
            new QLabel(QStringLiteral("No site is stored yet: add one in Sitekeep's site manager."), this));
    layout->addWidget(NamedWidgets::OkCancel(this));
}

std::vector<int32_t> WatchedSitesDialog::Chosen() const
{
    std::vector<int32_t> ids;
    for (int row = 0; row < m_siteList->count(); ++row) {
        const QListWidgetItem* item = m_siteList->item(row);
        if (item->checkState() == Qt::Checked)
            ids.push_back(item->data(Qt::UserRole).toInt());
    }
    return ids;
}
