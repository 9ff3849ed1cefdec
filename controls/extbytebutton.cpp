/*
 * Configures a value button from its record and, on each click, emits ValueChange with the stored
 * write value converted by toRaw using the stored range and scale. updateControl only swaps the
 * picture: the write value changes only through setControl or setWriteValue.
 */
#include "extbytebutton.h"

#include "controlimages.h"
#include "nfontprovider.h"
#include "resbtcontrolv1.h"

ExtByteButton::ExtByteButton(QGraphicsItem *parent) : NIconWidget(parent)
{
    connect(this, &NBaseWidget::clicked, this, &ExtByteButton::onClicked);
}

ExtByteButton::~ExtByteButton() = default;

void ExtByteButton::setControl(const ResbtControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    setFont(NFontProvider::font(NFontProvider::Small));
    setTextColor(Qt::white);
    setCaptionBox(true);
    setCaption(record->textB());
    setMode(record->textB().isEmpty() ? IconOnly : IconWithCaption);
    // The controller's integer is written as it is: the range is the record's whole width.
    const int top = record->maxValue();
    // The write value is clamped into 0..maxValue, the range is 0..maxValue and the scale is
    // maxValue. With maxValue 255 and writeval 300, the button stores 255.
    setWriteValue(qBound(0, record->writeval(), top), top, 0, top);
    setImage(ControlImages::image(record->currentImage()));
    adjustSize();
    setVisible(true);
}

void ExtByteButton::updateControl(const ResbtControlV1 *record)
{
    if (!record)
        return;
    const QImage next = ControlImages::image(record->currentImage());
    if (next != image())
        setImage(next);
}

void ExtByteButton::setWriteValue(double value, double max, double min, double scale)
{
    m_value = value;
    m_max = max;
    m_min = min;
    m_scale = scale;
}

int ExtByteButton::rawWriteValue() const
{
    return toRaw(m_value, m_max, m_min, m_scale);
}

void ExtByteButton::onClicked()
{
    emit ValueChange(rawWriteValue());
}
