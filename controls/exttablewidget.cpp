/*
 * Shows a delegate's rows as cell items for only the rows in view. Drags and the wheel store a
 * scroll delta in m_pending, and layoutRows applies it to m_position, clamps it, deletes cells
 * that left view, asks the delegate for cells that entered it and places them all. selectAt maps a
 * point to a row and updates both the cells and the delegate.
 */
#include "exttablewidget.h"

#include "exttablewidgetcell.h"
#include "exttablewidgetdelegate.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <cmath>

ExtTableWidget::ExtTableWidget(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    // Clipping hides the parts of the top and bottom cells that stick out.
    setClip(true);
    setFlag(QGraphicsItem::ItemIsFocusScope, true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

ExtTableWidget::~ExtTableWidget() = default;

void ExtTableWidget::setDelegate(ExtTableWidgetDelegate *delegate)
{
    m_delegate = delegate;
    reset();
}

ExtTableWidgetDelegate *ExtTableWidget::delegate() const
{
    return m_delegate;
}

int ExtTableWidget::selectedRow() const
{
    return m_selected;
}

double ExtTableWidget::scrollPosition() const
{
    return m_position;
}

QMap<int, ExtTableWidgetCell *> ExtTableWidget::cells() const
{
    return m_cells;
}

ExtTableWidgetCell *ExtTableWidget::cellAt(int row) const
{
    return m_cells.value(row, nullptr);
}

void ExtTableWidget::clearCells()
{
    // The map is emptied before any cell is deleted, so nothing reads it mid-delete.
    const QMap<int, ExtTableWidgetCell *> cells = m_cells;
    m_cells.clear();
    for (ExtTableWidgetCell *cell : cells) {
        cell->setParentItem(nullptr);
        delete cell;
    }
}

void ExtTableWidget::reset()
{
    clearCells();
    m_selected = -1;
    m_pending = 0;
    m_position = 0;
    layoutRows();
    // With rows and a nonzero height this selects row 0.
    selectAt(QPointF(0, 0));
}

void ExtTableWidget::layoutRows()
{
    if (!m_delegate)
        return;
    const int count = m_delegate->rowCount();
    if (count <= 0) {
        clearCells();
        return;
    }
    // Row 0's height is used for every row; a zero, negative or non-finite one leaves the layout
    // untouched.
    const double rowH = m_delegate->rowHeight(0);
    if (!(rowH > 0) || !std::isfinite(rowH))
        return;
    // A finger moving down pulls earlier rows in; a positive delta counts at most one row height
    // per call.
    if (m_pending != 0)
        m_position -= qMin(m_pending, rowH);
    // Clamp example: 20 rows of 40 in a 300 high list give positions 0 to 500.
    m_position = qBound(0.0, m_position, qMax(count * rowH - height(), 0.0));
    m_pending = 0;

    // With position 50, row height 40 and height 300, first is 1 and last is ceil(8.75) - 1 = 8.
    const int first = qMax(0, int(std::floor(m_position / rowH)));
    const int last = qMin(count - 1, int(std::ceil((m_position + height()) / rowH)) - 1);
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key() < first || it.key() > last) {
            ExtTableWidgetCell *cell = it.value();
            it = m_cells.erase(it);
            cell->setParentItem(nullptr);
            delete cell;
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last; ++row) {
        ExtTableWidgetCell *cell = m_cells.value(row, nullptr);
        if (!cell) {
            cell = m_delegate->createCell(row);
            // A row the delegate gives no cell for stays empty and is asked again on the next
            // layout.
            if (!cell)
                continue;
            // Parent item for drawing and clipping, and the QObject parent too, so the list owns
            // the cell.
            cell->setParent(this);
            cell->setParentItem(this);
            cell->setRow(row);
            cell->setSelected(row == m_selected);
            m_cells.insert(row, cell);
        }
        cell->setGeometry(0, row * rowH - m_position, width(), rowH);
    }
}

void ExtTableWidget::selectAt(const QPointF &point)
{
    if (!m_delegate)
        return;
    const int count = m_delegate->rowCount();
    const double rowH = count > 0 ? m_delegate->rowHeight(0) : 0;
    if (!(rowH > 0) || point.y() < 0 || point.y() >= height())
        return;
    const int row = int(std::floor((point.y() + m_position) / rowH));
    // Clicking the selected row again does nothing.
    if (row < 0 || row >= count || row == m_selected)
        return;
    const int previous = m_selected;
    if (previous >= 0) {
        if (ExtTableWidgetCell *cell = m_cells.value(previous, nullptr))
            cell->setSelected(false);
        // The delegate hears the deselection before the new selection.
        m_delegate->rowDeselected(previous);
    }
    m_selected = row;
    if (ExtTableWidgetCell *cell = m_cells.value(row, nullptr))
        cell->setSelected(true);
    m_delegate->rowSelected(row);
}

void ExtTableWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    layoutRows();
}

void ExtTableWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    selectAt(event->pos());
    m_dragging = true;
    m_lastPoint = event->scenePos();
    event->accept();
}

void ExtTableWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_pending = event->scenePos().y() - m_lastPoint.y();
    m_lastPoint = event->scenePos();
    layoutRows();
}

void ExtTableWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragging = false;
}

void ExtTableWidget::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // A standard 120 wheel step scrolls about 17 pixels.
    m_pending = event->delta() / 7.0;
    layoutRows();
    event->accept();
}
