#include "ui/MainDlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CMainDlg dlg;
    dlg.show();
    return app.exec();
}
