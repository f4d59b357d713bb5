#pragma once

#include <QWidget>
#include <array>

struct AppSettings;
class SkinButton;
class QPushButton;

// The ten command buttons in two rows (1 to 5 above, 6 to 10 below). Every number exists as a plain
// and a skinned button in the same place; "buttonstyle" chooses which of the two is shown.
class CommandButtonBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtons = 10;

    explicit CommandButtonBar(QWidget* parent = nullptr);

    // Hides all twenty, then shows each button with a command in the chosen variant, with its caption.
    void ApplyButtons(const AppSettings& settings);
    static bool UsesSkin(int buttonStyle) { return buttonStyle >= 2 && buttonStyle <= 7; }
    // Whether the last ApplyButtons showed any button at all.
    bool AnyShown() const { return m_anyShown; }

    // number is 1 to 10.
    QPushButton* PlainButton(int number) const { return m_plain.at(static_cast<size_t>(number - 1)); }
    SkinButton* SkinnedButton(int number) const { return m_skinned.at(static_cast<size_t>(number - 1)); }

signals:
    void buttonClicked(int number);

private:
    std::array<QPushButton*, kButtons> m_plain{};
    std::array<SkinButton*, kButtons> m_skinned{};
    bool m_anyShown = false;
};
