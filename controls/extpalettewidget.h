#pragma once

// Colour control: a hue and saturation wheel with a value bar beside it; dragging in either picks a colour.
// GUI thread only.

#include "nbasewidget.h"

#include <QColor>

#include <memory>

class PaletteControlV1;
class ExtPaletteWidgetPrivate;

class ExtPaletteWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtPaletteWidget(QGraphicsItem *parent = nullptr);
    ~ExtPaletteWidget() override;

    void setControl(const PaletteControlV1 *record);
    // The record's colour, when the controller has sent one.
    void updateControl(const PaletteControlV1 *record);

    void setColor(const QColor &color);
    QColor color() const;
    double hue() const;
    double saturation() const;
    double value() const;
    // 0 hides the value bar (the value then stays at full).
    void setBarWidth(double width);
    double barWidth() const;
    void setWheelMode(bool wheel);
    bool isWheelMode() const;

    QRectF wheelRect() const;
    QRectF barRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void colorChanged(QColor color);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void relayout();
    void pickWheel(const QPointF &point);
    void pickBar(const QPointF &point);

    const std::unique_ptr<ExtPaletteWidgetPrivate> d;
};
