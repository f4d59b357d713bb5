/*
 * Holds rows of texts as a flat table model. SetRows replaces every row at once inside a model
 * reset, and data serves each cell's text for display and as a tooltip.
 */
#include "toolkit/TextTableModel.h"

#include "toolkit/ByteText.h"
#include "toolkit/PlainToolTip.h"

TextTableModel::TextTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
}

void TextTableModel::SetRows(std::vector<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TextTableModel::SetHeader(int column, const QString& text)
{
    // Out-of-range columns are ignored, and the header list also fixes columnCount, so no column
    // can be added here.
    if (column < 0 || column >= m_headers.size())
        return;
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    // Any other role, such as alignment, gets an empty value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QStringList& row = m_rows[static_cast<size_t>(index.row())];
    // The cells are server text: one line each, and a tooltip that never renders as HTML.
    const QString shown = index.column() < row.size() ? ByteText::Line(row[index.column()]) : QString();
    return role == Qt::ToolTipRole ? PlainToolTip(shown) : shown;
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return {};
    return m_headers[section];
}
