/*
 * Builds the General page from three kinds of parts: the binder carries the check boxes and plain
 * edits, m_colours and m_fonts pair each colour and font button with its settings member, and the
 * start password is kept apart from the record. Fill sets all three from the stored values. Store
 * writes the binder's and the buttons' working values back, and StartPassword gives the password
 * text for the dialog to save. Nothing here touches the record until Store runs.
 */
#include "ui/settings/GeneralSettings.h"

#include "toolkit/FileDialog.h"
#include "toolkit/NamedWidgets.h"
#include "ui/settings/ColourButton.h"
#include "ui/settings/FontButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = AppSettings;

// Makes a check box with the given caption and object name, owned by parent.
QCheckBox* Check(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

GeneralSettings::GeneralSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("generalSettings"));
    // Built in the order the keyboard reaches them: the misc settings, then the colours and fonts.
    QGroupBox* misc = BuildMisc();
    // The right-hand column stacks the three colour groups and the fonts; the last argument of
    // each BuildColours call is that group's column count.
    auto* looks = new QVBoxLayout;
    looks->addWidget(BuildColours(
        QStringLiteral("Colors"), "colorsGroup",
        {{new ColourButton(QStringLiteral("Server Text Colour"), "serverTextColourButton"), &S::servertextcolor},
         {new ColourButton(QStringLiteral("Own Text Colour"), "ownTextColourButton"), &S::owntextcolor},
         {new ColourButton(QStringLiteral("Background Colour"), "backgroundColourButton"), &S::backgroundtextcolor}},
        1));
    looks->addWidget(BuildFonts());
    looks->addWidget(BuildColours(
        QStringLiteral("ListControl Colors"), "listControlColorsGroup",
        {{new ColourButton(QStringLiteral("BG Colour1"), "listBgColour1Button"), &S::listbgcolor1},
         {new ColourButton(QStringLiteral("Text Colour1"), "listTextColour1Button"), &S::listtextcolor1},
         {new ColourButton(QStringLiteral("BG Colour2"), "listBgColour2Button"), &S::listbgcolor2},
         {new ColourButton(QStringLiteral("Text Colour2"), "listTextColour2Button"), &S::listtextcolor2},
         {new ColourButton(QStringLiteral("Bg Fill Color"), "listBgFillColourButton"), &S::listbgfillcolor}},
        2));
    looks->addWidget(BuildColours(
        QStringLiteral("Control Colors"), "controlColorsGroup",
        {{new ColourButton(QStringLiteral("BG Colour"), "controlBgColourButton"), &S::controlbgcolor},
         {new ColourButton(QStringLiteral("Text Colour"), "controlTextColourButton"), &S::controltextcolor}},
        2));
    looks->addStretch();

    auto* layout = new QHBoxLayout(this);
    // Stretch 3 to 2 gives the misc group three fifths of the spare width.
    layout->addWidget(misc, 3);
    layout->addLayout(looks, 2);
}

// Adds a labelled row to form and returns the edit for the caller to bind or keep.
QLineEdit* GeneralSettings::AddEdit(QFormLayout* form, const QString& label, const char* name)
{
    QLineEdit* edit = NamedWidgets::Edit(name, this);
    form->addRow(label, edit);
    return edit;
}

