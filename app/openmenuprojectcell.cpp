/*
 * Draws one project row as a filled strip with the project name in bold white. Whether the row is
 * selected only changes the fill colour. The setters repaint only when the value actually changes.
 */
#include "openmenuprojectcell.h"

#include <QPainter>

OpenMenuProjectCell::OpenMenuProjectCell(QGraphicsItem *parent) : NBaseWidget(parent)
{
    // The 10-unit left and right margins keep the name off the strip's edges; paint reads them
    // back when placing and eliding the text.
    setMargins(10, 0, 10, 0);
}

void OpenMenuProjectCell::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void OpenMenuProjectCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void OpenMenuProjectCell::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // One unit is taken off the top and the bottom, so neighbouring rows show a 2-unit gap between
    // them.
    const QRectF cell = boundingRect().adjusted(0, 1, 0, -1);
    painter->fillRect(cell, m_selected ? QColor(81, 150, 196) : QColor(82, 86, 93));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QMarginsF m = margins();
    // A name wider than the space between the margins ends in an ellipsis. In a 300-wide cell the
    // text gets 280.
    painter->drawText(
        cell.adjusted(m.left(), 0, -m.right(), 0), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(m_name, Qt::ElideRight, int(cell.width() - m.left() - m.right())));
}
