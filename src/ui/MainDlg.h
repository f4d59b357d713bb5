#pragma once

#include <QMainWindow>

class CMainDlg : public QMainWindow
{
    Q_OBJECT
public:
    explicit CMainDlg(QWidget* parent = nullptr);
};
