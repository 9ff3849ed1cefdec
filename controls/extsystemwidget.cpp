/*
 * Builds a system-page button from its record: placement, a small white boxed caption and the
 * record's picture, plus the system type that systemType reports; a null record changes nothing.
 */
#include "extsystemwidget.h"

#include "controlimages.h"
#include "nfontprovider.h"
#include "systemcontrolv1.h"

ExtSystemWidget::ExtSystemWidget(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtSystemWidget::~ExtSystemWidget() = default;

void ExtSystemWidget::setControl(const SystemControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    // Until a record is set, systemType returns the default from the header.
    m_systemType = record->systType();
    setMode(IconWithCaption);
    setCaptionBox(true);
    setFont(NFontProvider::font(NFontProvider::Small));
    setTextColor(Qt::white);
    setCaption(record->textB());
    setImage(ControlImages::image(record->image()));
    adjustSize();
    setVisible(true);
}

int ExtSystemWidget::systemType() const
{
    return m_systemType;
}
