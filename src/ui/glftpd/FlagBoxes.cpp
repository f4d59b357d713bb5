/*
 * Builds one check box per entry of the GLFlags table into a grid and keeps them in table order.
 * Show splits a flag string into the boxes and the Custom edit through GLFlags::Split; Read joins
 * them back through GLFlags::Join, so boxes and characters stay in step with that table.
 */
#include "ui/glftpd/FlagBoxes.h"

#include "toolkit/ByteEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

using sitekeep::GLFlags;

FlagBoxes::FlagBoxes(QWidget* parent, QGridLayout* grid, int columns, const QString& prefix, QWidget* after,
                     QLineEdit* custom)
    : m_custom(custom)
{
    QWidget* previous = after;
    for (int i = 0; i < GLFlags::kCount; ++i) {
        const sitekeep::GLFlag& flag = GLFlags::All()[static_cast<size_t>(i)];
        auto* box = new QCheckBox(QString::fromLatin1(flag.caption), parent);
        box->setObjectName(prefix + QLatin1Char(flag.flag) + QStringLiteral("CheckBox"));
        // With four columns, box 5 lands in row 1, column 1.
        grid->addWidget(box, i / columns, i % columns);
        if (previous)
            QWidget::setTabOrder(previous, box);
        previous = box;
        m_boxes[static_cast<size_t>(i)] = box;
    }
    // Closes the Tab chain: after the last box comes the Custom edit.
    QWidget::setTabOrder(previous, m_custom);
}

void FlagBoxes::Show(std::string_view flags)
{
    // Zero-initialised, so any flag that Split does not set shows unchecked.
    std::array<bool, GLFlags::kCount> checked{};
    std::string custom;
    GLFlags::Split(flags, checked, custom);
    for (size_t i = 0; i < checked.size(); ++i)
        m_boxes[i]->setChecked(checked[i]);
    ByteEdit::Show(m_custom, custom);
}

std::string FlagBoxes::Read() const
{
    std::array<bool, GLFlags::kCount> checked{};
    for (size_t i = 0; i < checked.size(); ++i)
        checked[i] = m_boxes[i]->isChecked();
    return GLFlags::Join(checked, ByteEdit::Read(m_custom));
}

void FlagBoxes::Clear()
{
    // An empty flag string unchecks every box and empties Custom.
    Show({});
}
