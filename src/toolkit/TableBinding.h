#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLineEdit;
class QTreeView;
class TableSortProxy;
class TextTableModel;

// A list view over a table of texts: the view shows the model through a sorting and filtering proxy,
// an optional filter field narrows it as the operator types, and the page speaks in source rows (the
// indexes of the core's table the rows were made from).
class TableBinding : public QObject
{
    Q_OBJECT
public:
    TableBinding(QTreeView* view, QStringList headers, QLineEdit* filter = nullptr, QObject* parent = nullptr);

    void SetNumericColumns(QSet<int> columns);
    void SetFilterColumns(QList<int> columns);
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

    // Column widths from the settings (widths of 0 or less are left to the layout), and back.
    void ApplyWidths(const std::vector<int32_t>& widths);
    std::vector<int32_t> Widths() const;

    QTreeView* View() const { return m_view; }

signals:
    // The operator moved to another row (by mouse or keyboard); -1 when none is current.
    void currentRowChanged(int sourceRow);
    // A double click or Enter on a row.
    void rowActivated(int sourceRow);

private:
    int SourceRow(const QModelIndex& proxyIndex) const;

    QTreeView* m_view;
    TextTableModel* m_model;
    TableSortProxy* m_proxy;
    bool m_quiet = false;
};
