#pragma once

#include "net/ReplyPane.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <vector>

struct AppSettings;

// The console pane and the browser response pane. The connection appends every reply line on its own;
// the pane gathers them and inserts them in one go when control returns to the event loop, so a reply
// of 100,000 lines costs one insertion and one layout instead of 100,000. Server text is only ever
// inserted as plain text: a line such as "<b>" from a site's message of the day stays literal, and
// hidden characters are written out (ByteText::Lines), never act as formatting. Each
// role has its colour from the settings: "owntextcolor" for commands, "servertextcolor" for replies,
// red for failures. The panes keep all text until cleared, whatever "windowbuffer" says.
class ReplyPaneWidget : public QPlainTextEdit, public ReplyPane
{
    Q_OBJECT
public:
    explicit ReplyPaneWidget(QWidget* parent = nullptr);

    // The colours come from settings (nullptr: the defaults of the settings record). The browser
    // response pane shows commands in the reply colour, as replies.
    void SetSettings(const AppSettings* settings) { m_settings = settings; }
    void SetCommandsAsReplies(bool on) { m_commandsAsReplies = on; }

    // ReplyPane.
    void Append(const std::string& text, PaneRole role) override;
    void Clear() override;

    // Inserts whatever is still gathered; called by the event loop, and by readers of the text.
    void Flush();
    // The whole pane text, pending appends included.
    QString Text();
    void SetBackgroundColour(uint32_t colour);

signals:
    void doubleClicked();
    void mouseReleased();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Pending
    {
        QString text;
        PaneRole role;
    };
    uint32_t Colour(PaneRole role) const;

    const AppSettings* m_settings = nullptr;
    bool m_commandsAsReplies = false;
    std::vector<Pending> m_pending;
    QTimer m_flushTimer;
};
