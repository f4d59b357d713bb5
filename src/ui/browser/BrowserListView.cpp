/*
 * Sets up the browser's QTreeView as a flat, read-only table with whole-row selection, and handles
 * its keys and context menu. A private delegate colours each row by its parity and may draw grid
 * lines; SetGrid and SetColours only change the delegate's fields and repaint. F5 and plain ASCII
 * letters or digits are handled here before the tree view sees them.
 */
#include "ui/browser/BrowserListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

class BrowserListView::RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Index 0 serves even rows and index 1 odd rows. An invalid colour leaves the style's own
    // choice.
    QColor text[2];
    QColor background[2];
    bool grid = true;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid)
            return;
        // save and restore keep the pen change from reaching later painting.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Only the right and bottom edges are drawn, so neighbouring cells together give one line
        // between each pair.
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int kind = index.row() % 2;
        if (background[kind].isValid())
            option->backgroundBrush = background[kind];
        if (text[kind].isValid())
            option->palette.setColor(QPalette::Text, text[kind]);
    }
};

BrowserListView::BrowserListView(QWidget* parent) : QTreeView(parent), m_delegate(new RowDelegate(this))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // 100,000 rows lay out at once
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    // Release names share long beginnings: a cut name keeps its end (".nfo", "-GRP"), which tells the
    // entries apart; the whole name is the tooltip.
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegate(m_delegate);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
}

void BrowserListView::SetGrid(bool on)
{
    m_grid = on;
    m_delegate->grid = on;
    viewport()->update();
}

void BrowserListView::SetColours(QColor text1, QColor background1, QColor text2, QColor background2, QColor fill)
{
    m_delegate->text[0] = text1;
    m_delegate->background[0] = background1;
    m_delegate->text[1] = text2;
    m_delegate->background[1] = background2;
    // Base colours the viewport where no row is painted, such as below the last row.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, fill);
    colours.setColor(QPalette::Text, text1);
    setPalette(colours);
    viewport()->update();
}

int BrowserListView::NextRowStartingWith(QChar c) const
{
    const QAbstractItemModel* rows = model();
    if (!rows)
        return -1;
    const int count = rows->rowCount();
    // With no current row the search starts at row 0, because from + 1 is 0.
    const int from = currentIndex().isValid() ? currentIndex().row() : -1;
    const QChar wanted = c.toCaseFolded();
    for (int step = 1; step <= count; ++step) {
        // The search wraps round. With 5 rows and current row 3, steps 1 to 5 visit rows 4, 0, 1,
        // 2, 3, so the current row is checked last. With no rows the loop never runs and the
        // result is -1.
        const int row = (from + step) % count;
        const QString name = rows->index(row, 0).data().toString();
        if (!name.isEmpty() && name.at(0).toCaseFolded() == wanted)
            return row;
    }
    return -1;
}

void BrowserListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        emit refreshRequested();
        return;
    }
    const QString typed = event->text();
    // Shift and keypad are allowed so that capitals and keypad digits jump too. Ctrl or Alt
    // combinations go on to the tree view.
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    // Non-ASCII characters fall through to the normal key handling.
    if (plain && typed.size() == 1 && typed.at(0).isLetterOrNumber() && typed.at(0).unicode() < 128) {
        const int row = NextRowStartingWith(typed.at(0));
        if (row >= 0) {
            const QModelIndex target = model()->index(row, 0);
            setCurrentIndex(target); // selects it alone and makes it the mark
            scrollTo(target);
        }
        // A jump key is consumed even when no row matches.
        return;
    }
    QTreeView::keyPressEvent(event);
}

void BrowserListView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // A menu opened from the keyboard appears at the centre of the current row instead of at the
    // mouse pointer.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    emit contextMenuRequestedAt(at);
}
