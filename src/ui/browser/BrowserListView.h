#pragma once

#include <QColor>
#include <QTreeView>

// The browser list: several rows selectable, whole rows, a letter or digit jumps to the next entry whose
// name starts with it, F5 asks for a new listing and the context menu opens at the mouse or, from the
// keyboard, at the current row. Rows alternate between two colour pairs; grid lines are optional.
class BrowserListView : public QTreeView
{
    Q_OBJECT
public:
    explicit BrowserListView(QWidget* parent = nullptr);

    void SetGrid(bool on);
    bool Grid() const { return m_grid; }
    // Text and background of even rows, of odd rows, and of the area below the last row.
    void SetColours(QColor text1, QColor background1, QColor text2, QColor background2, QColor fill);

    // The next row after the current one (wrapping) whose name starts with c, ignoring case; -1 if none.
    int NextRowStartingWith(QChar c) const;

signals:
    void refreshRequested();
    void contextMenuRequestedAt(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class RowDelegate;
    RowDelegate* m_delegate;
    bool m_grid = true;
};
