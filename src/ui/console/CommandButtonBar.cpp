/*
 * Builds ten numbered command buttons in a two-row, five-column grid. Each number exists as a
 * plain QPushButton and as a SkinButton in the same cell, and a click on either emits
 * buttonClicked with that number, 1 to 10. ApplyButtons hides every button, then shows the chosen
 * variant for each button that has a command, and records whether any was shown.
 */
#include "ui/console/CommandButtonBar.h"

#include "store/AppSettings.h"
#include "toolkit/ByteText.h"
#include "toolkit/SkinButton.h"

#include <QGridLayout>
#include <QPushButton>

CommandButtonBar::CommandButtonBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("commandButtonBar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // Position comes from the index: i = 6 (button 7) lands in row 6 / 5 = 1 and column 6 % 5 = 1.
    for (int i = 0; i < kButtons; ++i) {
        const int number = i + 1;
        auto* plain = new QPushButton(this);
        plain->setObjectName(QStringLiteral("commandButton%1").arg(number));
        auto* skinned = new SkinButton(this);
        skinned->setObjectName(QStringLiteral("skinnedCommandButton%1").arg(number));
        plain->hide();
        skinned->hide();
        // Both variants share one cell, so a button keeps its place whichever is shown.
        grid->addWidget(plain, i / 5, i % 5);
        grid->addWidget(skinned, i / 5, i % 5);
        // number is captured by value, so each lambda reports its own button.
        connect(plain, &QPushButton::clicked, this, [this, number] { emit buttonClicked(number); });
        connect(skinned, &SkinButton::clicked, this, [this, number] { emit buttonClicked(number); });
        m_plain[static_cast<size_t>(i)] = plain;
        m_skinned[static_cast<size_t>(i)] = skinned;
    }
    // Equal stretch with an 80 px minimum shares the bar's width evenly across the five columns.
    for (int column = 0; column < 5; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 80);
    }
    for (int row = 0; row < 2; ++row)
        grid->setRowMinimumHeight(row, 24);
}

void CommandButtonBar::ApplyButtons(const AppSettings& settings)
{
    for (int i = 0; i < kButtons; ++i) {
        // Hiding all first makes a button whose command was cleared, or the variant no longer
        // chosen, disappear.
        m_plain[static_cast<size_t>(i)]->hide();
        m_skinned[static_cast<size_t>(i)]->hide();
    }
    const bool skin = UsesSkin(settings.buttonstyle);
    m_anyShown = false;
    for (int i = 0; i < kButtons; ++i) {
        const AppSettings::ButtonCommand& button = settings.buttoncmd[static_cast<size_t>(i)];
        // A button with an empty command stays hidden, whatever its caption.
        if (button.command.empty())
            continue;
        m_anyShown = true;
        const QString caption = ByteText::Decode(button.caption);
        if (skin) {
            SkinButton* skinned = m_skinned[static_cast<size_t>(i)];
            // The skin is set on every apply, since the button style may have changed since the
            // last one.
            skinned->SetSkin(settings.buttonstyle);
            skinned->setText(caption);
            skinned->show();
        } else {
            m_plain[static_cast<size_t>(i)]->setText(caption);
            m_plain[static_cast<size_t>(i)]->show();
        }
    }
}
