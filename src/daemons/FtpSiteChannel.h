#pragma once

#include "daemons/SiteChannel.h"

class FtpControl;

namespace sitekeep {

// The data objects' channel over the program's control connection: shown commands go through
// SendSiteCommand (echoed in the console pane only, handed to the recorder), queries through
// SendSiteCommandUnrecorded with nothing shown.
class FtpSiteChannel : public SiteChannel
{
public:
    explicit FtpSiteChannel(FtpControl& ftp) : m_ftp(ftp) {}

    bool Connected() const override;
    bool Send(const std::string& command, bool shown) override;
    const std::string& Reply() const override;
    const std::string& Status() const override;
    bool Lost() const override { return m_lost; }

private:
    FtpControl& m_ftp;
    bool m_lost = false;
};

} // namespace sitekeep
