#pragma once

// Lamp control: the lamp picture over a caption strip, with a dimmer column beside it for dimmable lamps. A click
// toggles the lamp (through the room page); dragging in the dimmer column sets the brightness. GUI thread only.

#include "nbasewidget.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <memory>

class LightControlV1;
class ExtLightWidgetPrivate;

class ExtLightWidget : public NBaseWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        OnOff = 0,
        Dimmer = 1
    };

    explicit ExtLightWidget(QGraphicsItem *parent = nullptr);
    ~ExtLightWidget() override;

    void setControl(const LightControlV1 *record);
    // Shows the record's live state: the picture of the lamp's state, the level and the linked switch numbers.
    void updateControl(const LightControlV1 *record);

    void setImage(const QImage &image);
    QImage image() const;
    // 0..10; anything else, and anything while the user is sliding, is ignored.
    void setLevel(int level);
    int level() const;
    void setMode(int mode);
    int mode() const;
    void setCaption(const QString &caption);
    QString caption() const;
    void setCaptionFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setCaptionBox(bool on);
    void setSliderColor(const QColor &color);
    QColor sliderColor() const;
    QColor sliderLightColor() const;
    // The three numbers shown left of the lamp in dependency-editing mode.
    void setNumbers(int first, int second, int third);
    void setShowNumbers(bool show);
    bool isSliding() const;

    // Rectangles of the last layout, in item coordinates.
    QRectF sliderRect() const;
    QRectF imageRect() const;
    QRectF captionBoxRect() const;
    QSizeF preferredSize() const;
    void adjustSize();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void BrightnessChanged(int brightness);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layoutContent(const QSizeF &size);
    void slideTo(qreal y);
    QSizeF captionSize() const;

    const std::unique_ptr<ExtLightWidgetPrivate> d;
};
