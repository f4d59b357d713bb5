/*
 * Turns the monitor's arguments into MonitorOptions, word by word. "--config-dir" and "--site"
 * take their value either from the next word or after "=", and --site may repeat; --help or -h and
 * --version set flags. The first unusable word stops parsing with error set, and what was read
 * before it stays in place.
 */
#include "monitor/MonitorOptions.h"

MonitorOptions ParseMonitorOptions(const std::vector<std::string>& arguments)
{
    MonitorOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool valued = word == "--config-dir" || word == "--site";
        std::string value;
        if (valued) {
            if (i + 1 >= arguments.size()) {
                options.error = word + " needs a value";
                return options;
            }
            // The next word is taken as the value whatever it looks like, so "--site --help"
            // watches a site named "--help".
            value = arguments[++i];
        } else if (word.starts_with("--config-dir=") || word.starts_with("--site=")) {
            value = word.substr(word.find('=') + 1);
        }
        if (word == "--config-dir" || word.starts_with("--config-dir="))
            options.configDirectory = value;
        else if (word == "--site" || word.starts_with("--site=")) {
            // An empty site name such as "--site=" is refused, but an empty "--config-dir=" is
            // accepted; a repeated --config-dir keeps the last one.
            if (value.empty()) {
                options.error = "--site needs a site name";
                return options;
            }
            options.sites.push_back(value);
        } else if (word == "--help" || word == "-h")
            options.help = true;
        else if (word == "--version")
            options.version = true;
        else {
            options.error = "unknown option " + word;
            return options;
        }
    }
    return options;
}

std::string MonitorUsage()
{
    return "Usage: sitekeep-monitor [--config-dir DIR] [--site NAME]...\n"
           "Shows who is online on the stored sites it watches.\n"
           "  --config-dir DIR  the configuration directory (default ~/.config/sitekeep)\n"
           "  --site NAME       watch this stored site (or #ID) for this run; repeatable\n"
           "  --help            this text\n"
           "  --version         the version\n";
}
