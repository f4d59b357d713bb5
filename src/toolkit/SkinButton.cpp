/*
 * Paints a push button in one of six skins from a gradient face, a border and a caption colour, so
 * no platform style or bitmap is used. SetSkin picks the skin and repaints; enter and leave events
 * flip the hover flag; paintEvent reads both to choose the colours, then draws the pressed, focus
 * and caption states on top.
 */
#include "toolkit/SkinButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Top and bottom of the face gradient, border and caption colour of one image.
struct SkinImage
{
    QColor top;
    QColor bottom;
    QColor border;
    QColor text;
};

// Any style outside 2 to 6 gets the last skin, so 0, 1 and 8 look like 7; skins 2 and 3 ignore
// hover.
SkinImage SkinFor(int style, bool hover)
{
    switch (style) {
    case 2: // brushed steel
        return {QColor(236, 236, 240), QColor(178, 180, 188), QColor(110, 112, 120), QColor(20, 20, 24)};
    case 3: // night blue
        return {QColor(70, 96, 150), QColor(24, 36, 72), QColor(12, 18, 40), QColor(230, 236, 250)};
    case 4: // moss, lighter under the pointer
        return hover ? SkinImage{QColor(170, 222, 150), QColor(70, 140, 60), QColor(30, 70, 24), QColor(10, 30, 8)}
                     : SkinImage{QColor(120, 180, 104), QColor(44, 100, 38), QColor(24, 56, 20), QColor(240, 250, 236)};
    case 5: // amber
        return hover ? SkinImage{QColor(255, 214, 130), QColor(226, 140, 30), QColor(120, 70, 10), QColor(40, 20, 0)}
                     : SkinImage{QColor(236, 170, 80), QColor(176, 96, 18), QColor(96, 52, 8), QColor(255, 246, 230)};
    case 6: // plum
        return hover ? SkinImage{QColor(206, 160, 230), QColor(120, 60, 160), QColor(60, 24, 86), QColor(255, 255, 255)}
                     : SkinImage{QColor(150, 100, 180), QColor(76, 34, 110), QColor(44, 16, 64), QColor(244, 236, 250)};
    default: // 7: ember on black
        return hover ? SkinImage{QColor(200, 60, 50), QColor(90, 10, 10), QColor(255, 120, 90), QColor(255, 236, 220)}
                     : SkinImage{QColor(70, 70, 74), QColor(16, 16, 18), QColor(150, 40, 30), QColor(236, 226, 220)};
    }
}

} // namespace

SkinButton::SkinButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    // Strong focus lets the button be reached by Tab and by clicking, which the focus ring in
    // paintEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QString SkinButton::ShownText() const
{
    // As a push button shows its caption: "&&" is one "&", a single "&" marks the shortcut letter.
    const QString caption = text();
    QString shown;
    shown.reserve(caption.size());
    // Example: "Save && &Quit" is shown as "Save & Quit"; a lone "&" at the end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        shown += caption[i];
    }
    return shown;
}

void SkinButton::SetSkin(int style)
{
    m_style = style;
    update();
}

QSize SkinButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Caption width plus 24 and text height plus 10, but at least 80 by 24: a caption 40 wide on a
    // 16-high font gives 80 by 26.
    return {std::max(80, metrics.horizontalAdvance(ShownText()) + 24), std::max(24, metrics.height() + 10)};
}

void SkinButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // Skins without a hover image look the same either way, so they skip the repaint.
    if (HasHoverImage(m_style))
        update();
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (HasHoverImage(m_style))
        update();
    QAbstractButton::leaveEvent(event);
}

void SkinButton::paintEvent(QPaintEvent* /*event*/)
{
    // The hover colours apply only to skins 4 to 7, whatever the hover flag says.
    const SkinImage skin = SkinFor(m_style, m_hovered && HasHoverImage(m_style));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel antialiased border falls on whole pixels instead of
    // blurring across two.
    QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Pressed, the face shifts one pixel down and right and its gradient is reversed, so it looks
    // pushed in.
    if (isDown())
        face.translate(1, 1);

    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0.0, isDown() ? skin.bottom : skin.top);
    gradient.setColorAt(1.0, isDown() ? skin.top : skin.bottom);
    QPainterPath path;
    path.addRoundedRect(face, 4, 4);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(skin.border, 1));
    painter.drawPath(path);
    // A thin highlight along the top edge gives the face its relief.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawLine(face.topLeft() + QPointF(4, 1.5), face.topRight() + QPointF(-4, 1.5));

    // Dotted ring three pixels inside the face, in the caption colour, so it stays visible on
    // every skin.
    if (hasFocus()) {
        painter.setPen(QPen(skin.text, 1, Qt::DotLine));
        painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 2, 2);
    }
    painter.setPen(skin.text);
    // The caption is drawn on one line and centred in the face, so it moves with the face when
    // pressed.
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, ShownText());
}
