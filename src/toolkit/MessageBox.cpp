/*
 * Puts every message box through ask(), which cleans the caption and text through ByteText and
 * then either shows a real QMessageBox or, in test mode, records the call and answers it. The
 * public helpers differ only in icon and buttons; withTexts also passes its own button labels. In
 * test mode the recorded Shown entries and the queued answers live in the one shared Hook, and an
 * empty queue falls back to escapeAnswer.
 */
#include "toolkit/MessageBox.h"

#include "toolkit/ByteText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QQueue>

namespace {

// State shared by all test-mode calls: shown grows by one entry per call and answers shrinks by
// one per answered call.
struct Hook
{
    bool testMode = false;
    QQueue<MessageBox::Button> answers;
    QList<MessageBox::Shown> shown;
};

// A function-local static, so the state exists from the first call, including calls made before
// the application object.
Hook& hook()
{
    static Hook instance;
    return instance;
}

// Stop maps to Qt's Critical icon; None, and any value not listed, gives no icon.
QMessageBox::Icon toQtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Stop:
        return QMessageBox::Critical;
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBox::Button MessageBox::show(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                                    Buttons buttons, Button defaultButton)
{
    return ask(parent, icon, caption, text, buttons, defaultButton, {});
}

MessageBox::Button MessageBox::withTexts(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                                         const ButtonTexts& buttons, Button defaultButton)
{
    // The standard buttons are the union of the labelled ones, so escapeAnswer and test-mode
    // records see the same set as a plain call would.
    Buttons standard;
    for (const auto& [button, label] : buttons)
        standard |= button;
    return ask(parent, icon, caption, text, standard, defaultButton, buttons);
}

MessageBox::Button MessageBox::ask(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                                   Buttons buttons, Button defaultButton, const ButtonTexts& texts)
{
    // Captions and texts often name a remote file or quote a reply: nothing in them may start a line
    // or reorder the text (the text keeps its own line feeds).
    const QString title = caption.isEmpty() ? QStringLiteral("Tarn Sitekeep") : ByteText::Line(caption);
    // Test-mode records hold these cleaned strings, so tests compare what a real box would have
    // shown.
    const QString body = ByteText::Lines(text);
    Hook& h = hook();
    if (h.testMode) {
        h.shown.append(Shown{icon, title, body, buttons});
        // A queued answer is returned even if it is not one of the offered buttons.
        if (!h.answers.isEmpty())
            return h.answers.dequeue();
        return escapeAnswer(buttons);
    }

    // With own labels the box starts with no standard buttons, so each answer comes only from the
    // labelled buttons added below.
    QMessageBox box(toQtIcon(icon), title, body, texts.isEmpty() ? buttons : QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Buttons with texts of their own keep the order they are given in, whatever the platform's
    // order of standard buttons.
    QList<QPair<QAbstractButton*, Button>> own;
    for (const auto& [button, label] : texts) {
        QPushButton* b = box.addButton(label, QMessageBox::ActionRole);
        own.append({b, button});
        // The labelled button that stands for the escape answer (Cancel, else No, else OK) also
        // answers the Escape key.
        if (button == escapeAnswer(buttons))
            box.setEscapeButton(b);
        if (button == defaultButton)
            box.setDefaultButton(b);
    }
    if (texts.isEmpty() && defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = box.exec();
    // exec's result is not a standard button here; the clicked button is found by pointer, and a
    // box closed without a click gives the escape answer.
    if (!texts.isEmpty()) {
        for (const auto& [b, button] : own)
            if (box.clickedButton() == b)
                return button;
        return escapeAnswer(buttons);
    }
    // Closing the box with the title bar gives the Escape answer, not a button the user never pressed.
    const Button chosen = static_cast<Button>(result);
    return buttons.testFlag(chosen) ? chosen : escapeAnswer(buttons);
}

MessageBox::Button MessageBox::plain(QWidget* parent, const QString& text, const QString& caption)
{
    return show(parent, Icon::None, caption, text);
}

MessageBox::Button MessageBox::information(QWidget* parent, const QString& caption, const QString& text)
{
    return show(parent, Icon::Information, caption, text);
}

MessageBox::Button MessageBox::warning(QWidget* parent, const QString& caption, const QString& text)
{
    return show(parent, Icon::Warning, caption, text);
}

MessageBox::Button MessageBox::stop(QWidget* parent, const QString& caption, const QString& text)
{
    return show(parent, Icon::Stop, caption, text);
}

MessageBox::Button MessageBox::question(QWidget* parent, const QString& caption, const QString& text, Buttons buttons,
                                        Button defaultButton)
{
    return show(parent, Icon::Question, caption, text, buttons, defaultButton);
}

void MessageBox::setTestMode(bool on)
{
    hook().testMode = on;
    // Turning test mode off empties both lists, so one test's leftovers cannot answer or pollute
    // the next.
    if (!on) {
        clearAnswers();
        clearShown();
    }
}

bool MessageBox::testMode()
{
    return hook().testMode;
}

void MessageBox::setNextAnswer(Button answer)
{
    hook().answers.enqueue(answer);
}

void MessageBox::clearAnswers()
{
    hook().answers.clear();
}

QList<MessageBox::Shown> MessageBox::shown()
{
    return hook().shown;
}

MessageBox::Shown MessageBox::lastShown()
{
    const QList<Shown>& list = hook().shown;
    // With nothing recorded this is a default Shown: no icon, empty caption and text, no buttons.
    return list.isEmpty() ? Shown{} : list.last();
}

void MessageBox::clearShown()
{
    hook().shown.clear();
}

// Cancel wins over No, No over OK: for Yes|No|Cancel the answer is Cancel, for Yes|No it is No,
// and for OK alone it is OK.
MessageBox::Button MessageBox::escapeAnswer(Buttons buttons)
{
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Ok;
}
