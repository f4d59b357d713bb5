#pragma once

#include <QTemporaryDir>
#include <string>

// A configuration directory of its own for one test, removed afterwards. Its settings file keeps the
// site manager from opening at start, so a main window can start without a modal window.
class TempConfig
{
public:
    TempConfig();

    // Ends with "/".
    const std::string& Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    std::string m_path;
};
