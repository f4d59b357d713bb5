#pragma once

#include "ui/settings/SettingsBinder.h"

#include <QWidget>
#include <vector>

class QLineEdit;

// The "Commands" page of the settings window: which SITE command of a site has the reply layout of
// each standard glFTPD command.
class CommandSettings : public QWidget
{
    Q_OBJECT
public:
    explicit CommandSettings(QWidget* parent = nullptr);

    void Fill(const AppSettings& settings);
    void Store(AppSettings& settings) const;
    // The first edit left empty (a page would send a bare "SITE " with it), or nullptr.
    QLineEdit* FirstEmpty() const;

private:
    SettingsBinder m_binder;
    std::vector<QLineEdit*> m_edits;
};
