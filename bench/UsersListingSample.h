#pragma once

#include <cstdio>
#include <string>

// A glFTPD users listing of 50,000 users as the connection holds it: "200-" lines in the layout of
// glFTPD's default template, names, groups and amounts spread deterministically.
inline constexpr int kSampleUsers = 50000;

inline const std::string& UsersListingSample()
{
    static const std::string listing = [] {
        std::string text = "200- Detailed User Listing...\n";
        char line[160];
        for (int i = 0; i < kSampleUsers; ++i) {
            std::snprintf(line, sizeof line, "200- %-14s %-9s UL:%7dMB DL:%7dMB Credit:%8dMB\n",
                          ("user" + std::to_string(i * 7919 % 1000003)).c_str(), i % 3 ? "users" : "couriers",
                          (i * 37) % 100000, (i * 53) % 100000, (i * 101) % 90000);
            text += line;
        }
        text += "200- Uploaded: 1MB, Downloaded: 1MB, Files Up: 1, Files Down: 1\n";
        text += "200- SITEOPS=1, GADMINS=0, LEECH=0, DELETED=0\n200 50000 Total members.\n";
        return text;
    }();
    return listing;
}
