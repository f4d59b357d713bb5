#pragma once

#include <QDialog>
#include <QString>

struct AppSettings;
class ReplyPaneWidget;

// "Server Response": the last reply, or a whole pane, in a window of its own. Created once, shown
// modally as often as needed; its placement is kept in the per-user store as "PopupWindowPosition".
class ResponseWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ResponseWindow(QWidget* parent = nullptr);

    // wholePane: text is a whole pane and the view starts at its top; else a reply, and the view shows
    // its end.
    void Show(const QString& text, const AppSettings& settings, bool wholePane);
    QString Text() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SaveAs();
    void CopyOnRelease();

    ReplyPaneWidget* m_edit;
    const AppSettings* m_settings = nullptr;
    QString m_text;
    bool m_wholePane = false;
    bool m_placementPending = false;
};
