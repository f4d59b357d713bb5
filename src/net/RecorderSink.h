#pragma once

#include <string>

// The command recorder as the connection sees it: it accepts each recorded command as it is sent.
class RecorderSink
{
public:
    virtual ~RecorderSink() = default;
    virtual void RecordCommand(const std::string& command) = 0;
};
