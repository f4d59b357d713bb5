#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The colour and font choosers of the program, so the GUI tests can answer them. In test mode no
// chooser is shown: each call is recorded and answered from the queue of next answers; an empty
// answer, or an empty queue, is Cancel.
class LookChooser
{
public:
    struct Shown
    {
        QString caption;
        QColor colour; // the colour the chooser opened on (colour choosers)
        QFont font;    // the font the chooser opened on (font choosers)
    };

    // The chosen colour, or nothing when cancelled.
    static std::optional<QColor> colour(QWidget* parent, const QString& caption, const QColor& initial);
    // The chosen font (screen fonts, with the underline and strike-out effects), or nothing.
    static std::optional<QFont> font(QWidget* parent, const QString& caption, const QFont& initial);

    // Test hook.
    static void setTestMode(bool on);
    static void setNextColour(const std::optional<QColor>& answer);
    static void setNextFont(const std::optional<QFont>& answer);
    static void clearAnswers();
    static QList<Shown> shown();
    static void clearShown();
};
