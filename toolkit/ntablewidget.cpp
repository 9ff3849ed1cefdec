/*
 * A table made from two grids. A one-row header grid sits at the top, and the body grid lives
 * inside a flickable view below it, so only the body scrolls. setHeaderLabels fixes the column
 * count, capped at kMaxColumns, and rebuilds the header cells and every body row. setRowCount adds
 * or removes whole rows of cells through makeCell, which wires each cell to slots that look up the
 * cell's grid position and re-emit its signals with row and column. layoutParts splits the
 * widget's height between header and view after each change that affects size.
 */
#include "ntablewidget.h"

#include "nflickable.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "ntableitem.h"

namespace {
// Alarm and archive tables are the largest users; beyond this a table is a data error, not a screen.
constexpr int kMaxRows = 10000;
constexpr int kMaxColumns = 64;
} // namespace

NTableWidget::NTableWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_header(new NGridLayout(this)), m_view(new NFlickable(this)), m_body(new NGridLayout)
{
    // The cell travels in cellItemChanged(); queued receivers and signal spies need the type registered.
    qRegisterMetaType<NTableItem *>();
    setClip(true);
    setFlag(ItemIsFocusScope, true);
    for (NGridLayout *grid : {m_header, m_body}) {
        grid->setShowGrid(true);
        grid->setShowFrame(true);
        grid->setGridColor(Qt::black);
    }
    m_view->setCenterVertically(false);
    // The body is a child of the view, so only the body scrolls; the header stays a direct child
    // and stays fixed.
    m_body->setParentItem(m_view);
    m_header->setBackgroundColor(QColor(220, 225, 232));
}

void NTableWidget::setHeaderLabels(const QStringList &labels)
{
    // Labels past the limit are dropped, e.g. 70 labels give 64 columns.
    const int columns = std::min<int>(labels.size(), kMaxColumns);
    const QStringList wanted = labels.mid(0, columns);
    // Rows are dropped to 0 while m_headers still holds the old count, so every old body cell is
    // removed. setRowCount(rows) later recreates the rows with the new column count.
    const int rows = m_rowCount;
    setRowCount(0);
    // Old header cells are removed, last column first, before the new ones are added.
    for (int c = m_headers.size() - 1; c >= 0; --c) {
        if (NTableItem *old = headerItem(c))
            m_header->removeItem(old);
    }
    m_headers = wanted;
    // The width list only grows, so widths set for existing columns survive a relabel; new entries
    // start at 0.
    while (m_columnWidths.size() < columns)
        m_columnWidths.append(0);
    for (int c = 0; c < columns; ++c) {
        auto *cell = new NTableItem;
        cell->setText(wanted.at(c));
        cell->setFont(NFontProvider::font(NFontProvider::Bold));
        m_header->setRowHeight(0, m_rowHeight);
        m_header->setColumnWidth(c, m_columnWidths.at(c));
        m_header->addItem(cell, 0, c);
        m_header->setColumnHidden(c, false);
        m_body->setColumnWidth(c, m_columnWidths.at(c));
        m_body->setColumnHidden(c, false);
    }
    // Grid columns beyond the new count are hidden rather than removed, in both grids, so their
    // widths remain.
    for (int c = columns; c < m_header->columnCount(); ++c) {
        m_header->setColumnHidden(c, true);
        m_body->setColumnHidden(c, true);
    }
    setRowCount(rows);
    layoutParts();
}

void NTableWidget::setColumnWidth(int column, qreal width)
{
    // Only the limit is checked, not columnCount(), so widths can be set before the header labels
    // exist.
    if (column < 0 || column >= kMaxColumns)
        return;
    while (m_columnWidths.size() <= column)
        m_columnWidths.append(0);
    m_columnWidths[column] = width;
    m_header->setColumnWidth(column, width);
    m_body->setColumnWidth(column, width);
}

void NTableWidget::setRowHeight(qreal height)
{
    // Written as a negated comparison, so zero, negative values and NaN are all rejected.
    if (!(height > 0))
        return;
    m_rowHeight = height;
    m_header->setRowHeight(0, height);
    for (int r = 0; r < m_rowCount; ++r)
        m_body->setRowHeight(r, height);
    // The body height follows the row count, e.g. 40 rows at 30 px give 1200.
    m_body->setHeight(m_rowCount * height);
    layoutParts();
}

