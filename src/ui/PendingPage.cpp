#include "ui/PendingPage.h"

#include <QLabel>
#include <QVBoxLayout>

PendingPage::PendingPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingPage"));
    auto* text = new QLabel(QStringLiteral("\"") + title + QStringLiteral("\" is not built yet."), this);
    text->setObjectName(QStringLiteral("pendingLabel"));
    text->setAlignment(Qt::AlignCenter);
    text->setFocusPolicy(Qt::TabFocus); // so a screen reader user can land on it and hear why
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
}
