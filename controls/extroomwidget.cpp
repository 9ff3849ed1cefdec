/*
 * Fills an icon tile from a page record: its position, its name, a boxed white caption with the
 * picture, and its size.
 */
#include "extroomwidget.h"

#include "baseroomv1.h"
#include "controlimages.h"
#include "nfontprovider.h"

ExtRoomWidget::ExtRoomWidget(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtRoomWidget::~ExtRoomWidget() = default;

void ExtRoomWidget::setRoom(const BaseRoomV1 *room)
{
    if (!room)
        return;
    placeFromRecord(room->uid(), room->posX(), room->posY(), room->zIndex());
    setName(room->name());
    setMode(IconWithCaption);
    setCaptionBox(true);
    setFont(NFontProvider::font(NFontProvider::Small));
    setTextColor(Qt::white);
    // textB wins over the name when both are present.
    setCaption(room->textB().isEmpty() ? room->name() : room->textB());
    setImage(ControlImages::image(room->cont_image()));
    // The record size is used only when both sides are positive; otherwise adjustSize fits the
    // tile to its content.
    if (room->width() > 0 && room->height() > 0)
        setSize(QSizeF(room->width(), room->height()));
    else
        adjustSize();
    setVisible(true);
}
