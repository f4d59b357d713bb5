/*
 * Connects a tree view to a sort-and-filter proxy over either its own string-list model or a model
 * supplied by the caller. Every row number it takes or gives is a source-model row, mapped through
 * the proxy, so callers never see the sorted or filtered order. Its signals carry source rows;
 * SetRows, SetSourceModel and SelectRows raise the quiet flag so the changes they cause emit
 * nothing.
 */
#include "toolkit/TableBinding.h"

#include "toolkit/TableSortProxy.h"
#include "toolkit/TextTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>

TableBinding::TableBinding(QTreeView* view, QStringList headers, QLineEdit* filter, QObject* parent)
    : QObject(parent), m_view(view), m_proxy(new TableSortProxy(this))
{
    // The text model is a child of this binding and is deleted with it; Row and SetRows only work
    // with this constructor.
    m_texts = new TextTableModel(std::move(headers), this);
    m_model = m_texts;
    Bind(filter);
}

TableBinding::TableBinding(QTreeView* view, QAbstractItemModel* model, QLineEdit* filter, QObject* parent)
    : QObject(parent), m_view(view), m_model(model), m_proxy(new TableSortProxy(this))
{
    Bind(filter);
}

void TableBinding::Bind(QLineEdit* filter)
{
    m_proxy->setSourceModel(m_model);
    m_view->setModel(m_proxy);
    m_view->setUniformRowHeights(true); // long lists lay out at once
    m_view->setSortingEnabled(true);
    // Column -1 means unsorted, so rows appear in source order until a header is clicked.
    m_view->sortByColumn(-1, Qt::AscendingOrder); // server order until a header is clicked
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(true);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Blocked while a method of this binding changes rows or the selection, so
                // listeners see only the user's own moves.
                if (!m_quiet)
                    emit currentRowChanged(SourceRow(current));
            });
    // Assistive technology selects a row without making it current, while a page's form shows the
    // current row: the current row follows the selection (to a selected row when it is not one).
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                QItemSelectionModel* selection = m_view->selectionModel();
                const QModelIndex current = selection->currentIndex();
                // Nothing to do when nothing is selected or when the current row is already one of
                // the selected rows.
                if (m_quiet || !selection->hasSelection() ||
                    (current.isValid() && selection->isRowSelected(current.row(), current.parent())))
                    return;
                // Prefers the newly selected indexes; NoUpdate moves only the current row and
                // leaves the selection as it is.
                const QModelIndexList chosen = selected.isEmpty() ? selection->selectedIndexes() : selected.indexes();
                if (!chosen.isEmpty())
                    selection->setCurrentIndex(chosen.first(), QItemSelectionModel::NoUpdate);
            });
    connect(m_view, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(SourceRow(index));
    });
    if (filter) {
        // Each keystroke refilters at once, through the proxy.
        connect(filter, &QLineEdit::textChanged, this, [this](const QString& text) { m_proxy->SetFilterText(text); });
    }
}

void TableBinding::SetNumericColumns(QSet<int> columns)
{
    m_proxy->SetNumericColumns(std::move(columns));
}

void TableBinding::SetFilterColumns(QList<int> columns)
{
    m_proxy->SetFilterColumns(std::move(columns));
}

void TableBinding::SetColumns(QList<int> columns)
{
    m_proxy->SetColumns(std::move(columns));
}

void TableBinding::SetSourceModel(QAbstractItemModel* model)
{
    // Only for bindings built on an outside model; the view keeps its selection model, because
    // only the proxy's source changes.
    Q_ASSERT(!m_texts);
    if (model == m_model)
        return;
    m_quiet = true;
    m_model = model;
    m_proxy->setSourceModel(model);
    m_quiet = false;
}

void TableBinding::SetHeader(int column, const QString& text)
{
    m_proxy->SetHeader(column, text);
}

void TableBinding::SetRows(std::vector<QStringList> rows)
{
    Q_ASSERT(m_texts);
    m_quiet = true;
    m_texts->SetRows(std::move(rows));
    m_quiet = false;
}

int TableBinding::RowCount() const
{
    // Counts source rows, so the filter does not change it: 10 rows with 3 shown gives 10.
    return m_model->rowCount();
}

const QStringList& TableBinding::Row(int sourceRow) const
{
    Q_ASSERT(m_texts);
    return m_texts->Row(sourceRow);
}

int TableBinding::SourceRow(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return -1;
    // An invalid index gives -1, so no row is current or activated then.
    return m_proxy->mapToSource(proxyIndex).row();
}

int TableBinding::CurrentRow() const
{
    return SourceRow(m_view->selectionModel()->currentIndex());
}

std::vector<int> TableBinding::SelectedRows() const
{
    QModelIndexList selected = m_view->selectionModel()->selectedRows();
    // Sorted by row on screen and then mapped, so the result follows the display order: with a
    // descending sort showing source rows 5 and 2 first, it is {5, 2}.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(SourceRow(index));
    return rows;
}

void TableBinding::SelectRows(const std::vector<int>& rows, int current)
{
    m_quiet = true;
    QItemSelectionModel* selection = m_view->selectionModel();
    selection->clearSelection();
    const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    for (int row : rows) {
        // Rows that the filter hides map to an invalid index and are left unselected.
        const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, 0));
        if (index.isValid())
            selection->select(index, flags);
    }
    // A current of -1, or a hidden row, clears the current row.
    const QModelIndex currentIndex = current >= 0 ? m_proxy->mapFromSource(m_model->index(current, 0)) : QModelIndex();
    selection->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    if (currentIndex.isValid())
        m_view->scrollTo(currentIndex);
    m_quiet = false;
}

void TableBinding::ApplyWidths(const std::vector<int32_t>& widths)
{
    QHeaderView* header = m_view->header();
    // Stops at whichever is shorter, the list or the columns; extra widths are ignored.
    for (size_t i = 0; i < widths.size() && static_cast<int>(i) < m_proxy->columnCount(); ++i) {
        const int column = static_cast<int>(i);
        // A width of zero or less leaves the column as it is, and a column is never made narrower
        // than its size hint: a stored 30 with a hint of 60 gives 60.
        if (widths[i] > 0)
            header->resizeSection(column, std::max<int>(widths[i], header->sectionSizeHint(column)));
    }
}

std::vector<int32_t> TableBinding::Widths() const
{
    std::vector<int32_t> widths;
    // One pixel width per shown column, in column order, the form ApplyWidths reads back.
    for (int i = 0; i < m_proxy->columnCount(); ++i)
        widths.push_back(m_view->header()->sectionSize(i));
    return widths;
}
