#pragma once

#include "net/ReplyPane.h"

#include <string>
#include <vector>

namespace sitekeep::test {

// A reply pane that keeps what it is given, for tests to inspect.
class CapturePane : public ReplyPane
{
public:
    struct Entry
    {
        std::string text;
        PaneRole role;
    };

    void Append(const std::string& text, PaneRole role) override;
    void Clear() override;

    // Every text appended since the last Clear, joined.
    std::string Text() const;
    // The texts of one role only, joined (the failure lines, say).
    std::string Text(PaneRole role) const;

    std::vector<Entry> m_entries;
    int m_clears = 0;
};

} // namespace sitekeep::test
