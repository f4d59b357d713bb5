/*
 * Holds one font description and keeps a sample label in step with it. SetDescription stores the
 * description, sets the label to that font and writes the family and pixel size as its text.
 * Choose passes an accepted font, together with the old description, back through SetDescription.
 */
#include "ui/settings/FontButton.h"

#include "toolkit/LookChooser.h"
#include "toolkit/SettingsLook.h"

#include <QFontInfo>
#include <QLabel>

FontButton::FontButton(const QString& caption, const char* objectName, QWidget* parent)
    : QPushButton(caption, parent), m_sample(new QLabel(parent))
{
    setObjectName(QLatin1String(objectName));
    setAutoDefault(false);
    m_sample->setObjectName(QLatin1String(objectName) + QStringLiteral("Sample"));
    connect(this, &QPushButton::clicked, this, &FontButton::Choose);
}

void FontButton::SetDescription(const FontDescription& description)
{
    m_description = description;
    const QFont font = SettingsLook::Font(description);
    // QFontInfo reports the font that was actually matched, so the sample names the font it is
    // shown in.
    const QFontInfo shown(font);
    m_sample->setFont(font);
    m_sample->setText(QStringLiteral("%1, %2 px").arg(shown.family()).arg(shown.pixelSize()));
    setAccessibleDescription(m_sample->text());
}

void FontButton::Choose()
{
    if (std::optional<QFont> chosen = LookChooser::font(window(), text(), SettingsLook::Font(m_description)))
        SetDescription(SettingsLook::Description(*chosen, m_description));
}
