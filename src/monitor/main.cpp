/*
 * Parses the command line before any Qt object exists, so an error, help or the version is printed
 * and the program exits without a display. Otherwise it resolves the configuration directory and
 * runs the monitor window until the event loop ends.
 */
#include "monitor/MonitorOptions.h"
#include "monitor/MonitorWindow.h"
#include "store/ConfigPaths.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Skips argv[0], the program name, and guards against argc being 0.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const MonitorOptions options = ParseMonitorOptions(arguments);
    if (!options.error.empty()) {
        std::fprintf(stderr, "sitekeep-monitor: %s\n%s", options.error.c_str(), MonitorUsage().c_str());
        // 64 is the usual sysexits code for a usage error.
        return 64;
    }
    if (options.help) {
        std::fputs(MonitorUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(SITEKEEP_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sitekeep-monitor"));
    QApplication::setDesktopFileName(QStringLiteral("org.tarn.sitekeep.monitor"));
    const std::optional<std::string> directory = sitekeep::ConfigDirectory(options.configDirectory);
    if (!directory) {
        // An empty option is reported as a missing home directory, since there is no path to name.
        std::fprintf(stderr, "sitekeep-monitor: cannot use the configuration directory %s\n",
                     options.configDirectory.empty() ? "(no home directory)" : options.configDirectory.c_str());
        return 1;
    }
    MonitorWindow window(*directory, options.sites);
    window.show();
    return QApplication::exec();
}
