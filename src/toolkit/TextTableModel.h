#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// A table of texts for a list view: one QStringList per row, the header texts given. Rows keep the
// order of the core's table they were made from, so a source row is an index into that table.
class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TextTableModel(QStringList headers, QObject* parent = nullptr);

    void SetRows(std::vector<QStringList> rows);
    void SetHeader(int column, const QString& text);
    const QStringList& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    std::vector<QStringList> m_rows;
};
