/*
 * Lays out owned items in a grid of row and column tracks, each either fixed or stretching.
 * relayout() first places the tracks with placeTracks, which splits the space that fixed tracks
 * leave equally among stretching ones. It then sets each item's geometry from its track positions
 * and spanned size, inset by the paddings. Hidden tracks take no space, and their items get an
 * empty geometry. Track lists grow on demand below kMaxTracks, and fitHeightToFixedRows sizes the
 * grid when all visible rows are fixed. Items deleted elsewhere are dropped through their
 * destroyed() signal.
 */
#include "ngridlayout.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Track counts are bounded so that a corrupt index from a project file cannot make the grid allocate millions.
constexpr int kMaxTracks = 1000;

bool fuzzyEqual(qreal a, qreal b)
{
    // The tolerance is relative to the larger magnitude, but never below 1e-12 absolute near zero.
    return std::abs(a - b) <= 1e-12 * std::max({std::abs(a), std::abs(b), qreal(1)});
}
} // namespace

NGridLayout::NGridLayout(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

NGridLayout::~NGridLayout()
{
    // Children die after this destructor has run; their destroyed() must not reach the list that is gone by then.
    for (auto &entry : qAsConst(m_cells))
        disconnect(entry.item, nullptr, this, nullptr);
}

void NGridLayout::ensureTracks(QList<Track> &tracks, int index)
{
    // Asking for index 3 on an empty list appends four default tracks: visible, stretching and 20
    // in size.
    while (tracks.size() <= index)
        tracks.append(Track());
}

void NGridLayout::addItem(NDeclarativeItem *item, int row, int column, int rowSpan, int columnSpan)
{
    // Only the origin is bounded; spans are not checked, and spanSize stops at the end of the
    // track list.
    if (!item || row < 0 || column < 0 || row >= kMaxTracks || column >= kMaxTracks)
        return;
    item->setParent(this);
    item->setParentItem(this);
    Cell cell;
    cell.item = item;
    cell.row = row;
    cell.column = column;
    cell.rowSpan = std::max(1, rowSpan);
    cell.columnSpan = std::max(1, columnSpan);
    m_cells.append(cell);
    // Only the origin row and column are created; tracks a span would cover beyond them are not.
    ensureTracks(m_rows, row);
    ensureTracks(m_columns, column);
    relayout();
    // A height set here changes the geometry, and geometryChanged lays the grid out again.
    fitHeightToFixedRows();
    connect(item, &QObject::destroyed, this, &NGridLayout::onItemDestroyed);
}

void NGridLayout::removeItem(NDeclarativeItem *item)
{
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i).item == item) {
            m_cells.removeAt(i);
            // Disconnected before the delete, so onItemDestroyed does not search the list for an
            // entry already removed.
            disconnect(item, nullptr, this, nullptr);
            delete item;
            relayout();
            return;
        }
    }
}

NDeclarativeItem *NGridLayout::itemAt(int row, int column) const
{
    // Only a cell's origin matches, so a position covered by another cell's span returns nullptr.
    for (const Cell &cell : m_cells) {
        if (cell.row == row && cell.column == column)
            return cell.item;
    }
    return nullptr;
}

bool NGridLayout::position(NDeclarativeItem *item, int *row, int *column) const
{
    for (const Cell &cell : m_cells) {
        if (cell.item == item) {
            if (row)
                *row = cell.row;
            if (column)
                *column = cell.column;
            return true;
        }
    }
    return false;
}

void NGridLayout::setColumnWidth(int index, qreal width)
{
    if (index < 0 || index >= kMaxTracks)
        return;
    ensureTracks(m_columns, index);
    Track &t = m_columns[index];
    // A width of 0 or less makes the track stretch, and placeTracks then overwrites the stored
    // size.
    t.fixed = width > 0;
    t.position = 0;
    t.size = width;
    relayout();
}

void NGridLayout::setRowHeight(int index, qreal height)
{
    if (index < 0 || index >= kMaxTracks)
        return;
    ensureTracks(m_rows, index);
    Track &t = m_rows[index];
    t.fixed = height > 0;
    t.position = 0;
    t.size = height;
    relayout();
}

void NGridLayout::setColumnHidden(int index, bool hidden)
{
    if (index < 0 || index >= kMaxTracks)
        return;
    // A newly created track always counts as a change, since it alters how stretching space is
    // shared.
    const bool created = index >= m_columns.size();
    ensureTracks(m_columns, index);
    if (!created && m_columns[index].hidden == hidden)
        return;
    m_columns[index].hidden = hidden;
    fitHeightToFixedRows();
    relayout();
}

void NGridLayout::setRowHidden(int index, bool hidden)
{
    if (index < 0 || index >= kMaxTracks)
        return;
    const bool created = index >= m_rows.size();
    ensureTracks(m_rows, index);
    if (!created && m_rows[index].hidden == hidden)
        return;
    m_rows[index].hidden = hidden;
    fitHeightToFixedRows();
    relayout();
}

void NGridLayout::setRowsHidden(const QVector<bool> &hidden)
{
    // Flags past kMaxTracks are ignored, and rows beyond the vector keep their state.
    const int count = std::min(hidden.size(), kMaxTracks);
    if (count > 0)
        ensureTracks(m_rows, count - 1);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (m_rows[i].hidden != hidden.at(i)) {
            m_rows[i].hidden = hidden.at(i);
            changed = true;
        }
    }
    // Only changed flags count; rows created above with a false flag do not trigger a layout.
    if (!changed)
        return;
    fitHeightToFixedRows();
    relayout();
}

