/*
 * Shows the daemon choices from the store's rules as decoded items and maps a chosen row back to
 * the undecoded choice bytes, so the rows of the combo and m_choices share one index.
 */
#include "ui/sites/DaemonCombo.h"

#include "store/SiteRules.h"
#include "toolkit/ByteText.h"

DaemonCombo::DaemonCombo(bool sorted, QWidget* parent) : QComboBox(parent), m_choices(DaemonChoices(sorted))
{
    for (const std::string& choice : m_choices)
        addItem(ByteText::Decode(choice));
    // Index -1 leaves no item chosen, so Daemon() returns empty until SetDaemon or the operator
    // picks one.
    setCurrentIndex(-1);
}

void DaemonCombo::SetDaemon(const std::string& ftpd)
{
    setCurrentIndex(FindDaemonChoice(m_choices, ftpd));
}

std::string DaemonCombo::Daemon() const
{
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(m_choices.size()))
        return {};
    return m_choices[static_cast<size_t>(index)];
}
