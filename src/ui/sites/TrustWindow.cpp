/*
 * Turns a certificate trust question into a three-button message box and maps the pressed button
 * back to a TrustAnswer. A non-empty previous fingerprint marks a changed certificate, which picks
 * the warning icon, title and intro; an empty one marks a first meeting. The certificate's details
 * come from DescribeQuestion, laid out as lines by ByteText and placed after the intro.
 */
#include "ui/sites/TrustWindow.h"

#include "toolkit/ByteText.h"
#include "toolkit/MessageBox.h"

using sitekeep::tls::TrustAnswer;

TrustAnswer TrustWindow::Ask(QWidget* parent, const sitekeep::tls::TrustQuestion& question)
{
    const bool changed = !question.previousFingerprint.empty();
    const QString intro =
        changed ? QStringLiteral("WARNING: the certificate of this server has changed since you trusted it.\n"
                                 "Another server may be posing as it. Trust the new certificate only if you "
                                 "know why it changed.\n\n")
                : QStringLiteral("The server's certificate is not known. Compare its fingerprint with the one "
                                 "the site's operator gave you before you trust it.\n\n");
    const QString text = intro + ByteText::Lines(sitekeep::tls::DescribeQuestion(question));
    const MessageBox::Button answer = MessageBox::withTexts(
        parent, changed ? MessageBox::Icon::Warning : MessageBox::Icon::Question,
        changed ? QStringLiteral("Certificate Changed") : QStringLiteral("Unknown Certificate"), text,
        {{QMessageBox::Save, QStringLiteral("Trust always")},
         {QMessageBox::Apply, QStringLiteral("Trust once")},
         {QMessageBox::Cancel, QStringLiteral("Cancel")}},
        QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Save:
        return TrustAnswer::Always;
    case QMessageBox::Apply:
        return TrustAnswer::Once;
    // Cancel is also the box's default button, so it and any button other than Save or Apply end
    // as a refusal.
    default:
        return TrustAnswer::Cancel;
    }
}
