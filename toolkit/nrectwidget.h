#pragma once

#include "ngraphicswidget.h"

#include <QBrush>

// Passive rounded rectangle inside the margins, filled with a brush and optionally outlined. GUI thread only.
class NRectWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NRectWidget(QGraphicsItem *parent = nullptr);

    bool border() const { return m_border; }
    void setBorder(bool border);
    qreal radius() const { return m_radius; }
    void setCornerRadius(qreal radius);
    QColor color() const { return m_color; }
    // Also makes the fill a solid brush of that colour.
    void setColor(const QColor &color);
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_border = false;
    qreal m_radius = 0;
    QColor m_color = Qt::white;
    QBrush m_brush = QBrush(Qt::white);
};
