/*
 * Draws a text label. The colour, text and wrap setters request a repaint only when the value
 * changes. paint fills the whole rectangle with the background when it has any opacity, then draws
 * the text inside the margins using textFlags.
 */
#include "nlabelwidget.h"

#include "nfontprovider.h"

#include <QPainter>

NLabelWidget::NLabelWidget(QGraphicsItem *parent) : NLabelWidget(QString(), parent) {}

NLabelWidget::NLabelWidget(const QString &text, QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_text(text), m_font(NFontProvider::font(NFontProvider::Regular))
{
    // A one-unit margin on each side shrinks the rectangle paint gives to the text.
    setMargins(1, 1, 1, 1);
}

void NLabelWidget::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void NLabelWidget::setLabelBackground(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
}

void NLabelWidget::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void NLabelWidget::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void NLabelWidget::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void NLabelWidget::setWordWrap(bool wrap)
{
    if (wrap == m_wordWrap)
        return;
    m_wordWrap = wrap;
    update();
}

int NLabelWidget::textFlags() const
{
    // Wrap and single line are mutually exclusive, and the alignment bits are added to whichever
    // is chosen.
    return int(m_alignment) | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void NLabelWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The transparent default background skips the fill entirely.
    if (m_background.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->fillRect(QRectF(0, 0, width(), height()), m_background);
    }
    if (m_text.isEmpty())
        return;
    const QMarginsF m = margins();
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    // The margins apply to the text only; the background above covers the full item.
    painter->drawText(QRectF(0, 0, width(), height()).marginsRemoved(m), textFlags(), m_text);
}
