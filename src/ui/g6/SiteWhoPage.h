#pragma once

#include <QWidget>

class CommandProgress;
namespace sitekeep {
class SiteChannel;
}

// The who-is-online tab of a G6 site: one large button that sends "SITE WHO"; the reply is shown in
// the console.
class SiteWhoPage : public QWidget
{
    Q_OBJECT
public:
    explicit SiteWhoPage(sitekeep::SiteChannel& channel, QWidget* parent = nullptr);

private:
    sitekeep::SiteChannel& m_channel;
    CommandProgress* m_progress;
};