QGroupBox* GeneralSettings::BuildMisc()
{
    auto* group = new QGroupBox(QStringLiteral("Misc Settings"), this);
    group->setObjectName(QStringLiteral("miscSettingsGroup"));
    auto* checks = new QGridLayout;
    const std::vector<QCheckBox*> boxes = {
        Check(QStringLiteral("Start With Site Manager"), "startWithSiteManagerCheckBox", group),
        Check(QStringLiteral("Show Grid in Browser"), "browserGridCheckBox", group),
        Check(QStringLiteral("Check for update on start"), "updateCheckCheckBox", group),
        Check(QStringLiteral("Check password on start"), "startPasswordCheckBox", group),
        Check(QStringLiteral("Debug mode"), "debugCheckBox", group),
        Check(QStringLiteral("Minimize To Tray"), "minimizeToTrayCheckBox", group),
        Check(QStringLiteral("mIRC Style Copy"), "mircCopyCheckBox", group),
        Check(QStringLiteral("Keep site passwords in the desktop keyring"), "keyringCheckBox", group),
    };
    // Every box but the last goes into two columns by index, with i / 2 as the row and i % 2 as
    // the column. The seven boxes fill rows 0 to 3, and the seventh sits alone at row 3, column 0.
    // The eighth then goes at row (8 + 1) / 2 = 4 across both columns.
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        checks->addWidget(boxes[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    // The longest caption gets a row of its own.
    checks->addWidget(boxes.back(), static_cast<int>((boxes.size() + 1) / 2), 0, 1, 2);
    // These bindings follow the vector's indices; reordering the vector without them would tie
    // captions to the wrong settings.
    m_binder.Check(boxes[0], &S::startwithsm);
    m_binder.Check(boxes[1], &S::browsergrid);
    m_binder.Check(boxes[2], &S::updatecheck);
    m_binder.Check(boxes[3], &S::StartPwdCheck);
    m_binder.Check(boxes[4], &S::debug);
    m_binder.Check(boxes[5], &S::traytotray);
    m_binder.Check(boxes[6], &S::mirccpy);
    m_binder.Check(boxes[7], &S::keyring);
    boxes[7]->setToolTip(QStringLiteral("Turning it on or off moves every stored-site and quick-connect password "
                                        "between the site files and the desktop keyring"));

    auto* form = new QFormLayout;
    // The start password edit is not bound; Fill and StartPassword handle it through m_password.
    m_passwordEdit = AddEdit(form, QStringLiteral("Startup password"), "startPasswordEdit");
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    QLineEdit* interval = NamedWidgets::Edit("updateIntervalEdit", group);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(interval);
    intervalRow->addWidget(new QLabel(QStringLiteral("<- 0 for everytime"), group));
    form->addRow(QStringLiteral("Interval (days) update check"), intervalRow);
    // The form made a label for the row's caption; pointing it at the edit lets the label's
    // shortcut and screen readers reach the edit inside the row layout.
    qobject_cast<QLabel*>(form->labelForField(intervalRow))->setBuddy(interval);
    // A non-number typed here is stored as 0, which the hint beside the edit gives as every time.
    m_binder.Number(interval, &S::updatecheckinterval);

    QLineEdit* antiIdle = AddEdit(form, QStringLiteral("Anti Idle Command"), "antiIdleCommandEdit");
    // The anti-idle command and interval sit in a nested member, so lambdas reach them instead of
    // member pointers.
    m_binder.Text(
        antiIdle, [](auto& s) -> auto& { return s.antiidle.command; });
    QLineEdit* antiIdleInterval = AddEdit(form, QStringLiteral("Interval (s)"), "antiIdleIntervalEdit");
    m_binder.Number(
        antiIdleInterval, [](auto& s) -> auto& { return s.antiidle.interval; });

    // Kept for the file; the panes keep all text until they are cleared, so it is not offered.
    QLineEdit* buffer = AddEdit(form, QStringLiteral("Window Buffer"), "windowBufferEdit");
    m_binder.Number(buffer, &S::windowbuffer);
    // The row is hidden but its binding stays, so Store writes the loaded value back unchanged.
    form->setRowVisible(buffer, false);

    m_viewerEdit = NamedWidgets::Edit("externalViewerEdit", group);
    QPushButton* browse = NamedWidgets::Button(QStringLiteral("Browse..."), "externalViewerBrowseButton", group);
    // Not auto-default, so it does not become the Enter button when it takes focus.
    browse->setAutoDefault(false);
    browse->setAccessibleName(QStringLiteral("Browse for the external viewer"));
    connect(browse, &QPushButton::clicked, this, &GeneralSettings::BrowseViewer);
    auto* viewerRow = new QHBoxLayout;
    viewerRow->addWidget(m_viewerEdit);
    viewerRow->addWidget(browse);
    form->addRow(QStringLiteral("External Viewer (For .txt, .nfo etc).\nLeave Empty for system default"), viewerRow);
    qobject_cast<QLabel*>(form->labelForField(viewerRow))->setBuddy(m_viewerEdit);
    m_viewerEdit->setAccessibleName(QStringLiteral("External Viewer"));
    m_binder.Text(m_viewerEdit, &S::externalviewer);

    m_binder.Text(AddEdit(form, QStringLiteral("Titelbar when connected"), "titleBarEdit"), &S::titelbar);
    m_binder.Text(AddEdit(form, QStringLiteral("Info text (Under cmd field)"), "infoTextEdit"), &S::InfoStr);

    // Lets the edits and row layouts widen with the group.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(checks);
    layout->addLayout(form);
    // Room for a title format or a viewer path to show whole.
    group->setMinimumWidth(600);
    layout->addStretch();
    return group;
}

QGroupBox* GeneralSettings::BuildColours(const QString& title, const char* name,
                                         std::vector<std::pair<ColourButton*, uint32_t AppSettings::*>> buttons,
                                         int columns)
{
    // Puts each button into the grid by index, with i / columns as the row and i % columns as the
    // column. With five buttons in two columns, the fifth lands alone in row 2, column 0. The
    // buttons arrive without a parent and are given the group here, and each pair is also kept in
    // m_colours for Fill and Store.
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(group);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].first->setParent(group);
        grid->addWidget(buttons[i].first, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        m_colours.push_back(buttons[i]);
    }
    return group;
}

QGroupBox* GeneralSettings::BuildFonts()
{
    auto* group = new QGroupBox(QStringLiteral("Fonts"), this);
    group->setObjectName(QStringLiteral("fontsGroup"));
    auto* grid = new QGridLayout(group);
    // These hold the three captions and members, and names gives each button's object name by the
    // same index, so both arrays must match the loop's count of 3.
    const std::pair<const char*, FontDescription AppSettings::*> fonts[] = {
        {"Main Window Font", &S::mainfont},
        {"Popup Window Font", &S::windowfont},
        {"Browser Response Font", &S::bresponsefont}};
    const char* names[] = {"mainFontButton", "popupFontButton", "browserFontButton"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new FontButton(QLatin1String(fonts[i].first), names[i], group);
        grid->addWidget(button, i, 0);
        grid->addWidget(button->Sample(), i, 1);
        m_fonts.emplace_back(button, fonts[i].second);
    }
    // The sample column takes the spare width.
    grid->setColumnStretch(1, 1);
    return group;
}

void GeneralSettings::Fill(const AppSettings& settings, const std::optional<std::string>& startPassword)
{
    // The binder fills first, then the colour and font buttons; each Fill overwrites their working
    // values with the record's.
    m_binder.Fill(settings);
    for (auto [button, member] : m_colours)
        button->SetColour(settings.*member);
    for (auto [button, member] : m_fonts)
        button->SetDescription(settings.*member);
    // With no stored password the edit starts empty. m_password remembers what was shown, so
    // StartPassword can return the stored bytes while the edit is unchanged.
    m_password = ByteText::Shown::Of(startPassword.value_or(std::string()));
    m_passwordEdit->setText(m_password.text);
}

void GeneralSettings::Store(AppSettings& settings) const
{
    m_binder.Store(settings);
    // The buttons change only their own working values when a chooser is accepted; these loops are
    // where those values reach the record.
    for (auto [button, member] : m_colours)
        settings.*member = button->Colour();
    for (auto [button, member] : m_fonts)
        settings.*member = button->Description();
}

std::string GeneralSettings::StartPassword() const
{
    // Reads through m_password, so an edit left as Fill set it gives back the stored bytes.
    return m_password.Read(m_passwordEdit->text());
}

void GeneralSettings::BrowseViewer()
{
    // Programs here seldom have an extension, so every file is offered first.
    const QString path = FileDialog::open(this, QStringLiteral("External Viewer"), m_viewerEdit->text(),
                                          QStringLiteral("All files (*);;Executable Files (*.AppImage *.sh)"));
    // An empty path leaves the edit as it was.
    if (!path.isEmpty())
        m_viewerEdit->setText(path);
}
