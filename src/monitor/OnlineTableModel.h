#pragma once

#include "watch/OnlineSession.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

// Everyone online on the watched sites, one row a session. A site's rows are changed in place when
// its next table comes (rows that stay keep their place, so a selection and the scroll position
// survive the updates of every second).
class OnlineTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        SiteColumn,
        UserColumn,
        GroupColumn,
        DoingColumn,
        WhatColumn,
        SpeedColumn,
        OnlineColumn,
        IdleColumn,
        ColumnCount
    };

    explicit OnlineTableModel(QObject* parent = nullptr);

    // The rows of one site become sessions.
    void SetSiteRows(int watchId, const QString& site, const std::vector<sitekeep::OnlineSession>& sessions);
    void RemoveSite(int watchId);
    void Clear();

    // "upload", "download", "idle", or the table's own words.
    static QString DoingText(const sitekeep::OnlineSession& session);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        int watchId;
        std::string key;
        QStringList cells;
    };

    std::vector<Row> m_rows;
};
