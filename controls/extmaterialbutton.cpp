/*
 * Paints a text button: a rounded background whose colour follows the enabled and pressed states,
 * and word-wrapped text inside the margins. Each setter stores its value and repaints. paint
 * computes the text rectangle from the current size every time, so nothing needs laying out in
 * advance.
 */
#include "extmaterialbutton.h"

#include <QPainter>

// Delegates to the text constructor with an empty text.
ExtMaterialButton::ExtMaterialButton(QGraphicsItem *parent) : ExtMaterialButton(QString(), parent) {}

ExtMaterialButton::ExtMaterialButton(const QString &text, QGraphicsItem *parent) : NBaseWidget(parent), m_text(text)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(12);
}

ExtMaterialButton::~ExtMaterialButton() = default;

void ExtMaterialButton::setText(const QString &text)
{
    // An unchanged text skips the repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QString ExtMaterialButton::text() const
{
    return m_text;
}

void ExtMaterialButton::setFont(const QFont &font)
{
    m_font = font;
    update();
}

QFont ExtMaterialButton::font() const
{
    return m_font;
}

void ExtMaterialButton::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

Qt::Alignment ExtMaterialButton::alignment() const
{
    return m_alignment;
}

void ExtMaterialButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void ExtMaterialButton::setDisabledTextColor(const QColor &color)
{
    m_disabledTextColor = color;
    update();
}

void ExtMaterialButton::setNormalColor(const QColor &color)
{
    m_normal = color;
    update();
}

void ExtMaterialButton::setPressedColor(const QColor &color)
{
    m_pressed = color;
    update();
}

void ExtMaterialButton::setDisabledColor(const QColor &color)
{
    m_disabled = color;
    update();
}

void ExtMaterialButton::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

QColor ExtMaterialButton::currentBackground() const
{
    // Disabled takes precedence: a disabled button shows the disabled colour even while pressed.
    if (!isEnabled())
        return m_disabled;
    return isPressed() ? m_pressed : m_normal;
}

QColor ExtMaterialButton::currentTextColor() const
{
    return isEnabled() ? m_textColor : m_disabledTextColor;
}

void ExtMaterialButton::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor background = currentBackground();
    // A fully transparent background colour skips the fill, leaving a text-only button.
    if (background.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        // The background covers the whole item, margins included, with corners of radius m_radius.
        painter->drawRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
    }
    const QMarginsF m = margins();
    const QRectF inner(m.left(), m.top(), width() - m.left() - m.right(), height() - m.top() - m.bottom());
    painter->setPen(currentTextColor());
    painter->setFont(m_font);
    // The alignment flags are combined with word wrap, so long text breaks into lines inside the
    // margin rectangle rather than running past it.
    painter->drawText(inner, int(m_alignment) | Qt::TextWordWrap, m_text);
    painter->restore();
}
