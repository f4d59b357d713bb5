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

    // False once the connection is lost: the control connection closes itself when a reply cannot
    // be read to its end, so nothing more will come through.
    bool Connected() const override;
    bool Send(const std::string& command, bool shown) override;
    const std::string& Reply() const override;
    const std::string& Status() const override;

    // Pipelined queries through the control connection's query run, with the site's window.
    bool BeginQueries() override;
    int QueryWindow() const override;
    bool WriteQuery(const std::string& command, bool shown) override;
    bool ReadQueryReply() override;
    void EndQueries() override;

private:
    FtpControl& m_ftp;
    bool m_replied = false;
};

} // namespace sitekeep
