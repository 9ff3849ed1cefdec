#pragma once

#include "ngraphicswidget.h"

#include <QStringList>
#include <QVector>

class NFlickable;
class NGridLayout;
class NTableItem;

// Table of text, image and switch cells: a fixed header row over a body that scrolls by dragging.
// GUI thread only.
class NTableWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NTableWidget(QGraphicsItem *parent = nullptr);

    // Sets the column count and the header texts.
    void setHeaderLabels(const QStringList &labels);
    QStringList headerLabels() const { return m_headers; }
    int columnCount() const { return m_headers.size(); }
    // A width of 0 or less lets the column share the remaining width.
    void setColumnWidth(int column, qreal width);
    void setRowHeight(qreal height);
    qreal rowHeight() const { return m_rowHeight; }
    // Adds or removes body rows; new cells are empty text cells.
    void setRowCount(int rows);
    int rowCount() const { return m_rowCount; }
    NTableItem *item(int row, int column) const;
    // Row filtering: one flag per body row (missing flags show the row); the grid is laid out once.
    void setRowsHidden(const QVector<bool> &hidden);
    bool isRowHidden(int row) const;
    // Hidden columns keep their cells.
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    NTableItem *headerItem(int column) const;
    NGridLayout *headerGrid() const { return m_header; }
    NGridLayout *bodyGrid() const { return m_body; }
    NFlickable *bodyView() const { return m_view; }
    void scrollToRow(int row);

signals:
    void cellItemChanged(NTableItem *item, int row, int column, bool val);
    void cellClicked(NTableItem *item, int row, int column);

public slots:
    void valueChanget(bool val);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    void onCellClicked();

private:
    void layoutParts();
    NTableItem *makeCell(int row, int column);

    QStringList m_headers;
    QList<qreal> m_columnWidths;
    qreal m_rowHeight = 25;
    int m_rowCount = 0;
    NGridLayout *m_header;
    NFlickable *m_view;
    NGridLayout *m_body;
};
