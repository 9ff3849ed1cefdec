/*
 * Shows one stream camera on a room page. setControl copies the record's caption, PTZ settings,
 * address and credentials. onShown builds the stream URL and opens the FFPlayer, and onHidden
 * stops it. The player's signals come back as slots: an opened stream is told to play, each frame
 * goes to the tile's picture, a close shows the no-picture state, and camera-down changes go
 * straight to the tile. The tile's drawn size is passed to the player as the output bound whenever
 * it may have changed.
 */
#include "extavwidget.h"

#include "avcamcontrolv1.h"
#include "camerapicture.h"
#include "cameratile.h"
#include "cameraurl.h"
#include "exttoolwidget.h"
#include "ffplayer.h"
#include "niconwidget.h"
#include "ptzmanager.h"

#include <QPainter>

// Owns the player, the PTZ requests and the tile; the tile is built with the widget it draws on.
class ExtAVWidgetPrivate
{
public:
    explicit ExtAVWidgetPrivate(NBaseWidget *widget) : tile(widget) {}

    FFPlayer player;
    PtzManager ptz;
    CameraTile tile;
    bool showRound = false;
    QString host;
    QString user;
    QString password;
    QString path;
    QString port;
    QList<QMetaObject::Connection> playerConnections;
};

ExtAVWidget::ExtAVWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(new ExtAVWidgetPrivate(this))
{
    // With reconnect on, the player's worker keeps retrying a camera that drops or cannot be
    // reached, instead of staying closed.
    d->player.setReconnect(true);
    d->tile.connectButtons(this);
    // The connections are kept so that the destructor can cut exactly these after stopping the
    // player.
    d->playerConnections << connect(&d->player, &FFPlayer::contentDidOpened, this, &ExtAVWidget::contentDidOpened)
                         << connect(&d->player, &FFPlayer::contentDidClosed, this, &ExtAVWidget::contentDidClosed)
                         << connect(&d->player, &FFPlayer::updateVideoFrame, this, &ExtAVWidget::updateVideoFrame)
                         << connect(&d->player, &FFPlayer::cameraDownChanged, this,
                                    [this](bool down) { d->tile.setCameraDown(down); });
}

ExtAVWidget::~ExtAVWidget()
{
    // stop clears the session's owner, so a worker that is still running posts nothing more to
    // this widget.
    d->player.stop();
    for (const QMetaObject::Connection &c : d->playerConnections)
        disconnect(c);
}

void ExtAVWidget::setControl(const AVCamControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record);
    d->showRound = record->showRound();
    d->tile.setCaption(record->textB(), record->showRound());
    d->tile.setToolsVisible(record->showptz());
    d->host = record->ipaddress();
    d->port = record->port();
    d->path = record->initial();
    d->user = record->login();
    d->password = record->password();
    d->ptz.setFromRecord(record);
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
    update();
}

QUrl ExtAVWidget::streamUrl() const
{
    // A stream camera's address without a scheme is an RTSP address; PTZ requests stay plain HTTP.
    QUrl url = CameraUrl::build(d->host, d->port, d->path, QStringLiteral("rtsp"));
    // An address that build rejects, such as a non-numeric port setting, gives an empty URL, which
    // onShown takes as "do not open".
    if (!url.isValid())
        return QUrl();
    // FFmpeg takes the credentials from the URL; set decoded here, they reach it percent-encoded.
    if (!d->user.isEmpty()) {
        // Credentials are added only when a user name is set; a password alone is never put in the
        // URL.
        url.setUserName(d->user, QUrl::DecodedMode);
        url.setPassword(d->password, QUrl::DecodedMode);
    }
    return url;
}

FFPlayer *ExtAVWidget::player() const { return &d->player; }
PtzManager *ExtAVWidget::ptzManager() const { return &d->ptz; }
CameraTile *ExtAVWidget::tile() const { return &d->tile; }

void ExtAVWidget::updateVideoFrame(FFVideoFramePtr frame)
{
    if (frame && frame->image)
        d->tile.picture->setImage(frame->image);
}

void ExtAVWidget::contentDidOpened()
{
    // The player waits in Opened and reads no packets until play() moves it to Playing.
    d->player.play();
}

void ExtAVWidget::contentDidClosed()
{
    d->tile.showNoPicture();
}

void ExtAVWidget::showHideTools() { d->tile.toggleButtons(); }
void ExtAVWidget::buttonLeftClick() { d->ptz.moveLeft(); }
void ExtAVWidget::buttonRightClick() { d->ptz.moveRight(); }
void ExtAVWidget::buttonUpClick() { d->ptz.moveUp(); }
void ExtAVWidget::buttonDownClick() { d->ptz.moveDown(); }
void ExtAVWidget::buttonHomeClick() { d->ptz.moveHome(); }
void ExtAVWidget::buttonZoominClick() { d->ptz.zoomIn(); }
void ExtAVWidget::buttonZoomoutClick() { d->ptz.zoomOut(); }

void ExtAVWidget::onShown()
{
    NBaseWidget::onShown();
    const QUrl url = streamUrl();
    if (!url.isValid())
        return;
    // The bound is set before open, because open copies it into the new session the worker starts
    // with.
    d->player.setOutputBound(d->tile.drawnSize());
    d->player.open(url);
}

void ExtAVWidget::onHidden()
{
    NBaseWidget::onHidden();
    d->player.stop();
    // Cleared here so that a tile shown again starts blank, without a stale picture or camera-down
    // notice.
    d->tile.setCameraDown(false);
    d->tile.showNoPicture();
}

void ExtAVWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
    d->player.setOutputBound(d->tile.drawnSize());
}

void ExtAVWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // noticePaintScale reports a changed painter scale, which means the drawn size changed and the
    // player must be told.
    if (d->tile.noticePaintScale(painter))
        d->player.setOutputBound(d->tile.drawnSize());
    if (d->showRound)
        CameraTile::paintRound(painter, this);
    d->tile.paintLetterbox(painter, this);
}
