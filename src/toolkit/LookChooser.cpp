/*
 * Asks for a colour or a font through Qt's dialogs and gives nullopt on Cancel. In test mode it
 * instead records the request and answers from separate colour and font queues held in a
 * process-wide Hook. Each recorded Shown keeps the initial value in the field of its kind and a
 * default-constructed value in the other field.
 */
#include "toolkit/LookChooser.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QQueue>

namespace {

struct Hook
{
    bool testMode = false;
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QFont>> fonts;
    QList<LookChooser::Shown> shown;
};

Hook& hook()
{
    static Hook instance;
    return instance;
}

template <typename T> std::optional<T> NextAnswer(QQueue<std::optional<T>>& answers)
{
    // An empty queue answers as Cancel, and so does a queued nullopt, so tests can script a cancel
    // explicitly.
    return answers.isEmpty() ? std::nullopt : answers.dequeue();
}

} // namespace

std::optional<QColor> LookChooser::colour(QWidget* parent, const QString& caption, const QColor& initial)
{
    Hook& h = hook();
    if (h.testMode) {
        h.shown.append(Shown{caption, initial, {}});
        return NextAnswer(h.colours);
    }
    const QColor chosen = QColorDialog::getColor(initial, parent, caption);
    // QColorDialog returns an invalid colour on Cancel, which becomes nullopt here.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QFont> LookChooser::font(QWidget* parent, const QString& caption, const QFont& initial)
{
    Hook& h = hook();
    if (h.testMode) {
        h.shown.append(Shown{caption, {}, initial});
        return NextAnswer(h.fonts);
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, caption);
    // QFontDialog returns a font either way, so only ok tells a choice from a cancel.
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

void LookChooser::setTestMode(bool on)
{
    hook().testMode = on;
}

void LookChooser::setNextColour(const std::optional<QColor>& answer)
{
    hook().colours.enqueue(answer);
}

void LookChooser::setNextFont(const std::optional<QFont>& answer)
{
    hook().fonts.enqueue(answer);
}

void LookChooser::clearAnswers()
{
    // Both answer queues are cleared together, while the record of shown requests is kept until
    // clearShown.
    hook().colours.clear();
    hook().fonts.clear();
}

QList<LookChooser::Shown> LookChooser::shown()
{
    return hook().shown;
}

void LookChooser::clearShown()
{
    hook().shown.clear();
}
