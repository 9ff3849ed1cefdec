#pragma once

#include "ngraphicswidget.h"

#include <QVector>

#include <QColor>
#include <QList>

// Grid of rows and columns of fixed or stretching size; items occupy cells with optional spans. A grid whose
// visible rows are all fixed sizes its height to them. GUI thread only.
class NGridLayout : public NGraphicsWidget
{
    Q_OBJECT

public:
    struct Track
    {
        bool hidden = false;
        bool fixed = false;
        qreal position = 0;
        qreal size = 20.0;
    };
    struct Cell
    {
        NDeclarativeItem *item = nullptr;
        int column = 0;
        int row = 0;
        int columnSpan = 1;
        int rowSpan = 1;
    };

    explicit NGridLayout(QGraphicsItem *parent = nullptr);
    ~NGridLayout() override;

    // Takes ownership. Spans below 1 count as 1.
    void addItem(NDeclarativeItem *item, int row, int column, int rowSpan = 1, int columnSpan = 1);
    // Forgets the cell and deletes the item.
    void removeItem(NDeclarativeItem *item);
    NDeclarativeItem *itemAt(int row, int column) const;
    bool position(NDeclarativeItem *item, int *row, int *column) const;

    // A size above 0 fixes the track; 0 or less makes it share the remaining space.
    void setColumnWidth(int index, qreal width);
    void setRowHeight(int index, qreal height);
    void setColumnHidden(int index, bool hidden);
    void setRowHidden(int index, bool hidden);
    // Hides rows 0.. by the flags and lays the grid out once: long tables filter their rows this way.
    void setRowsHidden(const QVector<bool> &hidden);
    void setHorizontalPadding(qreal padding);
    void setVerticalPadding(qreal padding);
    void setShowGrid(bool show);
    void setShowFrame(bool show);
    void setGridColor(const QColor &color);

    int columnCount() const { return m_columns.size(); }
    int rowCount() const { return m_rows.size(); }
    Track column(int index) const { return m_columns.value(index); }
    Track row(int index) const { return m_rows.value(index); }
    QList<Cell> cells() const { return m_cells; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onItemDestroyed();
    void relayout();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    static void ensureTracks(QList<Track> &tracks, int index);
    static void placeTracks(QList<Track> &tracks, qreal total, bool wholePixels);
    static qreal spanSize(const QList<Track> &tracks, int origin, int span);
    void fitHeightToFixedRows();

    QList<Track> m_columns;
    QList<Track> m_rows;
    QList<Cell> m_cells;
    qreal m_hPadding = 0;
    qreal m_vPadding = 0;
    bool m_showGrid = false;
    bool m_showFrame = false;
    QColor m_gridColor = Qt::black;
};
