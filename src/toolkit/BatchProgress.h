#pragma once

#include <QObject>
#include <QString>

class QProgressDialog;
class QWidget;

// "n of m" for work that sends one command per selected row, with a Stop button that ends the work
// between two commands. The window under it takes no input while it shows. Only work on more than one
// row shows it; for a single row it stays hidden and never stops anything.
class BatchProgress : public QObject
{
    Q_OBJECT
public:
    // title names the work ("Nuke"); total is the number of rows.
    BatchProgress(QWidget* parent, const QString& title, int total);
    ~BatchProgress() override;

    // Before row index (from 0): shows "index+1 of total: what". False when Stop was pressed.
    bool Next(int index, const QString& what);
    bool Stopped() const;

private:
    QProgressDialog* m_dialog = nullptr;
    int m_total;
};