void NGridLayout::setHorizontalPadding(qreal padding)
{
    m_hPadding = padding;
    relayout();
}

void NGridLayout::setVerticalPadding(qreal padding)
{
    m_vPadding = padding;
    relayout();
}

void NGridLayout::setShowGrid(bool show)
{
    m_showGrid = show;
    update();
}

void NGridLayout::setShowFrame(bool show)
{
    m_showFrame = show;
    update();
}

void NGridLayout::setGridColor(const QColor &color)
{
    m_gridColor = color;
    update();
}

void NGridLayout::onItemDestroyed()
{
    QObject *gone = sender();
    for (int i = 0; i < m_cells.size(); ++i) {
        // The sender is only compared by address, never dereferenced, since it is being destroyed.
        if (static_cast<QObject *>(m_cells.at(i).item) == gone) {
            m_cells.removeAt(i);
            break;
        }
    }
    relayout();
}

void NGridLayout::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // A pure move needs no relayout, because items are placed relative to the grid.
    if (fuzzyEqual(newGeometry.width(), oldGeometry.width()) && fuzzyEqual(newGeometry.height(), oldGeometry.height()))
        return;
    relayout();
}

void NGridLayout::placeTracks(QList<Track> &tracks, qreal total, bool wholePixels)
{
    qreal fixedSum = 0;
    int stretchCount = 0;
    for (const Track &t : qAsConst(tracks)) {
        if (t.hidden)
            continue;
        if (t.fixed)
            fixedSum += t.size;
        else
            ++stretchCount;
    }
    qreal stretch = 0;
    if (stretchCount > 0) {
        // With a total of 300, one fixed track of 100 and two stretching tracks, each stretching
        // track gets 100.
        stretch = (total - fixedSum) / stretchCount;
        // For rows, a height of 101 shared by three stretching rows gives 33 each, leaving 2
        // pixels unused at the bottom.
        if (wholePixels)
            stretch = std::trunc(stretch);
        // Fixed tracks wider than the grid leave nothing to share, not a negative size.
        stretch = std::max<qreal>(stretch, 0);
    }
    qreal next = 0;
    for (Track &t : tracks) {
        if (t.hidden)
            continue;
        if (!t.fixed)
            t.size = stretch;
        t.position = next;
        // Hidden tracks are skipped and keep their old position and size.
        next = t.position + t.size;
    }
}

qreal NGridLayout::spanSize(const QList<Track> &tracks, int origin, int span)
{
    // A single span returns the origin's size as it is; relayout only gets here after checking
    // that the origin is visible.
    if (span <= 1)
        return tracks.at(origin).size;
    // A span past the last track stops at the list end, and hidden tracks inside it add nothing.
    const int end = std::min(origin + span, int(tracks.size()));
    qreal sum = 0;
    for (int i = origin; i < end; ++i) {
        if (!tracks.at(i).hidden)
            sum += tracks.at(i).size;
    }
    return sum;
}

void NGridLayout::relayout()
{
    if (m_columns.isEmpty() || m_rows.isEmpty())
        return;
    // Rows are cut to whole pixels, columns keep fractions.
    placeTracks(m_rows, height(), true);
    placeTracks(m_columns, width(), false);
    for (const Cell &cell : qAsConst(m_cells)) {
        if (!cell.item)
            continue;
        if (cell.column >= m_columns.size() || cell.row >= m_rows.size())
            continue;
        const Track &col = m_columns.at(cell.column);
        const Track &row = m_rows.at(cell.row);
        if (col.hidden || row.hidden) {
            // Items in hidden tracks stay owned but take no space.
            cell.item->setGeometry(0, 0, 0, 0);
            continue;
        }
        const qreal w = spanSize(m_columns, cell.column, cell.columnSpan);
        const qreal h = spanSize(m_rows, cell.row, cell.rowSpan);
        // A column at 50 that is 100 wide, with horizontal padding 4, puts the item at x 54 with
        // width 92.
        cell.item->setGeometry(col.position + m_hPadding, row.position + m_vPadding, w - 2 * m_hPadding,
                               h - 2 * m_vPadding);
    }
    update();
}

void NGridLayout::fitHeightToFixedRows()
{
    qreal sum = 0;
    bool anyStretch = false;
    for (const Track &t : qAsConst(m_rows)) {
        if (t.hidden)
            continue;
        if (t.fixed)
            sum += t.size;
        else
            anyStretch = true;
    }
    // Stretching rows take whatever height the owner gives the grid; only an all-fixed grid sizes itself.
    if (anyStretch)
        return;
    // Visible fixed rows of 20 and 30 give a height of 50; hidden rows are left out.
    setHeight(sum);
}

void NGridLayout::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    if (m_showGrid) {
        painter->setPen(m_gridColor);
        bool first = true;
        for (const Track &c : qAsConst(m_columns)) {
            if (c.hidden)
                continue;
            // The first visible column's left edge is not drawn, and every visible row draws its
            // top edge.
            if (!first)
                painter->drawLine(QLineF(c.position, 0, c.position, height()));
            first = false;
        }
        for (const Track &r : qAsConst(m_rows)) {
            if (r.hidden)
                continue;
            painter->drawLine(QLineF(0, r.position, width(), r.position));
        }
    }
    if (m_showFrame && height() > 0) {
        painter->setPen(m_gridColor);
        painter->setBrush(Qt::NoBrush);
        // Truncated and reduced by one so the right and bottom edges fall inside the item.
        painter->drawRect(QRectF(0, 0, int(width()) - 1, int(height()) - 1));
    }
}
