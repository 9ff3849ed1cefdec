#pragma once

// Slider control: a handle picture moved along a track picture, horizontal or vertical, in steps over the
// record's range; reports the controller integer of the position. GUI thread only.

#include "ibytecontrol.h"
#include "nbasewidget.h"

#include <QImage>

#include <memory>

class HSliderControlV1;
class VSliderControlV1;
class ExtSliderWidgetPrivate;

class ExtSliderWidget : public NBaseWidget, public IByteControl
{
    Q_OBJECT

public:
    enum Orientation
    {
        Horizontal = 1,
        Vertical = 2
    };

    explicit ExtSliderWidget(int orientation, QGraphicsItem *parent = nullptr);
    ~ExtSliderWidget() override;

    void setControl(const HSliderControlV1 *record);
    void setControl(const VSliderControlV1 *record);
    void updateControl(const HSliderControlV1 *record);
    void updateControl(const VSliderControlV1 *record);
    // A controller integer: shown as toValue(raw) snapped down to the step and clamped to the range.
    void setRawValue(int raw);

    int orientation() const;
    void setRange(double minimum, double maximum, double scale);
    // A step of 0 or less becomes 0.1.
    void setStep(double step);
    double step() const;
    double minimum() const;
    double maximum() const;
    double scale() const;
    double value() const;
    void setImages(const QImage &track, const QImage &handle);
    bool isDragging() const;

    QRectF trackRect() const;
    QRectF handleRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void valueChanged(int value);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    template <typename Record> void configure(const Record *record);
    double snapped(double value) const;
    void jumpTo(const QPointF &point);

    const std::unique_ptr<ExtSliderWidgetPrivate> d;
};
