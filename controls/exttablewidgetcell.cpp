/*
 * Paints one list row: a background that is blue when selected and faintly banded otherwise, a
 * thin bottom divider and the text inset by the margins. Each setter that changes what is drawn
 * schedules a repaint; setRow does not, and the list sets it before the cell is first placed.
 */
#include "exttablewidgetcell.h"

#include <QPainter>

ExtTableWidgetCell::ExtTableWidgetCell(QGraphicsItem *parent) : ExtTableWidgetCell(QString(), parent) {}

ExtTableWidgetCell::ExtTableWidgetCell(const QString &text, QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_text(text)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(16);
    // Ten pixels left and right keep the text off the row edges.
    setMargins(10, 0, 10, 0);
}

ExtTableWidgetCell::~ExtTableWidgetCell() = default;

int ExtTableWidgetCell::row() const
{
    return m_row;
}

void ExtTableWidgetCell::setRow(int row)
{
    m_row = row;
}

void ExtTableWidgetCell::setSelected(bool selected)
{
    // Setting the same state again skips the repaint.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

bool ExtTableWidgetCell::isSelected() const
{
    return m_selected;
}

void ExtTableWidgetCell::setText(const QString &text)
{
    m_text = text;
    update();
}

QString ExtTableWidgetCell::text() const
{
    return m_text;
}

void ExtTableWidgetCell::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void ExtTableWidgetCell::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void ExtTableWidgetCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    painter->save();
    const QRectF r(0, 0, width(), height());
    painter->setPen(Qt::NoPen);
    // Odd rows get alpha 18, even rows 8; the unset row -1 also counts as odd, since -1 % 2 is -1.
    painter->setBrush(m_selected ? QColor(0, 120, 215, 170) : QColor(255, 255, 255, m_row % 2 ? 18 : 8));
    painter->drawRect(r);
    painter->setPen(QColor(255, 255, 255, 40));
    // The half-pixel offset keeps the one-pixel divider inside the row's last pixel line.
    painter->drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    const QMarginsF m = margins();
    painter->setPen(m_textColor);
    painter->setFont(m_font);
    painter->drawText(r.adjusted(m.left(), m.top(), -m.right(), -m.bottom()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    painter->restore();
}
