#pragma once

#include <QObject>
#include <string>
#include <vector>

class QAbstractButton;
class QListWidget;
class QListWidgetItem;

// Two list boxes with the two arrow buttons between them: the first button moves the selected entry of
// the left box into the right one, the second moves it back (a double click does the same). Nothing
// happens without a selected entry, and nothing is sent anywhere: the right box is read when the form
// is. Entries keep the bytes they were given.
class ListPair : public QObject
{
    Q_OBJECT
public:
    ListPair(QListWidget* left, QListWidget* right, QAbstractButton* toRight, QAbstractButton* toLeft,
             QObject* parent = nullptr);

    // right in its order; left gets every entry of all that right does not hold exactly, in all's order.
    void SetEntries(const std::vector<std::string>& all, const std::vector<std::string>& right);
    void Clear();
    // The entries of the right box, in their order.
    std::vector<std::string> Right() const;

private:
    static void Add(QListWidget* list, const std::string& bytes);
    static void Move(QListWidget* from, QListWidget* to, QListWidgetItem* item);

    QListWidget* m_left;
    QListWidget* m_right;
};
