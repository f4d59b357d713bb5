#include "ui/AdminApp.h"

#include "store/ConfigPaths.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramIcon.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

bool AdminApp::InitialiseSockets()
{
    // A server that closes the connection while a command is being written must not end the program.
    return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

QString AdminApp::ConfigDirArgument(const QStringList& arguments)
{
    const QString option = QStringLiteral("--config-dir");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return {};
}

int AdminApp::Run(const QStringList& arguments)
{
    QApplication::setApplicationName(QStringLiteral("sitekeep"));
    // No display name: Qt would append it to every window title, and the titles are fixed texts.
    QApplication::setApplicationVersion(QStringLiteral(SITEKEEP_VERSION));
    // The desktop entry's name, by which a Wayland desktop finds the window's menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tarn.sitekeep"));
    QApplication::setWindowIcon(ProgramIcon());

    if (!InitialiseSockets()) {
        MessageBox::plain(nullptr, QStringLiteral("Windows sockets initialization failed."));
        return 1;
    }
    const std::optional<std::string> configDirectory =
        sitekeep::ConfigDirectory(ConfigDirArgument(arguments).toStdString());
    if (!configDirectory) {
        std::fprintf(stderr, "sitekeep: the configuration directory cannot be created\n");
        return 1;
    }
    const std::optional<std::string> tempDirectory = sitekeep::CreatePrivateTempDirectory();
    if (!tempDirectory) {
        std::fprintf(stderr, "sitekeep: no private temporary directory can be created\n");
        return 1;
    }

    int exitCode = 0;
    {
        MainWindow window(*configDirectory, *tempDirectory);
        if (window.Initialise()) {
            window.show();
            QTimer::singleShot(0, &window, &MainWindow::AfterShown);
            exitCode = QApplication::exec();
        }
    }
    sitekeep::RemoveDirectoryTree(*tempDirectory);
    return exitCode;
}
