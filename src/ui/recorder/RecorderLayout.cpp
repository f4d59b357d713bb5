// The recorder page's widgets: the commands list with its arrows and buttons, the sites list, and
// the play options with Play, Stop and the progress line. Created in tab order.
#include "ui/recorder/RecorderDialog.h"

#include "store/AppSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The top of the "Sites at once" range. A stored recorderParallel is clamped into 1..32 before it
// is shown, so a stored 0 shows as 1 and a stored 100 shows as 32.
constexpr int kMostSitesAtOnce = 32;

// Makes a flat, headed list: rows have no children, so no root decoration; rows share one height;
// focus marks the whole row. The accessible name is taken from the last heading ("Commands" for
// the command list, "Sites" for the site list), and the play list sets its own afterwards.
QTreeWidget* List(const char* name, const QStringList& columns, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setAccessibleName(columns.last());
    return list;
}

// With autoDefault off, the button never becomes the default button just because it takes focus.
QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Makes an arrow tool button whose tooltip also shows the shortcut in the platform's own notation,
// e.g. "Move Command Up (Alt+Up)". StrongFocus lets it take focus by Tab as well as by click.
QToolButton* Arrow(QStyle::StandardPixmap icon, const QString& tip, const QKeySequence& key, const char* name,
                   QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // parent is dereferenced for its style, so it must not be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setShortcut(key);
    button->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QCheckBox* Check(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Lays the page out left to right: the commands side takes 3 parts of the spare width, the sites
// side 2, and the options group a fixed 260 px. Every widget member pointer stays null until this
// has run.
void RecorderDialog::BuildLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildCommandsSide(), 3);
    layout->addWidget(BuildSitesSide(), 2);

    auto* options = new QGroupBox(QStringLiteral("Play Options"), this);
    options->setObjectName(QStringLiteral("playOptionsGroup"));
    m_recordCheckBox = Check(QStringLiteral("Start Recording"), "recordCheckBox", options);
    m_welcomeCheckBox = Check(QStringLiteral("Show Welcome Message"), "welcomeCheckBox", options);
    m_quitCheckBox = Check(QStringLiteral("Show Quit Message"), "quitCheckBox", options);
    // Each box writes 1 or 0 into the settings on every toggle, including toggles made by code,
    // with no separate apply step.
    connect(m_recordCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.recording = on ? 1 : 0; });
    connect(m_welcomeCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.recorderWelcome = on ? 1 : 0; });
    connect(m_quitCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.recorderQuit = on ? 1 : 0; });
    m_parallelSpinBox = new QSpinBox(options);
    m_parallelSpinBox->setObjectName(QStringLiteral("parallelSpinBox"));
    m_parallelSpinBox->setRange(1, kMostSitesAtOnce);
    // Calling setValue before valueChanged is connected means the clamped start value is not
    // written back, so a stored out-of-range value stays in the settings until the operator
    // changes the box.
    m_parallelSpinBox->setValue(std::clamp(m_settings.recorderParallel, 1, kMostSitesAtOnce));
    m_parallelSpinBox->setToolTip(QStringLiteral("How many sites play at the same time, each on its own connection"));
    connect(m_parallelSpinBox, &QSpinBox::valueChanged, this,
            [this](int value) { m_settings.recorderParallel = value; });
    auto* parallelLabel = new QLabel(QStringLiteral("Sites at once:"), options);
    // The buddy ties the label to the spin box for focus and accessibility.
    parallelLabel->setBuddy(m_parallelSpinBox);
    m_playButton = Button(QStringLiteral("Play"), "playButton", options);
    m_stopButton = Button(QStringLiteral("Stop"), "stopButton", options);
    connect(m_playButton, &QPushButton::clicked, this, &RecorderDialog::Play);
    connect(m_stopButton, &QPushButton::clicked, this, &RecorderDialog::Stop);
    m_progressLabel = new QLabel(options);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_progressLabel->setTextFormat(Qt::PlainText); // site names and replies
    m_progressLabel->setWordWrap(true);
    m_progressLabel->setAccessibleName(QStringLiteral("Play progress"));

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(m_playButton);
    playRow->addWidget(m_stopButton);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_recordCheckBox);
    optionsLayout->addWidget(m_welcomeCheckBox);
    optionsLayout->addWidget(m_quitCheckBox);
    auto* parallelRow = new QHBoxLayout;
    parallelRow->addWidget(parallelLabel);
    parallelRow->addWidget(m_parallelSpinBox);
    parallelRow->addStretch();
    optionsLayout->addLayout(parallelRow);
    optionsLayout->addLayout(playRow);
    // With stretch 1 and AlignTop, the label takes the leftover height but keeps its text at the
    // top, so a long wrapped summary grows downward inside the fixed width.
    optionsLayout->addWidget(m_progressLabel, 1, Qt::AlignTop);
    options->setFixedWidth(260);
    layout->addWidget(options);
}

