#pragma once

// Room-page tile of an MJPEG camera: the live picture, the camera's name and on demand the PTZ buttons. Grabs only
// while visible, decodes at the size it draws, and says so when the camera cannot be reached. GUI thread only.

#include "nbasewidget.h"

#include <QImage>

#include <memory>

class IpCamControlV1;
class MjpegData;
class PtzManager;
class CameraTile;
class ExtMjpegWidgetPrivate;

class ExtMjpegWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtMjpegWidget(QGraphicsItem *parent = nullptr);
    ~ExtMjpegWidget() override;

    void setControl(const IpCamControlV1 *record);

    MjpegData *mjpegData() const;
    PtzManager *ptzManager() const;
    CameraTile *tile() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void updateImage(QImage image);
    void errorImage();
    void showHideTools();
    void buttonLeftClick();
    void buttonRightClick();
    void buttonUpClick();
    void buttonDownClick();
    void buttonHomeClick();
    void buttonZoominClick();
    void buttonZoomoutClick();

    void onShown() override;
    void onHidden() override;

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    const std::unique_ptr<ExtMjpegWidgetPrivate> d;
};
