#pragma once

// Room-page tile of a stream (RTSP/RTMP) camera: the live picture, the camera's name and on demand the PTZ
// buttons. Plays only while visible, scales each picture to the size it draws, and says so when the camera cannot
// be reached. GUI thread; the player's worker thread never touches the tile.

#include "ffframe.h"
#include "nbasewidget.h"

#include <QUrl>

#include <memory>

class AVCamControlV1;
class FFPlayer;
class PtzManager;
class CameraTile;
class ExtAVWidgetPrivate;

class ExtAVWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtAVWidget(QGraphicsItem *parent = nullptr);
    ~ExtAVWidget() override;

    void setControl(const AVCamControlV1 *record);
    // The stream's address with the credentials, as FFmpeg gets it.
    QUrl streamUrl() const;

    FFPlayer *player() const;
    PtzManager *ptzManager() const;
    CameraTile *tile() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void updateVideoFrame(FFVideoFramePtr frame);
    void contentDidOpened();
    void contentDidClosed();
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
    const std::unique_ptr<ExtAVWidgetPrivate> d;
};
