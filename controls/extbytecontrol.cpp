/*
 * Builds a grid holding a numeric step editor and a caption row, and paints a panel background
 * under them. Controller integers arrive through updateControl and setRawValue and are converted
 * by toValue using the editor's current minimum and maximum and the stored scale. User edits take
 * the reverse path through toRaw with the same three numbers and leave as ValueChange. Both
 * directions read the editor's range, so setRange, which setControl calls, decides how every raw
 * value is mapped.
 */
#include "extbytecontrol.h"

#include "bytecontrolv1.h"
#include "controlimages.h"
#include "controlpainting.h"
#include "ncombonumericwidget.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "nlabelwidget.h"

#include <QPainter>

class ExtByteControlPrivate
{
public:
    NGridLayout *grid = nullptr;
    NComboNumericWidget *editor = nullptr;
    NLabelWidget *caption = nullptr;
    QImage background;
    QString captionText;
    double scale = 255;
    bool showRound = true;
};

ExtByteControl::ExtByteControl(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtByteControlPrivate>())
{
    d->grid = new NGridLayout;
    setMargins(3, 3, 3, 3);
    setContentItem(d->grid);
    // Row 3 is the caption row; setCaption switches its height between 1 and 20 as the caption is
    // hidden or shown.
    d->grid->setRowHeight(0, 1);
    d->grid->setRowHeight(1, 0);
    d->grid->setRowHeight(2, 1);
    d->grid->setRowHeight(3, 1);
    d->grid->setColumnWidth(0, 0);
    d->grid->setColumnWidth(1, 1);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    d->editor = new NComboNumericWidget;
    d->editor->setFont(font);
    // The range 0..255 and the default scale of 255 stand until setControl calls setRange.
    d->editor->setMinimum(0);
    d->editor->setMaximum(255);
    d->editor->setAlpha(200);
    d->grid->addItem(d->editor, 1, 0);

    d->caption = new NLabelWidget;
    d->caption->setTextColor(Qt::black);
    d->caption->setFont(NFontProvider::font(NFontProvider::Small));
    d->caption->setVisible(false);
    d->grid->addItem(d->caption, 3, 0, 1, 2);

    connect(d->editor, &NComboNumericWidget::valueChanged, this, &ExtByteControl::editorChanged);
}

ExtByteControl::~ExtByteControl() = default;

void ExtByteControl::setControl(const ByteControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    QFont font = NFontProvider::font(NFontProvider::Small);
    // A font size of zero or less keeps the small provider font.
    if (record->fontSize() > 0)
        font.setPixelSize(record->fontSize());
    d->editor->setFont(font);
    // Precision is clamped to 0..6 digits. A step of zero or less falls back to 1.0, so the plus
    // and minus buttons move the value by a positive amount.
    d->editor->setPrecision(qBound(0, record->precisionView(), 6));
    d->editor->setStep(record->step() > 0 ? record->step() : 1.0);
    setRange(record->minimum(), record->maximum(), record->maxval());
    setCaption(record->textB());
    const QColor fontColor(record->fontColor());
    const QColor titleColor(record->titleColor());
    // A colour the record leaves invalid falls back to black.
    d->editor->setTextColor(fontColor.isValid() ? fontColor : QColor(Qt::black));
    d->caption->setTextColor(titleColor.isValid() ? titleColor : QColor(Qt::black));
    d->editor->setImages(QImage(), ControlImages::image(record->imageMinus()),
                         ControlImages::image(record->imagePlus()));
    d->background = ControlImages::image(record->image());
    d->showRound = record->showRound();
    d->editor->setReadOnly(record->isReadOnly());
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
    update();
}

void ExtByteControl::updateControl(const ByteControlV1 *record)
{
    if (record)
        setRawValue(int(record->value()));
}

void ExtByteControl::setRawValue(int raw)
{
    d->editor->setValue(toValue(raw, d->editor->maximum(), d->editor->minimum(), d->scale));
}

void ExtByteControl::setRange(double minimum, double maximum, double scale)
{
    // Reversed bounds are swapped so the editor receives a minimum no greater than its maximum.
    // The scale is stored unchanged.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    d->editor->setMinimum(minimum);
    d->editor->setMaximum(maximum);
    d->scale = scale;
}

double ExtByteControl::minimum() const
{
    return d->editor->minimum();
}

double ExtByteControl::maximum() const
{
    return d->editor->maximum();
}

double ExtByteControl::scale() const
{
    return d->scale;
}

double ExtByteControl::value() const
{
    return d->editor->value();
}

void ExtByteControl::setCaption(const QString &text)
{
    d->captionText = text;
    if (text.isEmpty()) {
        d->caption->setVisible(false);
        d->grid->setRowHeight(3, 1);
    } else {
        d->grid->setRowHeight(3, 20);
        d->caption->setText(text);
        d->caption->setVisible(true);
    }
}

QString ExtByteControl::caption() const
{
    return d->captionText;
}

NComboNumericWidget *ExtByteControl::editor() const
{
    return d->editor;
}

void ExtByteControl::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The base widget paints first and the panel goes over it. The editor and caption are child
    // items, which Qt draws above their parent, so they stay visible over the panel.
    NBaseWidget::paint(painter, option, widget);
    ControlPainting::paintPanel(painter, size(), d->background, d->showRound);
}

void ExtByteControl::editorChanged(double value)
{
    emit ValueChange(toRaw(value, d->editor->maximum(), d->editor->minimum(), d->scale));
}
