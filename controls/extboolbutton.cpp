/*
 * Binds an ExtToolWidget button to one bit of a BtnControlV1 record. setControl places and styles
 * the button from the record, and updateControl sets the checked state from the bit that bitOf
 * reads.
 */
#include "extboolbutton.h"

#include "btncontrolv1.h"
#include "controlimages.h"
#include "nfontprovider.h"

ExtBoolButton::ExtBoolButton(QGraphicsItem *parent) : ExtToolWidget(true, parent) {}

ExtBoolButton::~ExtBoolButton() = default;

void ExtBoolButton::setControl(const BtnControlV1 *record)
{
    // A null record is ignored, and the widget keeps its current settings.
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    setFont(NFontProvider::font(NFontProvider::Small));
    setCaption(record->textB());
    setTextColor(Qt::black);
    setImage(ControlImages::image(record->image()));
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
}

void ExtBoolButton::updateControl(const BtnControlV1 *record)
{
    const int bit = bitOf(record);
    if (bit >= 0)
        setChecked(bit == 1);
}

int ExtBoolButton::bitOf(const BtnControlV1 *record)
{
    // Only the first value byte is read, so only bit numbers 0 to 7 are usable.
    if (!record || record->bitNumber() < 0 || record->bitNumber() > 7)
        return -1;
    const QByteArray bytes = record->valueBytes();
    if (bytes.isEmpty())
        return -1;
    // For example, a first byte of 0x05 and bit number 2 give (5 >> 2) & 1 = 1, so the button
    // shows as checked.
    return (quint8(bytes.at(0)) >> record->bitNumber()) & 1;
}
