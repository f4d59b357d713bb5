#pragma once

#include <QPushButton>
#include <cstdint>

// A settings colour on a button: the caption with a swatch of the working colour. A click opens the
// colour chooser on it; OK replaces the working colour, Cancel leaves it.
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    ColourButton(const QString& caption, const char* objectName, QWidget* parent = nullptr);

    void SetColour(uint32_t colour); // 0x00BBGGRR
    uint32_t Colour() const { return m_colour; }

private:
    void Choose();

    uint32_t m_colour = 0;
};
