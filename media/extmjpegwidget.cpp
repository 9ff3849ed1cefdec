/*
 * Shows one MJPEG camera tile. setControl hands the record's host, port, path and credentials to
 * the MjpegData grabber, and the PTZ settings to the PtzManager. Grabbing runs only between
 * onShown and onHidden. Grabbed images go to the tile's picture; an error or the end of grabbing
 * shows the no-picture state, and camera-down changes go straight to the tile. The decode size
 * follows the tile's drawn size on show, on resize and on a change of the paint scale.
 */
#include "extmjpegwidget.h"

#include "camerapicture.h"
#include "cameratile.h"
#include "exttoolwidget.h"
#include "ipcamcontrolv1.h"
#include "mjpegdata.h"
#include "niconwidget.h"
#include "ptzmanager.h"

#include <QPainter>

// Owns the grabber, the PTZ requests and the tile; the tile is built with the widget it draws on.
class ExtMjpegWidgetPrivate
{
public:
    explicit ExtMjpegWidgetPrivate(NBaseWidget *widget) : tile(widget) {}

    MjpegData data;
    PtzManager ptz;
    CameraTile tile;
    bool showRound = false;
};

ExtMjpegWidget::ExtMjpegWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(new ExtMjpegWidgetPrivate(this))
{
    d->tile.connectButtons(this);
    connect(&d->data, &MjpegData::newImageGrabbed, this, &ExtMjpegWidget::updateImage);
    // Both an error and the end of grabbing lead to errorImage, so the tile never keeps the last
    // picture of a stream that stopped.
    connect(&d->data, &MjpegData::errorHappend, this, &ExtMjpegWidget::errorImage);
    connect(&d->data, &MjpegData::finishGrabing, this, &ExtMjpegWidget::errorImage);
    connect(&d->data, &MjpegData::cameraDownChanged, this, [this](bool down) { d->tile.setCameraDown(down); });
}

ExtMjpegWidget::~ExtMjpegWidget()
{
    d->data.stop();
    // After the grabber stops, every connection from it to this widget is cut, so no late signal
    // reaches this widget's slots.
    disconnect(&d->data, nullptr, this, nullptr);
}

void ExtMjpegWidget::setControl(const IpCamControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record);
    d->showRound = record->showRound();
    d->tile.setCaption(record->textB(), record->showRound());
    d->tile.setToolsVisible(record->showptz());
    d->data.setHost(record->ipaddress());
    d->data.setPort(record->port());
    d->data.setPath(record->initial());
    d->data.setLogin(record->login());
    d->data.setPassword(record->password());
    d->ptz.setFromRecord(record);
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
    update();
}

MjpegData *ExtMjpegWidget::mjpegData() const { return &d->data; }
PtzManager *ExtMjpegWidget::ptzManager() const { return &d->ptz; }
CameraTile *ExtMjpegWidget::tile() const { return &d->tile; }

void ExtMjpegWidget::updateImage(QImage image)
{
    d->tile.picture->setImage(image);
}

void ExtMjpegWidget::errorImage()
{
    d->tile.showNoPicture();
}

void ExtMjpegWidget::showHideTools() { d->tile.toggleButtons(); }
void ExtMjpegWidget::buttonLeftClick() { d->ptz.moveLeft(); }
void ExtMjpegWidget::buttonRightClick() { d->ptz.moveRight(); }
void ExtMjpegWidget::buttonUpClick() { d->ptz.moveUp(); }
void ExtMjpegWidget::buttonDownClick() { d->ptz.moveDown(); }
void ExtMjpegWidget::buttonHomeClick() { d->ptz.moveHome(); }
void ExtMjpegWidget::buttonZoominClick() { d->ptz.zoomIn(); }
void ExtMjpegWidget::buttonZoomoutClick() { d->ptz.zoomOut(); }

void ExtMjpegWidget::onShown()
{
    NBaseWidget::onShown();
    // The decode size is set before start, so the first frames already arrive at the drawn size.
    d->data.setDecodeSize(d->tile.drawnSize());
    d->data.start();
}

void ExtMjpegWidget::onHidden()
{
    NBaseWidget::onHidden();
    d->data.stop();
    // Cleared here so that a tile shown again starts blank, without a stale picture or camera-down
    // notice.
    d->tile.setCameraDown(false);
    d->tile.showNoPicture();
}

void ExtMjpegWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
    d->data.setDecodeSize(d->tile.drawnSize());
}

void ExtMjpegWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The view scales the scene to the window: frames are decoded for the pixels they really cover.
    if (d->tile.noticePaintScale(painter))
        d->data.setDecodeSize(d->tile.drawnSize());
    if (d->showRound)
        CameraTile::paintRound(painter, this);
    d->tile.paintLetterbox(painter, this);
}
