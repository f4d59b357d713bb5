/*
 * Puts list colours from the settings onto a view. Apply installs one delegate per view and stores
 * two background and text pairs on it. initStyleOption then picks a pair for each item by the
 * parity of its row, while the palette's Base colour fills the area below the rows.
 */
#include "toolkit/ListColourDelegate.h"

#include "store/AppSettings.h"
#include "toolkit/SettingsLook.h"

#include <QAbstractItemView>

ListColourDelegate::ListColourDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ListColourDelegate::Apply(QAbstractItemView* view, const AppSettings& settings)
{
    auto* delegate = qobject_cast<ListColourDelegate*>(view->itemDelegate());
    // A second Apply on the same view reuses the delegate it finds, so delegates never stack and
    // only the colours change.
    if (!delegate) {
        delegate = new ListColourDelegate(view);
        view->setItemDelegate(delegate);
    }
    delegate->m_background[0] = SettingsLook::Colour(settings.listbgcolor1);
    delegate->m_background[1] = SettingsLook::Colour(settings.listbgcolor2);
    delegate->m_text[0] = SettingsLook::Colour(settings.listtextcolor1);
    delegate->m_text[1] = SettingsLook::Colour(settings.listtextcolor2);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, SettingsLook::Colour(settings.listbgfillcolor));
    view->setPalette(palette);
    // Visible rows are repainted, so changed colours show without waiting for the next paint.
    view->viewport()->update();
}

void ListColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Example: rows 0 and 2 take the first pair, and rows 1 and 3 take the second.
    const int kind = index.row() % 2;
    option->backgroundBrush = m_background[kind];
    option->palette.setColor(QPalette::Text, m_text[kind]);
}
