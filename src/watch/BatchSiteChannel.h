#pragma once

#include "daemons/SiteChannel.h"

class FtpBatchControl;

namespace sitekeep {

// The daemons' queries over a connection of its own (a watcher's): nothing is shown or recorded.
class BatchSiteChannel : public SiteChannel
{
public:
    explicit BatchSiteChannel(FtpBatchControl& ftp) : m_ftp(ftp) {}

    bool Connected() const override;
    bool Send(const std::string& command, bool shown) override;
    const std::string& Reply() const override;
    const std::string& Status() const override;

private:
    FtpBatchControl& m_ftp;
    bool m_replied = false;
};

} // namespace sitekeep
