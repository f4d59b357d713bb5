/*
 * Builds the main window's widget tree once, in the constructor. A vertical stack holds the
 * fixed-height page tabs, the command row, the hidden info field, the command button area and the
 * response tabs, and only the response tabs get stretch, so every extra pixel of height goes to
 * them. Helper builders create the command row, the two response tabs and the browser tab, which
 * has a path row above a splitter of listing and response pane. Each widget gets an object name
 * and is kept in a member that the accessors return.
 */
#include "ui/MainLayout.h"

#include "ui/browser/BrowserListView.h"
#include "ui/console/ReplyPaneWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

MainLayout::MainLayout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainLayout"));

    m_pageTabs = new QTabWidget(this);
    m_pageTabs->setObjectName(QStringLiteral("pageTabs"));
    // A fixed height keeps the page area from growing or shrinking vertically, since the pages are
    // laid out for exactly kPageAreaHeight.
    m_pageTabs->setFixedHeight(kPageAreaHeight);
    m_pageTabs->setDocumentMode(false);

    m_infoEdit = new QLineEdit(this);
    m_infoEdit->setObjectName(QStringLiteral("infoEdit"));
    m_infoEdit->setReadOnly(true);
    // Read-only, it never takes focus and starts hidden, so it adds no height until it is shown.
    m_infoEdit->setFocusPolicy(Qt::NoFocus);
    m_infoEdit->hide();

    m_commandButtonArea = new QWidget(this);
    m_commandButtonArea->setObjectName(QStringLiteral("commandButtonArea"));
    m_commandButtonLayout = new QVBoxLayout(m_commandButtonArea);
    // Zero margins keep the buttons put in later aligned with the rows above.
    m_commandButtonLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_pageTabs);
    layout->addWidget(BuildCommandRow());
    layout->addWidget(m_infoEdit);
    layout->addWidget(m_commandButtonArea);
    // Stretch 1 only here: the page tabs, command row, info field and button area keep their own
    // heights.
    layout->addWidget(BuildResponseTabs(), 1);
}

QWidget* MainLayout::BuildCommandRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("commandRow"));

    m_windowCheckBox = new QCheckBox(QStringLiteral("Window"), row);
    m_windowCheckBox->setObjectName(QStringLiteral("windowCheckBox"));

    m_clearWindowButton = new QPushButton(QStringLiteral("Clear Window"), row);
    m_clearWindowButton->setObjectName(QStringLiteral("clearWindowButton"));
    // Not auto-default, so this button never becomes the default button that Enter presses.
    m_clearWindowButton->setAutoDefault(false);

    m_siteToggleButton = new QPushButton(QStringLiteral("SITE"), row);
    m_siteToggleButton->setObjectName(QStringLiteral("siteToggleButton"));
    // Checkable, so the SITE button keeps its pressed state between clicks instead of acting once.
    m_siteToggleButton->setCheckable(true);
    m_siteToggleButton->setAutoDefault(false);
    // The minimum width of 56 keeps the button from shrinking when the row is narrow.
    m_siteToggleButton->setMinimumWidth(56);

    m_commandLine = new QComboBox(row);
    m_commandLine->setObjectName(QStringLiteral("commandLineCombo"));
    m_commandLine->setEditable(true);
    // The history is kept by the console (newest first, duplicates kept); the combo adds nothing itself.
    m_commandLine->setInsertPolicy(QComboBox::NoInsert);
    // Expanding horizontally together with stretch 1 below gives the command line all the width
    // left in the row.
    m_commandLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_windowCheckBox);
    layout->addWidget(m_clearWindowButton);
    layout->addWidget(m_siteToggleButton);
    layout->addWidget(m_commandLine, 1);
    return row;
}

QWidget* MainLayout::BuildResponseTabs()
{
    m_responseTabs = new QTabWidget(this);
    m_responseTabs->setObjectName(QStringLiteral("responseTabs"));

    m_consolePane = new ReplyPaneWidget(m_responseTabs);
    m_consolePane->setObjectName(QStringLiteral("consolePane"));
    // Added first, so the console is tab index 0 and the browser, added next, is index 1.
    m_responseTabs->addTab(m_consolePane, QStringLiteral("Command Responses"));

    m_browserPage = BuildBrowserPage(m_responseTabs);
    m_responseTabs->addTab(m_browserPage, QStringLiteral("Browser Responses"));

    // At least 160 pixels high, so the responses stay usable when the window is made small.
    m_responseTabs->setMinimumHeight(160);
    return m_responseTabs;
}

QWidget* MainLayout::BuildBrowserPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("browserPage"));

    m_upButton = new QPushButton(QStringLiteral(".."), page);
    m_upButton->setObjectName(QStringLiteral("upButton"));
    m_upButton->setAccessibleName(QStringLiteral("Parent directory"));
    m_upButton->setToolTip(QStringLiteral("Parent directory"));
    m_upButton->setAutoDefault(false);
    // A fixed width of 40 leaves all remaining width of the path row to the path box.
    m_upButton->setFixedWidth(40);

    m_pathBox = new QComboBox(page);
    m_pathBox->setObjectName(QStringLiteral("pathCombo"));
    m_pathBox->setAccessibleName(QStringLiteral("Remote path"));
    m_pathBox->setEditable(true);
    m_pathBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_browserList = new BrowserListView(page);
    m_browserList->setObjectName(QStringLiteral("browserList"));
    m_browserList->setAccessibleName(QStringLiteral("Remote directory"));

    m_browserPane = new ReplyPaneWidget(page);
    m_browserPane->setObjectName(QStringLiteral("browserPane"));
    m_browserPane->setAccessibleName(QStringLiteral("Browser responses"));

    // The listing takes the extra width; the response pane keeps its own and grows in height.
    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->setObjectName(QStringLiteral("browserSplitter"));
    // Children cannot collapse, so neither the listing nor the response pane can be dragged down
    // to zero width.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_browserList);
    splitter->addWidget(m_browserPane);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The first layout splits the width 800 to 300; after that, the stretch factors send every
    // width change to the listing.
    splitter->setSizes({800, 300});

    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->addWidget(m_upButton);
    pathRow->addWidget(m_pathBox, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(pathRow);
    layout->addWidget(splitter, 1);
    // Tab moves from ".." to the path box, the listing and then the response pane, the order the
    // page shows them in.
    setTabOrder(m_upButton, m_pathBox);
    setTabOrder(m_pathBox, m_browserList);
    setTabOrder(m_browserList, m_browserPane);
    return page;
}
