/*
 * Builds the new-site window around a SiteFieldsWidget with the default form (site name, no remote
 * path, no check boxes, sorted daemons) and stores the read entry through SiteStore::AddSite when
 * "Add" is pressed. The window closes with OK only after the store takes the site; a missing
 * daemon or a failed save keeps it open with the typed values.
 */
#include "ui/sites/NewSiteDialog.h"

#include "store/SiteStore.h"
#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WindowTitle.h"
#include "ui/sites/SiteFieldsWidget.h"
#include "ui/sites/SiteSaveFailure.h"

#include <QHBoxLayout>
#include <QPushButton>

NewSiteDialog::NewSiteDialog(SiteStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_fields(new SiteFieldsWidget(SiteFieldsWidget::Form{}, this))
{
    setObjectName(QStringLiteral("newSiteDialog"));
    WindowTitle::Set(this, QString());
    // An empty entry starts the form blank, and read() builds on it, so every field the form has
    // no widget for keeps the value of a blank SiteEntry.
    m_fields->show(SiteEntry{});

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    add->setObjectName(QStringLiteral("addButton"));
    // As the default button, Add is what Enter in an edit field presses.
    add->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(add, &QPushButton::clicked, this, &NewSiteDialog::OnAdd);
    connect(cancel, &QPushButton::clicked, this, &NewSiteDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addLayout(buttons);
    setMinimumWidth(340);
}

void NewSiteDialog::OnAdd()
{
    const SiteEntry site = m_fields->read();
    // Daemon() is empty while no daemon is chosen, which is how the combo starts.
    if (site.ftpd.empty()) {
        MessageBox::stop(this, QStringLiteral("No FTPD specified"),
                         QStringLiteral("You have to select an FTPD from the list"));
        return;
    }
    if (!m_store.AddSite(site)) {
        SaySiteNotSaved(this);
        return;
    }
    accept();
}
