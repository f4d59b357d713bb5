/*
 * Keeps each entry's raw bytes under kBytesRole next to its decoded display text, so Right returns
 * exactly the bytes SetEntries was given, whichever decoding the text used. The arrow buttons and
 * double clicks all go through Move, which shifts an item from one box to the other only when that
 * item is selected.
 */
#include "toolkit/ListPair.h"

#include "toolkit/ByteText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kBytesRole = Qt::UserRole;

} // namespace

ListPair::ListPair(QListWidget* left, QListWidget* right, QAbstractButton* toRight, QAbstractButton* toLeft,
                   QObject* parent)
    : QObject(parent), m_left(left), m_right(right)
{
    QStyle* style = QApplication::style();
    toRight->setIcon(style->standardIcon(QStyle::SP_ArrowRight));
    toLeft->setIcon(style->standardIcon(QStyle::SP_ArrowLeft));
    connect(toRight, &QAbstractButton::clicked, this, [this] { Move(m_left, m_right, m_left->currentItem()); });
    connect(toLeft, &QAbstractButton::clicked, this, [this] { Move(m_right, m_left, m_right->currentItem()); });
    connect(m_left, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Move(m_left, m_right, item); });
    connect(m_right, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Move(m_right, m_left, item); });
}

void ListPair::SetEntries(const std::vector<std::string>& all, const std::vector<std::string>& right)
{
    Clear();
    for (const std::string& entry : right)
        Add(m_right, entry);
    for (const std::string& entry : all) {
        // Matching is exact byte equality. Example: with all {a, b, c} and right {c, a}, the right
        // box shows c then a, and the left box shows b.
        if (std::find(right.begin(), right.end(), entry) == right.end())
            Add(m_left, entry);
    }
}

void ListPair::Clear()
{
    m_left->clear();
    m_right->clear();
}

std::vector<std::string> ListPair::Right() const
{
    std::vector<std::string> entries;
    for (int i = 0; i < m_right->count(); ++i)
        entries.push_back(m_right->item(i)->data(kBytesRole).toByteArray().toStdString());
    return entries;
}

void ListPair::Add(QListWidget* list, const std::string& bytes)
{
    // Passing the list to the item's constructor appends the item and gives ownership to the list.
    auto* item = new QListWidgetItem(ByteText::Decode(bytes), list);
    item->setData(kBytesRole, QByteArray::fromStdString(bytes));
}

void ListPair::Move(QListWidget* from, QListWidget* to, QListWidgetItem* item)
{
    if (!item || !item->isSelected())
        return;
    // takeItem removes the item without deleting it, so the same object, with its bytes, moves
    // across and becomes current in the target box.
    to->addItem(from->takeItem(from->row(item)));
    to->setCurrentItem(item);
}
