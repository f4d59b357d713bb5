/*
 * Creates the Qt application object, runs AdminApp with the application's arguments and returns
 * its status.
 */
#include "ui/AdminApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AdminApp admin;
    return admin.Run(QApplication::arguments());
}
