/*
 * Builds a switch tile from its record: setControl places it and sets a small white caption over
 * the picture of the record's current image, and updateControl later replaces only that picture.
 * Both ignore a null record.
 */
#include "extswitchwidget.h"

#include "controlimages.h"
#include "nfontprovider.h"
#include "switchcontrolv1.h"

ExtSwitchWidget::ExtSwitchWidget(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtSwitchWidget::~ExtSwitchWidget() = default;

void ExtSwitchWidget::setControl(const SwitchControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    setMode(IconWithCaption);
    setCaptionBox(true);
    setFont(NFontProvider::font(NFontProvider::Small));
    setTextColor(Qt::white);
    setCaption(record->textB());
    setImage(ControlImages::image(record->currentImage()));
    // Sized after caption and picture are set, so the tile fits both.
    adjustSize();
    setVisible(true);
}

void ExtSwitchWidget::updateControl(const SwitchControlV1 *record)
{
    if (!record)
        return;
    const QImage next = ControlImages::image(record->currentImage());
    // Polls repeat the same state; re-laying out an unchanged picture would only cost a repaint.
    if (next != image())
        setImage(next);
}
