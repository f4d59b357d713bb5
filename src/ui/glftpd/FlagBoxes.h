#pragma once

#include "daemons/glftpd/GLFlags.h"

#include <QString>
#include <array>
#include <string>
#include <string_view>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// The glFTPD flags as a grid of check boxes with a "Custom" box for the flags that have none. The
// boxes come from the flag table, so captions and flag characters have one source; each is named
// prefix, its flag character and "CheckBox" ("flag1CheckBox").
class FlagBoxes
{
public:
    // Fills grid row by row, columns boxes a row; Tab goes from after through the boxes to custom.
    FlagBoxes(QWidget* parent, QGridLayout* grid, int columns, const QString& prefix, QWidget* after,
              QLineEdit* custom);

    // Checks the boxes of flags; the characters without a box go to "Custom".
    void Show(std::string_view flags);
    // The flags of the checked boxes in box order, then "Custom" without its blanks.
    std::string Read() const;
    void Clear();

    QCheckBox* Box(int index) const { return m_boxes[static_cast<size_t>(index)]; }

private:
    std::array<QCheckBox*, sitekeep::GLFlags::kCount> m_boxes{};
    QLineEdit* m_custom;
};
