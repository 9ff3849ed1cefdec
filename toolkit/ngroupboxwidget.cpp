/*
 * Draws a rounded frame whose top line is broken by the title text, and reports the title and
 * contents rectangles the owner uses to place children. Each setter stores its value and schedules
 * a repaint. titleRect measures the title in the current font, and contentsRect and paint both
 * derive their geometry from it, so changing the font or title moves the top line and the contents
 * area together.
 */
#include "ngroupboxwidget.h"

#include "nfontprovider.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
// Stroke width of the frame; paint insets the frame by half of it so the whole stroke stays inside
// the item.
constexpr qreal kPen = 2;
// Diameter of each rounded corner: the arcs are drawn in kArc-square rectangles, so the visible
// radius is 10.
constexpr qreal kArc = 20;
// Space kept on each side of the title between the text and the ends of the broken top line.
constexpr qreal kGapAfter = 4;
} // namespace

NGroupBoxWidget::NGroupBoxWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_font(NFontProvider::font(NFontProvider::Regular))
{
}

void NGroupBoxWidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void NGroupBoxWidget::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void NGroupBoxWidget::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void NGroupBoxWidget::setFont(const QFont &font)
{
    m_font = font;
    update();
}

QRectF NGroupBoxWidget::titleRect() const
{
    const QFontMetricsF fm(m_font);
    const qreal w = m_title.isEmpty() ? 0 : fm.horizontalAdvance(m_title);
    // The title starts kRadius + 12 = 17 in from the left at the top edge; an empty title gets
    // zero width but keeps the font's height, so the top line sits at the same height either way.
    return QRectF(kRadius + 12, 0, w, fm.height());
}

QRectF NGroupBoxWidget::contentsRect() const
{
    const QRectF title = titleRect();
    // Example: a 200 x 100 box whose title ends at y 16 gives contents at (7, 21), 186 wide and
    // 100 - 16 - 5 - 2 - 5 = 72 high.
    return QRectF(kPen + kRadius, title.bottom() + kRadius, width() - 2 * (kPen + kRadius),
                  height() - title.bottom() - kRadius - kPen - kRadius);
}

void NGroupBoxWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF title = titleRect();
    // The top line runs through the middle of the title.
    const qreal top = title.center().y();
    const qreal half = kPen / 2;
    const QRectF frame(half, top, width() - kPen, height() - top - half);
    // Too small for opposite corner arcs to fit without overlapping; nothing is drawn, not even
    // the title.
    if (frame.width() <= kArc || frame.height() <= kArc)
        return;

    QPainterPath path;
    // With a title the gap runs from 4 before to 4 after the text, e.g. from 13 to 17 + width + 4;
    // without one both ends coincide and the outline closes.
    const qreal gapStart = title.isEmpty() ? frame.left() + kArc / 2 : title.left() - kGapAfter;
    const qreal gapEnd = title.isEmpty() ? gapStart : title.right() + kGapAfter;
    // The path starts at the right end of the gap and runs clockwise through all four corners back
    // to its left end, so only the gap stays undrawn.
    path.moveTo(gapEnd, frame.top());
    path.lineTo(frame.right() - kArc / 2, frame.top());
    path.arcTo(QRectF(frame.right() - kArc, frame.top(), kArc, kArc), 90, -90);
    path.lineTo(frame.right(), frame.bottom() - kArc / 2);
    path.arcTo(QRectF(frame.right() - kArc, frame.bottom() - kArc, kArc, kArc), 0, -90);
    path.lineTo(frame.left() + kArc / 2, frame.bottom());
    path.arcTo(QRectF(frame.left(), frame.bottom() - kArc, kArc, kArc), 270, -90);
    path.lineTo(frame.left(), frame.top() + kArc / 2);
    path.arcTo(QRectF(frame.left(), frame.top(), kArc, kArc), 180, -90);
    path.lineTo(gapStart, frame.top());

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_borderColor, kPen));
    painter->drawPath(path);

    if (!m_title.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(m_textColor);
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    }
}
