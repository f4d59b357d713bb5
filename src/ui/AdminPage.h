#pragma once

#include <QString>

// What the main window asks of an administration page (a widget of the upper tab strip). A page holds
// pointers to the objects it uses and sends its own commands; it is not told of connections: it is
// filled after the lists were fetched and shown per daemon type.
class AdminPage
{
public:
    virtual ~AdminPage() = default;

    // Refill the controls from data already fetched; users and groups say which data changed. Each page
    // picks what concerns it (the user page the users, the group page the groups, ...).
    virtual void FillPage(bool users, bool groups)
    {
        (void)users;
        (void)groups;
    }
    // Apply colours and the like again after the settings dialog.
    virtual void ReapplySettings() {}
    // Read the column widths of the page's lists back into the settings record (at shutdown).
    virtual void StoreColumnWidths() {}
    // The name selected in the page's list, for the console's "%U", "%MU" and "%G".
    virtual QString SelectedName() const { return {}; }
};
