#include "gui/support/Captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

QStringList CutCaptions(QWidget* page)
{
    QStringList cut;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(page))
            continue;
        QString text;
        int margin = 0;
        if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            text = button->text();
            // A push button draws a frame around its text, a check box its box before it.
            margin = qobject_cast<QCheckBox*>(child) ? button->iconSize().width() : 4;
        } else if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap()) {
            text = label->text();
        }
        // A mnemonic's "&" is drawn as an underline, not as a character ("&&" is one "&").
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (!text.isEmpty() && child->width() < child->fontMetrics().horizontalAdvance(text) + margin)
            cut << text;
    }
    return cut;
}
