#include "store/SiteEntry.h"

#include <algorithm>

// Pipelined sites clamp pipelineWindow to 1..64; others use 1.
int32_t SiteEntry::QueryWindow() const
{
    return pipelined ? std::clamp(pipelineWindow, int32_t{1}, kMaxPipelineWindow) : 1;
}
