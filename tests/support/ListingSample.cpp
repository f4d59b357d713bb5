/*
 * Builds a glFTPD-style listing text: a total line, then lines minus one entries. Each entry's
 * type, date form, size and name cycle with its index.
 */
#include "support/ListingSample.h"

#include <cstdio>

namespace sitekeep::test {

std::string SampleListing(int lines)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string text = "total 400000\r\n";
    char line[256];
    // Entry i is a directory when i % 10 == 0 and shows a year when i % 3 == 0. So entry 0 is a
    // directory dated 1995, and entry 1 is a file of 7919 bytes dated Feb 2 01:01.
    for (int i = 0; i < lines - 1; ++i) {
        const bool dir = i % 10 == 0;
        const bool recent = i % 3 != 0;
        char when[16];
        if (recent)
            std::snprintf(when, sizeof when, "%02d:%02d", i % 24, i % 60);
        else
            std::snprintf(when, sizeof when, " %d", 1995 + i % 30);
        // Directories get size 4096 and a name without the .rar suffix.
        std::snprintf(line, sizeof line, "%s   1 glftpd   NoGroup  %10d %s %2d %5s %s.Release.%d-GRP%s\r\n",
                      dir ? "drwxrwxrwx" : "-rw-r--r--", dir ? 4096 : (i * 7919) % 100000000, months[i % 12],
                      1 + i % 28, when, dir ? "Some" : "some file", i, dir ? "" : ".rar");
        text += line;
    }
    return text;
}

} // namespace sitekeep::test
