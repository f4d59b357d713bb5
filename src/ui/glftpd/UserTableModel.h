#pragma once

#include <QAbstractTableModel>
#include <string_view>

namespace sitekeep {
class GLUserData;
class UserTable;
} // namespace sitekeep

// The active users of the glFTPD site as a table for the list views: one model over the core's user
// table, shared by every glFTPD page that lists users, each through a proxy of its own that picks the
// columns it shows. Whoever changes the table tells the model (Reload, DetailsChanged).
class UserTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The listing's columns, then the details that only the user query gives.
    enum Column
    {
        Name,
        Credits,
        Group,
        PrivateGroup,
        Uploaded,
        Downloaded,
        Created,
        LastSeen,
        Comment,
        Logins,
        Ratio,
        ColumnCount
    };

    // Over the active users of the site.
    explicit UserTableModel(const sitekeep::GLUserData& users, QObject* parent = nullptr);
    // Over a table of the caller's (the extended list's cache), which must outlive the model.
    explicit UserTableModel(const sitekeep::UserTable& table, QObject* parent = nullptr);

    // The table was rebuilt or rows were added, removed or renamed.
    void Reload();
    // The details of one row were read.
    void DetailsChanged(int row);
    // The details of the rows first to last were read (one change for the views, not one per row).
    void DetailsChanged(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The name column reads "Total: " and the number of users.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The bytes of one cell, as the table holds them.
    std::string_view Cell(int row, int column) const;

    const sitekeep::UserTable& m_table;
};
