#pragma once

#include "store/SiteEntry.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QListWidget;

// Picks the stored sites to watch: every stored site with a check box, the watched ones checked.
class WatchedSitesDialog : public QDialog
{
    Q_OBJECT
public:
    WatchedSitesDialog(const std::vector<SiteEntry>& sites, const std::vector<int32_t>& watched,
                       QWidget* parent = nullptr);

    // The ids of the checked sites, in the list's order.
    std::vector<int32_t> Chosen() const;

private:
    QListWidget* m_siteList;
};
