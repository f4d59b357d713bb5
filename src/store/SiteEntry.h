#pragma once

#include "tls/Security.h"

#include <cstdint>
#include <string>

// One stored site. Text fields are bytes as typed; the password is in clear in memory only.
struct SiteEntry
{
    int32_t id = -1;
    int32_t aidle = 0;
    int32_t passive = 0;
    std::string name;
    std::string ip;
    std::string port;
    std::string user;
    std::string passw;
    std::string ftpd;
    std::string defPath;
    // Stored last ("security"), so that a file written before it existed reads as None.
    sitekeep::Security security = sitekeep::Security::None;
    // Where the password lives. Empty: in passw, that is in the site file. Otherwise the desktop
    // keyring holds it under this entry (src/secrets reads and writes it; the core only keeps the text),
    // and passw is empty. Stored after "security" ("keyring"), so that a file written before it existed
    // reads as passwords kept in the file.
    std::string keyring;
    // "Pipelined queries": independent read-only queries (user details, info over a selection) go up
    // to pipelineWindow at a time before their replies are read. Stored after security, so a file
    // written before them reads as on, with the default window.
    static constexpr int32_t kDefaultPipelineWindow = 8;
    static constexpr int32_t kMaxPipelineWindow = 64;
    int32_t pipelined = 1;
    int32_t pipelineWindow = kDefaultPipelineWindow;

    // The window a connection to this site uses: 1 (one at a time) when pipelining is off.
    int32_t QueryWindow() const;
};
