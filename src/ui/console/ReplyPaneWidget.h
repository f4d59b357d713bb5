#pragma once

#include "net/ReplyPane.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <vector>

// The console pane and the browser response pane. The connection appends every reply line on its own;
// the pane gathers them and inserts them in one go when control returns to the event loop, so a reply
// of 100,000 lines costs one insertion and one layout instead of 100,000. Server text is only ever
// inserted as plain text: a line such as "<b>" from a site's message of the day stays literal.
class ReplyPaneWidget : public QPlainTextEdit, public ReplyPane
{
    Q_OBJECT
public:
    explicit ReplyPaneWidget(QWidget* parent = nullptr);

    // ReplyPane. windowBuffer is accepted and not used: the panes keep all text until cleared.
    void Append(const std::string& text, uint32_t colour, int windowBuffer) override;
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
        uint32_t colour;
    };
    std::vector<Pending> m_pending;
    QTimer m_flushTimer;
};