QWidget* RecorderDialog::BuildCommandsSide()
{
    auto* side = new QWidget(this);
    m_commandList = List("commandList", {QStringLiteral("Commands")}, side);
    // Only one command can be selected, because moving and deleting act on a single command.
    m_commandList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_upButton = Arrow(QStyle::SP_ArrowUp, QStringLiteral("Move Command Up"), QKeySequence(Qt::ALT | Qt::Key_Up),
                       "moveUpButton", side);
    m_downButton = Arrow(QStyle::SP_ArrowDown, QStringLiteral("Move Command Down"),
                         QKeySequence(Qt::ALT | Qt::Key_Down), "moveDownButton", side);
    // Both arrows share Move; true moves the selected command up and false moves it down.
    connect(m_upButton, &QToolButton::clicked, this, [this] { Move(true); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { Move(false); });
    // WidgetShortcut makes Delete act only while the command list itself has focus, so the Delete
    // key in other widgets of the page keeps its usual meaning.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, m_commandList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &RecorderDialog::Delete);

    m_addButton = Button(QStringLiteral("Add"), "addButton", side);
    m_deleteButton = Button(QStringLiteral("Delete"), "deleteButton", side);
    m_clearButton = Button(QStringLiteral("Clear All"), "clearAllButton", side);
    m_saveButton = Button(QStringLiteral("Save..."), "saveButton", side);
    m_loadButton = Button(QStringLiteral("Load..."), "loadButton", side);
    connect(m_addButton, &QPushButton::clicked, this, &RecorderDialog::Add);
    connect(m_deleteButton, &QPushButton::clicked, this, &RecorderDialog::Delete);
    connect(m_clearButton, &QPushButton::clicked, this, &RecorderDialog::ClearAll);
    connect(m_saveButton, &QPushButton::clicked, this, &RecorderDialog::Save);
    connect(m_loadButton, &QPushButton::clicked, this, &RecorderDialog::Load);

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(m_upButton);
    arrows->addWidget(m_downButton);
    // The stretch holds the two arrows together at the top, beside the first rows of the list.
    arrows->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_commandList, 1);
    listRow->addLayout(arrows);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_addButton, m_deleteButton, m_clearButton, m_saveButton, m_loadButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(side);
    // The sides sit inside the outer layout, which already has margins, so zero margins keep them
    // from doubling.
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives all extra height to the list row and none to the button row.
    layout->addLayout(listRow, 1);
    layout->addLayout(buttons);
    return side;
}

QWidget* RecorderDialog::BuildSitesSide()
{
    auto* side = new QWidget(this);
    m_siteList = List("siteList", {QStringLiteral("ID"), QStringLiteral("Sites")}, side);
    // Extended selection lets Ctrl and Shift pick several sites, because one play runs on every
    // selected site.
    m_siteList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_siteList->setToolTip(QStringLiteral("The sites to play on: Ctrl and Shift select several"));
    // Keeps the ID column narrow so the Sites column gets the rest of the width.
    m_siteList->header()->resizeSection(0, 48);
    // One row per site of the last play: where it stands, then what it came to.
    m_playList = List("playList",
                      {QStringLiteral("Site"), QStringLiteral("State"), QStringLiteral("Sent"),
                       QStringLiteral("Refused"), QStringLiteral("Time")},
                      side);
    // Overrides the name List gave, which would otherwise be the last heading, "Time".
    m_playList->setAccessibleName(QStringLiteral("Sites played"));
    m_playList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Turning off last-section stretch lets the State column (1) take the spare width, while Sent,
    // Refused and Time shrink to fit their numbers.
    m_playList->header()->setStretchLastSection(false);
    m_playList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column : {2, 3, 4})
        m_playList->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_siteList, 1);
    layout->addWidget(m_playList, 1);
    return side;
}
