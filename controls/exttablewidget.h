#pragma once

// Scrolling list of equal-height rows whose cells a delegate creates only for the rows in view; press selects,
// drag and wheel scroll. GUI thread only.

#include "ngraphicswidget.h"

#include <QMap>

class ExtTableWidgetCell;
class ExtTableWidgetDelegate;

class ExtTableWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit ExtTableWidget(QGraphicsItem *parent = nullptr);
    ~ExtTableWidget() override;

    // Not owned. Resets the list.
    void setDelegate(ExtTableWidgetDelegate *delegate);
    ExtTableWidgetDelegate *delegate() const;

    int selectedRow() const;
    double scrollPosition() const;
    // The cells that exist now, by row.
    QMap<int, ExtTableWidgetCell *> cells() const;
    ExtTableWidgetCell *cellAt(int row) const;
    // Selects the row under a point in item coordinates; nothing outside the rows.
    void selectAt(const QPointF &point);

public slots:
    // Drops every cell and the selection and starts again from the top row.
    void reset();
    void layoutRows();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void clearCells();

    ExtTableWidgetDelegate *m_delegate = nullptr;
    QMap<int, ExtTableWidgetCell *> m_cells;
    int m_selected = -1;
    double m_pending = 0;
    double m_position = 0;
    bool m_dragging = false;
    QPointF m_lastPoint;
};
