#pragma once

#include <QColor>
#include <QStyledItemDelegate>

struct AppSettings;
class QAbstractItemView;

// The list colours of the settings on a list view: rows alternate between "listbgcolor1" with
// "listtextcolor1" and "listbgcolor2" with "listtextcolor2", and the empty area below the rows takes
// "listbgfillcolor". Selected rows keep the platform's selection colours.
class ListColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Puts the colours on view, with a delegate of this kind (made once, owned by the view).
    static void Apply(QAbstractItemView* view, const AppSettings& settings);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    explicit ListColourDelegate(QObject* parent);

    QColor m_background[2];
    QColor m_text[2];
};
