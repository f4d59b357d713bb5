/*
 * One constructor builds the page: a large bold fixed-width button over a CommandProgress strip.
 * Each click builds a one-command plan from kSiteWhoCommand and runs it on the channel through the
 * strip, which shows its progress.
 */
#include "ui/g6/SiteWhoPage.h"

#include "daemons/CommandRunner.h"
#include "toolkit/CommandProgress.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QVBoxLayout>

// The channel is held by reference, so it must outlive the page.
SiteWhoPage::SiteWhoPage(sitekeep::SiteChannel& channel, QWidget* parent) : QWidget(parent), m_channel(channel)
{
    setObjectName(QStringLiteral("siteWhoPage"));
    auto* button = new QPushButton(QStringLiteral("SITE WHO"), this);
    button->setObjectName(QStringLiteral("siteWhoButton"));
    // Keeps the button from becoming the default one that Enter would press.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPointSize(20);
    button->setFont(font);
    m_progress = new CommandProgress(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(button, 1);
    layout->addWidget(m_progress);
    connect(button, &QPushButton::clicked, this, [this] {
        const auto plan = sitekeep::CommandPlan::Of(std::string(sitekeep::kSiteWhoCommand));
        m_progress->Run([&](const sitekeep::RunProgress& progress) { return RunPlan(m_channel, plan, progress); });
    });
}
