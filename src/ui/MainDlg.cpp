/*
 * Gives the main window its title and a starting size of 1016 by 720.
 */
#include "ui/MainDlg.h"

CMainDlg::CMainDlg(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tarn Sitekeep  Version: 0.9"));
    resize(1016, 720);
}
