/*
 * Settings page for the command buttons and the custom button style. Each button row binds its
 * command, caption and M and B boxes to the matching AppSettings fields through m_binder, which
 * copies them in on Fill and out on Store. The style boxes behave as a single choice and are
 * converted to and from buttonstyle. Store writes the style from the boxes only if one was toggled
 * since the last Fill; otherwise it writes back the value Fill read.
 */
#include "ui/settings/ButtonsSettings.h"

#include "toolkit/SkinButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ButtonsSettings::ButtonsSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("buttonsSettings"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildButtons(), 1);
    // The buttons grid takes the spare width; the styles group keeps its own size and sits at the
    // top.
    layout->addWidget(BuildStyles(), 0, Qt::AlignTop);
}

QGroupBox* ButtonsSettings::BuildButtons()
{
    auto* group = new QGroupBox(QStringLiteral("Command Buttons"), this);
    group->setObjectName(QStringLiteral("commandButtonsGroup"));
    auto* grid = new QGridLayout(group);
    // Rows 0 and 1 hold the headings, so button rows start at 2.
    grid->setVerticalSpacing(3);
    // One heading per column, where the old window had one label with a run of blanks between them.
    grid->addWidget(new QLabel(QStringLiteral("Command"), group), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Caption"), group), 1, 2);
    auto* showLabel = new QLabel(QStringLiteral("Show Response\nin text window:"), group);
    // The heading spans columns 3 and 4, above the M and B columns.
    grid->addWidget(showLabel, 0, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("M"), group), 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("B"), group), 1, 4, Qt::AlignCenter);
    for (int i = 0; i < AppSettings::kButtonCount; ++i) {
        const int number = i + 1;
        const int row = i + 2;
        const auto index = static_cast<size_t>(i);
        auto* label = new QLabel(QStringLiteral("#%1").arg(number), group);
        auto* command = new QLineEdit(group);
        command->setObjectName(QStringLiteral("buttonCommandEdit%1").arg(number));
        command->setAccessibleName(QStringLiteral("Command #%1").arg(number));
        label->setBuddy(command);
        auto* caption = new QLineEdit(group);
        caption->setObjectName(QStringLiteral("buttonCaptionEdit%1").arg(number));
        caption->setAccessibleName(QStringLiteral("Caption #%1").arg(number));
        caption->setMaximumWidth(160);
        auto* m = new QCheckBox(group);
        m->setObjectName(QStringLiteral("buttonShowMCheckBox%1").arg(number));
        m->setAccessibleName(QStringLiteral("M #%1: show the response in Command Responses").arg(number));
        m->setToolTip(m->accessibleName());
        auto* b = new QCheckBox(group);
        b->setObjectName(QStringLiteral("buttonShowBCheckBox%1").arg(number));
        b->setAccessibleName(QStringLiteral("B #%1: show the response in Browser Responses").arg(number));
        b->setToolTip(b->accessibleName());
        grid->addWidget(label, row, 0);
        grid->addWidget(command, row, 1);
        grid->addWidget(caption, row, 2);
        grid->addWidget(m, row, 3, Qt::AlignCenter);
        grid->addWidget(b, row, 4, Qt::AlignCenter);
        // index is captured by value, so each accessor reaches its own button's slot when the
        // binder later fills or stores.
        m_binder.Text(
            command, [index](auto& s) -> auto& { return s.buttoncmd[index].command; });
        m_binder.Text(
            caption, [index](auto& s) -> auto& { return s.buttoncmd[index].caption; });
        m_binder.Check(
            m, [index](auto& s) -> auto& { return s.ccmdshow[index].m; });
        m_binder.Check(
            b, [index](auto& s) -> auto& { return s.ccmdshow[index].b; });
    }
    // Stretch on the row after the last button keeps the rows packed at the top.
    grid->setRowStretch(AppSettings::kButtonCount + 2, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* ButtonsSettings::BuildStyles()
{
    auto* group = new QGroupBox(QStringLiteral("Custom Button Styles"), this);
    group->setObjectName(QStringLiteral("buttonStylesGroup"));
    auto* grid = new QGridLayout(group);
    for (int style = 1; style <= sitekeep::settings::kButtonStyles; ++style) {
        auto* box = new QCheckBox(QStringLiteral("Style %1").arg(style), group);
        box->setObjectName(QStringLiteral("buttonStyleCheckBox%1").arg(style));
        // Styles are numbered from 1 but stored from index 0.
        m_styles[static_cast<size_t>(style - 1)] = box;
        connect(box, &QCheckBox::toggled, this, [this, style](bool checked) { StyleToggled(style, checked); });
        // The "Test" button wears the style it stands beside.
        QAbstractButton* test = nullptr;
        // Style 1 tests with a plain push button; every other style uses a SkinButton wearing that
        // skin.
        if (style == 1) {
            test = new QPushButton(QStringLiteral("Test"), group);
        } else {
            auto* skinned = new SkinButton(group);
            skinned->SetSkin(style);
            skinned->setText(QStringLiteral("Test"));
            skinned->setFocusPolicy(Qt::StrongFocus);
            test = skinned;
        }
        test->setObjectName(QStringLiteral("buttonStyleTestButton%1").arg(style));
        test->setAccessibleName(QStringLiteral("Test style %1").arg(style));
        test->setMinimumWidth(80);
        grid->addWidget(box, style - 1, 0);
        grid->addWidget(test, style - 1, 1);
    }
    return group;
}

// Any toggle, including an uncheck, marks the style changed. Checking one box unchecks the others,
// and their toggled(false) only sets the flag again. Unchecking the checked box leaves none
// checked.
void ButtonsSettings::StyleToggled(int style, bool checked)
{
    m_styleChanged = true;
    if (!checked)
        return;
    for (int other = 1; other <= sitekeep::settings::kButtonStyles; ++other) {
        if (other != style)
            StyleBox(other)->setChecked(false);
    }
}

void ButtonsSettings::Fill(const AppSettings& settings)
{
    m_binder.Fill(settings);
    // setChecked fires toggled, which sets m_styleChanged, so the flag is cleared only after the
    // boxes are filled.
    const auto boxes = sitekeep::settings::ButtonStyleBoxes(settings.buttonstyle);
    for (size_t i = 0; i < boxes.size(); ++i)
        m_styles[i]->setChecked(boxes[i]);
    m_storedStyle = settings.buttonstyle;
    m_styleChanged = false;
}

void ButtonsSettings::Store(AppSettings& settings) const
{
    m_binder.Store(settings);
    if (!m_styleChanged) {
        // Unchanged, the style goes back exactly as Fill received it rather than being rebuilt
        // from the boxes.
        settings.buttonstyle = m_storedStyle;
        return;
    }
    std::array<bool, sitekeep::settings::kButtonStyles> checked{};
    for (size_t i = 0; i < checked.size(); ++i)
        checked[i] = m_styles[i]->isChecked();
    settings.buttonstyle = sitekeep::settings::ButtonStyleOf(checked);
}
