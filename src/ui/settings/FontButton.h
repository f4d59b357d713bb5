#pragma once

#include "store/FontDescription.h"

#include <QPushButton>

class QLabel;

// A settings font on a button, with a sample beside it that names the font in that font. A click
// opens the font chooser on the working description; OK replaces it, Cancel leaves it.
class FontButton : public QPushButton
{
    Q_OBJECT
public:
    FontButton(const QString& caption, const char* objectName, QWidget* parent = nullptr);

    void SetDescription(const FontDescription& description);
    const FontDescription& Description() const { return m_description; }
    // The sample that the page puts beside the button.
    QLabel* Sample() const { return m_sample; }

private:
    void Choose();

    FontDescription m_description;
    QLabel* m_sample;
};