NTableItem *NTableWidget::makeCell(int row, int column)
{
    auto *cell = new NTableItem;
    // Each cell reports to the table, which finds the cell's row and column when a signal arrives.
    connect(cell, &NTableItem::valuechanged, this, &NTableWidget::valueChanget);
    connect(cell, &NTableItem::clicked, this, &NTableWidget::onCellClicked);
    m_body->addItem(cell, row, column);
    return cell;
}

void NTableWidget::setRowCount(int rows)
{
    // The count is clamped, e.g. -5 becomes 0 and 20000 becomes 10000.
    rows = std::clamp(rows, 0, kMaxRows);
    if (rows == m_rowCount)
        return;
    if (rows < m_rowCount) {
        for (int r = m_rowCount - 1; r >= rows; --r) {
            for (int c = 0; c < columnCount(); ++c) {
                if (NTableItem *cell = item(r, c))
                    m_body->removeItem(cell);
            }
            // Rows are walked from the bottom up. Their cells are removed and the grid row is
            // hidden rather than dropped.
            m_body->setRowHidden(r, true);
        }
    } else {
        for (int r = m_rowCount; r < rows; ++r) {
            // A reused grid row may have been hidden by an earlier shrink, so its height and
            // visibility are restored before the new cells are created.
            m_body->setRowHeight(r, m_rowHeight);
            m_body->setRowHidden(r, false);
            for (int c = 0; c < columnCount(); ++c)
                makeCell(r, c);
        }
    }
    m_rowCount = rows;
    m_body->setHeight(rows * m_rowHeight);
    layoutParts();
}

NTableItem *NTableWidget::item(int row, int column) const
{
    // Rows at or past m_rowCount return null, even when the grid still holds hidden rows there.
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    return qobject_cast<NTableItem *>(m_body->itemAt(row, column));
}

void NTableWidget::setRowsHidden(const QVector<bool> &hidden)
{
    // The flags are cut or padded to the row count. resize pads with false, so 3 flags for 5 rows
    // show rows 4 and 5.
    QVector<bool> flags = hidden.mid(0, m_rowCount);
    flags.resize(m_rowCount);
    m_body->setRowsHidden(flags);
}

bool NTableWidget::isRowHidden(int row) const
{
    // Out-of-range rows report false.
    return row >= 0 && row < m_rowCount && m_body->row(row).hidden;
}

void NTableWidget::setColumnHidden(int column, bool hidden)
{
    if (column < 0 || column >= columnCount())
        return;
    m_header->setColumnHidden(column, hidden);
    m_body->setColumnHidden(column, hidden);
}

bool NTableWidget::isColumnHidden(int column) const
{
    return column >= 0 && column < columnCount() && m_body->column(column).hidden;
}

NTableItem *NTableWidget::headerItem(int column) const
{
    return qobject_cast<NTableItem *>(m_header->itemAt(0, column));
}

void NTableWidget::scrollToRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // Row r spans y = r x rowHeight, e.g. row 10 at 25 px gives y 250 to 275; the width of 1
    // matters only for the vertical scroll.
    m_view->ensureVisible(QRectF(0, row * m_rowHeight, 1, m_rowHeight));
}

void NTableWidget::valueChanget(bool val)
{
    auto *cell = qobject_cast<NTableItem *>(sender());
    int row = -1;
    int column = -1;
    // A cell whose position can no longer be found, for example one already removed from the grid,
    // emits nothing.
    if (!cell || !m_body->position(cell, &row, &column))
        return;
    emit cellItemChanged(cell, row, column, val);
}

void NTableWidget::onCellClicked()
{
    auto *cell = qobject_cast<NTableItem *>(sender());
    int row = -1;
    int column = -1;
    if (!cell || !m_body->position(cell, &row, &column))
        return;
    emit cellClicked(cell, row, column);
}

void NTableWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // Moves alone do not re-lay out the parts.
    if (newGeometry.size() != oldGeometry.size())
        layoutParts();
}

void NTableWidget::layoutParts()
{
    // With no labels the header takes no height and is hidden, and the view starts at the top.
    const qreal headerHeight = m_headers.isEmpty() ? 0 : m_rowHeight;
    m_header->setVisible(headerHeight > 0);
    m_header->setGeometry(0, 0, width(), headerHeight);
    // The view gets the remaining height, never less than 0, e.g. 200 px tall with a 25 px header
    // gives 175.
    m_view->setGeometry(0, headerHeight, width(), std::max<qreal>(height() - headerHeight, 0));
    m_body->setWidth(width());
}
