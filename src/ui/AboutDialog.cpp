/*
 * Builds the About dialog: a bold program name over a form of labels and the configuration
 * directory, with one OK button that accepts the dialog. Every label is plain text and selectable,
 * and the directory field is read-only, so each text can be copied but not changed.
 */
#include "ui/AboutDialog.h"

#include "toolkit/NamedWidgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text format keeps any markup characters in the text literal.
QLabel* PlainLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const QString& configDirectory, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Tarn Sitekeep"));

    QLabel* name = PlainLabel(QStringLiteral("Tarn Sitekeep"), "programLabel", this);
    QFont big = name->font();
    big.setBold(true);
    // The name's font is 1.4 times the dialog's, so 10 points becomes 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    name->setFont(big);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Version:"), PlainLabel(QStringLiteral(SITEKEEP_VERSION), "versionLabel", this));
    // The Qt the program runs on, which may be newer than the one it was built with.
    form->addRow(QStringLiteral("Qt version:"), PlainLabel(QString::fromLatin1(qVersion()), "qtVersionLabel", this));
    form->addRow(QStringLiteral("Copyright:"),
                 PlainLabel(QStringLiteral("Copyright \u00a9 The Sitekeep developers"), "copyrightLabel", this));
    form->addRow(QStringLiteral("Licence:"),
                 PlainLabel(QStringLiteral("GNU General Public License, version 3 or later (GPL-3.0-or-later)"),
                            "licenceLabel", this));
    form->addRow(QString(), PlainLabel(QStringLiteral("This program comes with ABSOLUTELY NO WARRANTY; see the "
                                                      "licence for details."),
                                       "warrantyLabel", this));
    QLineEdit* directory = NamedWidgets::Edit("configDirectoryEdit", this);
    directory->setReadOnly(true);
    directory->setText(configDirectory);
    // setText leaves the cursor at the end; position 0 shows the start of a long path.
    directory->setCursorPosition(0);
    // Wide enough for the whole path plus 24 pixels of margin, but at most 640: a path 700 pixels
    // wide gets 640 and scrolls.
    directory->setMinimumWidth(qMin(directory->fontMetrics().horizontalAdvance(configDirectory) + 24, 640));
    // The ampersand makes Alt+C move focus to the buddy field.
    auto* directoryLabel = new QLabel(QStringLiteral("&Configuration directory:"), this);
    directoryLabel->setBuddy(directory);
    form->addRow(directoryLabel, directory);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Focus starts on OK rather than the directory field.
    ok->setFocus();
}
