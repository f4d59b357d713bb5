/*
 * Reports the object names of the edits, combo boxes, item views and buttons on a page that have
 * neither an accessible name nor a captioned QLabel buddy nor a caption of their own, or that Tab
 * cannot reach. A first pass collects every widget that a label with text names as its buddy, and
 * the second pass checks each control against that set.
 */
#include "gui/support/Labels.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QWidget>

QStringList UnlabelledControls(QWidget* page)
{
    QSet<const QWidget*> labelled;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (label->buddy() && !label->text().isEmpty())
            labelled.insert(label->buddy());
    }
    QStringList missing;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                           qobject_cast<QAbstractItemView*>(child);
        auto* button = qobject_cast<QAbstractButton*>(child);
        if (!field && !button)
            continue;
        if (qobject_cast<QLineEdit*>(child) && qobject_cast<QComboBox*>(child->parentWidget()))
            continue; // the edit inside an editable combo box
        // An empty object name is skipped as well, so only named controls can ever appear in the
        // result.
        if (child->objectName().startsWith(QStringLiteral("qt_")) || !child->objectName().size())
            continue; // parts of Qt's own widgets (scroll bars, header buttons)
        const bool named =
            !child->accessibleName().isEmpty() || labelled.contains(child) || (button && !button->text().isEmpty());
        // TabFocus is one bit of the policy: StrongFocus and WheelFocus include it, while
        // ClickFocus and NoFocus do not.
        const bool reachable = child->focusPolicy() & Qt::TabFocus;
        if (!named || !reachable)
            missing << child->objectName();
    }
    return missing;
}
