#pragma once

#include <QComboBox>
#include <string>
#include <vector>

// The "Daemon" / "Daemon Type" list of the connect windows. Nothing is chosen until the operator picks
// an item or a site is shown.
class DaemonCombo : public QComboBox
{
    Q_OBJECT
public:
    // sorted: the site manager's and the new-site window's order; else quick connect's.
    explicit DaemonCombo(bool sorted, QWidget* parent = nullptr);

    // Chooses the first item that begins with ftpd (ignoring case), or none.
    void SetDaemon(const std::string& ftpd);
    // The chosen item's text; empty when none is chosen.
    std::string Daemon() const;

private:
    std::vector<std::string> m_choices;
};
