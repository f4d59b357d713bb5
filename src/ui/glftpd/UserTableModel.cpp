#include "ui/glftpd/UserTableModel.h"

#include "daemons/glftpd/GLUserData.h"
#include "toolkit/ByteText.h"

#include <array>

using sitekeep::UserDetails;
using sitekeep::UserRow;

UserTableModel::UserTableModel(const sitekeep::GLUserData& users, QObject* parent)
    : UserTableModel(users.ActiveUsers(), parent)
{
}

UserTableModel::UserTableModel(const sitekeep::UserTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void UserTableModel::Reload()
{
    beginResetModel();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, Name, Name);
}

void UserTableModel::DetailsChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, PrivateGroup), index(row, Ratio), {Qt::DisplayRole});
}

int UserTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.Count();
}

int UserTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const UserRow& row = m_table.Row(index.row());
    switch (index.column()) {
    case Name:
        return ByteText::Decode(row.name);
    case Credits:
        return ByteText::Decode(row.credits);
    case Group:
        return ByteText::Decode(row.group);
    case Uploaded:
        return ByteText::Decode(row.uploaded);
    case Downloaded:
        return ByteText::Decode(row.downloaded);
    default:
        break;
    }
    const UserDetails& details = m_table.Details(index.row());
    switch (index.column()) {
    case PrivateGroup:
        return ByteText::Decode(details.privateGroup);
    case Created:
        return ByteText::Decode(details.created);
    case LastSeen:
        return ByteText::Decode(details.lastSeen);
    case Comment:
        return ByteText::Decode(details.comment);
    case Logins:
        return ByteText::Decode(details.totalLogins);
    case Ratio:
        return ByteText::Decode(details.ratio);
    default:
        return {};
    }
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::array<const char*, ColumnCount> kTitles = {
        "User Name", "Credits", "Group", "Private", "UL", "DL", "Created", "Last Seen", "Comment", "Logins", "Ratio"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    if (section == Name)
        return QStringLiteral("Total: ") + QString::number(rowCount());
    return QString::fromLatin1(kTitles[static_cast<size_t>(section)]);
}
