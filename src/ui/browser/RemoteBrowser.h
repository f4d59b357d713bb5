#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

struct AppSettings;
class BrowserActions;
class BrowserListView;
class BrowserMenu;
class FtpControl;
class ListingModel;
class ListingSortProxy;
class ReplyPaneWidget;
class WaitObserver;
class QComboBox;
class QModelIndex;
class QPoint;
class QPushButton;
class QTabWidget;
class QWidget;

// The remote browser in the main window's lower half: the listing of the current remote directory,
// ".." and the path box with the directories visited, sorting by a header click, and the context menu
// whose actions BrowserActions carries out. The lower tab strip switches between the console
// ("Command Responses", mode 1) and the browser ("Browser Responses", mode 2).
class RemoteBrowser : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QTabWidget* lowerTabs = nullptr;
        BrowserListView* list = nullptr;
        QPushButton* upButton = nullptr;
        QComboBox* pathBox = nullptr;
        ReplyPaneWidget* pane = nullptr;
    };

    // An entry of the listing by its bytes from the server.
    struct Row
    {
        std::string name;
        std::string attributes;
    };

    RemoteBrowser(FtpControl& ftp, AppSettings& settings, Widgets widgets, QWidget* window);
    ~RemoteBrowser() override;

    void SetWaitObserver(WaitObserver* observer) { m_waitObserver = observer; }
    WaitObserver* Observer() const { return m_waitObserver; }

    // 1: "Command Responses", 2: "Browser Responses".
    void SetLowerMode(int mode);
    int LowerMode() const;

    // Lists the current directory; withPath also echoes the listing in the console and sets the path
    // box (and its only history entry) to the directory the server is in.
    void RefreshListing(bool withPath);
    // Changes the remote directory: ".." goes up one level, an absolute name is a whole path, any
    // other name is an entry of the current directory. The path box then shows the directory the
    // server is really in; after ".." the directory left is selected.
    void ChangeDirectory(const std::string& name, bool absolute);
    // Disconnected: no rows.
    void Clear();

    // The name at the selection mark (the current row); empty when there is none.
    std::string NameAtMark() const;
    std::optional<Row> RowAtMark() const;
    // The selected rows in the order the list shows them.
    std::vector<Row> SelectedRows() const;
    // The path box's directory as the server named it (ending with "/").
    const std::string& CurrentPath() const { return m_path; }

    // Enter in the main window. OpenEntryAtMark does nothing while the console is on show.
    bool PathBoxHasFocus() const;
    void GoToTypedPath();
    void OpenEntryAtMark();
    void FocusList();

    // The context menu with its items enabled for the selection now (shown by ShowContextMenu).
    BrowserMenu& PrepareContextMenu();
    void ShowContextMenu(const QPoint& globalPosition);

    // Colours, grid lines and column widths from the settings; the widths back into them.
    void ApplySettings();
    // After the settings window: colours and grid lines (the widths are the operator's by then).
    void ApplyLook();
    void StoreColumnWidths();

    ListingModel& Model() const { return *m_model; }
    ListingSortProxy& Sorting() const { return *m_proxy; }
    BrowserActions& Actions() const { return *m_actions; }
    BrowserListView* List() const { return m_widgets.list; }

private:
    void OnDoubleClick(const QModelIndex& index);
    void OnPathChosen(int index);
    // The directory the server is in, from PWD; nothing when the reply did not come.
    std::optional<std::string> QueryPath(bool showInBrowser);
    void SetPath(const std::string& directory);
    void SelectName(const std::string& name);
    Row RowOf(int sourceRow) const;
    void ApplyColumnWidths();

    FtpControl& m_ftp;
    AppSettings& m_settings;
    Widgets m_widgets;
    QWidget* m_window;
    WaitObserver* m_waitObserver = nullptr;
    ListingModel* m_model;
    ListingSortProxy* m_proxy;
    BrowserMenu* m_menu;
    BrowserActions* m_actions;
    std::string m_path = "/";
};
