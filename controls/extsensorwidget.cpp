/*
 * Builds a sensor tile from its record: setControl places it and sets a small white caption over
 * the picture of the record's current image, and updateControl later replaces only that picture.
 * Both ignore a null record.
 */
#include "extsensorwidget.h"

#include "controlimages.h"
#include "nfontprovider.h"
#include "sensorcontrolv1.h"

ExtSensorWidget::ExtSensorWidget(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtSensorWidget::~ExtSensorWidget() = default;

void ExtSensorWidget::setControl(const SensorControlV1 *record)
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

void ExtSensorWidget::updateControl(const SensorControlV1 *record)
{
    if (!record)
        return;
    const QImage next = ControlImages::image(record->currentImage());
    // Polls repeat the same state; re-laying out an unchanged picture would only cost a repaint.
    if (next != image())
        setImage(next);
}
