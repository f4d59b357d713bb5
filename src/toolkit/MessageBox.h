#pragma once

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>

class QWidget;

// Every modal message box of the program goes through here, so the GUI tests can answer them.
// In test mode no box is shown: each call is recorded and answered from the queue of next answers;
// with the queue empty it gets the answer of its Escape key (No, Cancel or OK).
class MessageBox
{
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    enum class Icon
    {
        None,
        Information,
        Question,
        Warning,
        Stop
    };

    struct Shown
    {
        Icon icon = Icon::None;
        QString caption;
        QString text;
        Buttons buttons;
    };

    // An empty caption becomes the program's name, "Tarn Sitekeep", as a plain box of the old program had.
    static Button show(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                       Buttons buttons = QMessageBox::Ok, Button defaultButton = QMessageBox::NoButton);

    static Button plain(QWidget* parent, const QString& text, const QString& caption = QString());
    static Button information(QWidget* parent, const QString& caption, const QString& text);
    static Button warning(QWidget* parent, const QString& caption, const QString& text);
    static Button stop(QWidget* parent, const QString& caption, const QString& text);
    // Yes and No unless other buttons are given.
    static Button question(QWidget* parent, const QString& caption, const QString& text,
                           Buttons buttons = QMessageBox::Yes | QMessageBox::No,
                           Button defaultButton = QMessageBox::NoButton);

    // Standard buttons that carry texts of their own ("Trust always"); the answer is still the button.
    using ButtonTexts = QList<QPair<Button, QString>>;
    static Button withTexts(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                            const ButtonTexts& buttons, Button defaultButton);

    // Test hook.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(Button answer);
    static void clearAnswers();
    static QList<Shown> shown();
    static Shown lastShown();
    static void clearShown();

private:
    static Button escapeAnswer(Buttons buttons);
    static Button ask(QWidget* parent, Icon icon, const QString& caption, const QString& text, Buttons buttons,
                      Button defaultButton, const ButtonTexts& texts);
};
