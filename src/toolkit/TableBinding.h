#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAbstractItemModel;
class QLineEdit;
class QTreeView;
class TableSortProxy;
class TextTableModel;

// A list view over a table: the view shows the model through a sorting and filtering proxy, an
// optional filter field narrows it as the operator types, and the page speaks in source rows (the
// indexes of the core's table the rows were made from). The table is either texts that the binding
// holds (SetRows), or a model that several views share, each with a binding of its own.
class TableBinding : public QObject
{
    Q_OBJECT
public:
    // Over a table of texts with these headers, filled with SetRows.
    TableBinding(QTreeView* view, QStringList headers, QLineEdit* filter = nullptr, QObject* parent = nullptr);
    // Over a model that others share; SetRows and Row are not for this kind.
    TableBinding(QTreeView* view, QAbstractItemModel* model, QLineEdit* filter = nullptr, QObject* parent = nullptr);

    // Columns are the model's (see TableSortProxy).
    void SetNumericColumns(QSet<int> columns);
    void SetFilterColumns(QList<int> columns);
    // The model's columns this view shows, in the model's order.
    void SetColumns(QList<int> columns);
    // Shows another model of the same columns (a shared one, or one the page holds for a while); the
    // sort order and the header texts of this view stay.
    void SetSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* SourceModel() const { return m_model; }
    // A header text of this view only.
    void SetHeader(int column, const QString& text);

    // New rows; the sort order stays, the selection is gone.
    void SetRows(std::vector<QStringList> rows);
    int RowCount() const;
    const QStringList& Row(int sourceRow) const;

    // The current row, or -1.
    int CurrentRow() const;
    // The selected rows in view order.
    std::vector<int> SelectedRows() const;
    // Selects rows and makes current the current one (-1: none) without telling currentRowChanged.
    void SelectRows(const std::vector<int>& rows, int current);

    // Column widths of the view from the settings, and back. Widths of 0 or less are left to the layout,
    // and a column is never made narrower than its header's text (stored widths may come from a
    // smaller font).
    void ApplyWidths(const std::vector<int32_t>& widths);
    std::vector<int32_t> Widths() const;

    QTreeView* View() const { return m_view; }

signals:
    // The operator moved to another row (by mouse or keyboard); -1 when none is current.
    void currentRowChanged(int sourceRow);
    // A double click or Enter on a row.
    void rowActivated(int sourceRow);

private:
    void Bind(QLineEdit* filter);
    int SourceRow(const QModelIndex& proxyIndex) const;

    QTreeView* m_view;
    QAbstractItemModel* m_model;
    TextTableModel* m_texts = nullptr; // m_model when the binding holds the texts
    TableSortProxy* m_proxy;
    bool m_quiet = false;
};
