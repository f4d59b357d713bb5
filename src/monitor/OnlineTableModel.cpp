/*
 * Keeps the monitor's online list as one flat vector of rows. Each row is tagged with the watch id
 * of its site and its session key, and holds its eight display texts already formatted.
 * SetSiteRows merges one site's new session table into that vector and tells attached views about
 * each removal, changed row and append. RemoveSite and Clear use that path or reset the whole
 * model. data and headerData only read stored texts, so a repaint formats nothing.
 */
#include "monitor/OnlineTableModel.h"

#include "toolkit/ByteText.h"

#include <unordered_map>

using sitekeep::Activity;
using sitekeep::OnlineSession;

namespace {

// The order of these texts must match the Column enum and the header list, since a cell is fetched
// by its column number.
QStringList Cells(const QString& site, const OnlineSession& session)
{
    return {site,
            ByteText::Line(session.user),
            ByteText::Line(session.group),
            OnlineTableModel::DoingText(session),
            ByteText::Line(session.what),
            ByteText::Line(session.speed),
            ByteText::Line(session.online),
            ByteText::Line(session.idle)};
}

} // namespace

OnlineTableModel::OnlineTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString OnlineTableModel::DoingText(const OnlineSession& session)
{
    // Unknown, like any value the switch does not name, leads to the empty text below.
    switch (session.activity) {
    case Activity::Upload:
        return QStringLiteral("upload");
    case Activity::Download:
        return QStringLiteral("download");
    case Activity::Idle:
        return QStringLiteral("idle");
    case Activity::Other:
        return ByteText::Line(session.action);
    case Activity::Unknown:
        break;
    }
    return {};
}

void OnlineTableModel::SetSiteRows(int watchId, const QString& site, const std::vector<OnlineSession>& sessions)
{
    // Maps each new session's key to the session. Every key matched by an existing row is erased
    // in the loop below, so whatever remains afterwards is a session this site did not show
    // before.
    std::unordered_map<std::string, const OnlineSession*> fresh;
    fresh.reserve(sessions.size());
    for (const OnlineSession& session : sessions)
        fresh.emplace(session.key, &session);
    // Gone rows first, from the end so the indexes before stay right; changed rows in place.
    for (int row = static_cast<int>(m_rows.size()) - 1; row >= 0; --row) {
        Row& current = m_rows[static_cast<size_t>(row)];
        // Rows of other sites are left untouched, so one site's update never moves or changes
        // another's rows.
        if (current.watchId != watchId)
            continue;
        const auto found = fresh.find(current.key);
        if (found == fresh.end()) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
            continue;
        }
        QStringList cells = Cells(site, *found->second);
        // Only a real change is signalled, so unchanged rows are not repainted on every update.
        if (cells != current.cells) {
            current.cells = std::move(cells);
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
        fresh.erase(found);
    }
    // Nothing new: returning here avoids beginInsertRows with an empty range, where the last row
    // would come before the first.
    if (fresh.empty())
        return;
    std::vector<Row> added;
    // Walks sessions rather than the map, so new rows keep the table's order. Example: old rows A,
    // B; table B, C, D gives A removed, B updated in place, and C then D appended.
    for (const OnlineSession& session : sessions)
        if (fresh.contains(session.key))
            added.push_back({watchId, session.key, Cells(site, session)});
    // New rows go after every existing row, whichever site those belong to.
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}

void OnlineTableModel::RemoveSite(int watchId)
{
    // An empty table removes each of this site's rows one by one and leaves other sites' rows in
    // place.
    SetSiteRows(watchId, {}, {});
}

void OnlineTableModel::Clear()
{
    // A reset instead of row-by-row removals, since every row goes.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int OnlineTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int OnlineTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OnlineTableModel::data(const QModelIndex& index, int role) const
{
    // The tooltip repeats the cell text, so a cut-off name can still be read in full.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // QStringList::value gives an empty text for a column beyond the stored cells.
    return m_rows[static_cast<size_t>(index.row())].cells.value(index.column());
}

QVariant OnlineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers = {QStringLiteral("Site"),
                                        QStringLiteral("User"),
                                        QStringLiteral("Group"),
                                        QStringLiteral("Doing"),
                                        QStringLiteral("File / directory"),
                                        QStringLiteral("Speed"),
                                        QStringLiteral("Online"),
                                        QStringLiteral("Idle")};
    return headers.value(section);
}
