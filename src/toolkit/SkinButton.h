#pragma once

#include <QAbstractButton>

// A push button drawn from one of the program's button skins ("buttonstyle" 2 to 7) instead of the
// platform style. Skins 4 to 7 have a second image for when the pointer is over the button. The images
// are painted here, so the program ships no bitmaps.
class SkinButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SkinButton(QWidget* parent = nullptr);

    void SetSkin(int style);
    // The caption as drawn, with its "&" marks resolved as a push button resolves them.
    QString ShownText() const;
    int Skin() const { return m_style; }
    static bool HasHoverImage(int style) { return style >= 4 && style <= 7; }
    bool Hovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_style = 2;
    bool m_hovered = false;
};
