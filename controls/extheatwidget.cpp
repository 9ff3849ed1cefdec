/*
 * Builds the thermostat's grid: the set-point editor across the top, the temperature label and
 * heating bar side by side below it, and a caption row at the bottom, all over a painted panel.
 * Controller values arrive through updateControl and updateHeat, which turn the raw set-point into
 * degrees by multiplying by kSetpointStep. Edits take the reverse path, dividing and rounding, and
 * leave as ValueChange. setControl sets only fonts, colours, pictures and size, so the editor
 * keeps the constructor's range, precision and step.
 */
#include "extheatwidget.h"

#include "controlimages.h"
#include "controlpainting.h"
#include "heatcontrolv1.h"
#include "ncombonumericwidget.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "nlabelwidget.h"
#include "nprogresswidget.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr double kSetpointStep = 0.2;
const QString kDegrees = QStringLiteral("\u00b0C");
} // namespace

class ExtHeatWidgetPrivate
{
public:
    NGridLayout *grid = nullptr;
    NComboNumericWidget *editor = nullptr;
    NLabelWidget *temperature = nullptr;
    NProgressWidget *level = nullptr;
    NLabelWidget *caption = nullptr;
    QImage background;
    QString captionText;
    QColor fontColor = Qt::black;
    QColor titleColor = Qt::black;
    QFont editorFont;
    QFont labelFont;
    bool showRound = true;
};

ExtHeatWidget::ExtHeatWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtHeatWidgetPrivate>())
{
    d->grid = new NGridLayout;
    setMargins(3, 3, 3, 3);
    setContentItem(d->grid);
    // Rows 0 and 2 are spacers. Row 3 holds the temperature label in the 50-wide column 0 and the
    // level bar in column 1. Row 4 is the caption row, whose height setCaption switches between 1
    // and 20.
    d->grid->setRowHeight(0, 5);
    d->grid->setRowHeight(1, 0);
    d->grid->setRowHeight(2, 5);
    d->grid->setRowHeight(3, 20);
    d->grid->setRowHeight(4, 1);
    d->grid->setColumnWidth(0, 50);
    d->grid->setColumnWidth(1, 0);

    d->editorFont.setFamily(QStringLiteral("Arial"));
    d->editorFont.setPixelSize(24);
    d->editor = new NComboNumericWidget;
    d->editor->setFont(d->editorFont);
    d->editor->setPrecision(1);
    d->editor->setMinimum(0);
    // The range is 0..50 degrees with one decimal, stepping 0.2, the controller's set-point unit.
    d->editor->setMaximum(50);
    d->editor->setStep(kSetpointStep);
    d->editor->setAlpha(200);
    d->grid->addItem(d->editor, 1, 0, 1, 2);

    d->labelFont = NFontProvider::font(NFontProvider::Small);
    d->temperature = new NLabelWidget(QStringLiteral("0") + kDegrees);
    d->temperature->setTextColor(Qt::black);
    d->temperature->setFont(d->labelFont);
    d->grid->addItem(d->temperature, 3, 0);

    d->level = new NProgressWidget;
    d->level->setRange(0, 100);
    d->level->setColor(QColor("#0039b3"));
    d->grid->addItem(d->level, 3, 1);

    d->caption = new NLabelWidget;
    d->caption->setTextColor(Qt::black);
    d->caption->setFont(d->labelFont);
    d->caption->setVisible(false);
    d->grid->addItem(d->caption, 4, 0, 1, 2);

    connect(d->editor, &NComboNumericWidget::valueChanged, this, &ExtHeatWidget::editorChanged);
}

ExtHeatWidget::~ExtHeatWidget() = default;

void ExtHeatWidget::setControl(const HeatControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    QFont font = NFontProvider::font(NFontProvider::Small);
    if (record->fontSize() > 0)
        font.setPixelSize(record->fontSize());
    d->editor->setFont(font);
    setCaption(record->textB());
    const QColor fontColor(record->fontColor());
    const QColor titleColor(record->titleColor());
    // The title colour serves both the temperature label and the caption.
    d->fontColor = fontColor.isValid() ? fontColor : QColor(Qt::black);
    d->titleColor = titleColor.isValid() ? titleColor : QColor(Qt::black);
    d->editor->setTextColor(d->fontColor);
    d->temperature->setTextColor(d->titleColor);
    d->caption->setTextColor(d->titleColor);
    // The label font is reset to the small provider font on every setControl, whatever the
    // record's font size.
    d->labelFont = NFontProvider::font(NFontProvider::Small);
    d->temperature->setFont(d->labelFont);
    d->caption->setFont(d->labelFont);
    d->editor->setImages(QImage(), ControlImages::image(record->imageMinus()),
                         ControlImages::image(record->imagePlus()));
    d->background = ControlImages::image(record->image());
    d->showRound = record->showRound();
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
    update();
}

void ExtHeatWidget::updateControl(const HeatControlV1 *record)
{
    if (!record)
        return;
    updateHeat(record->temperature(), record->rawByte1(), record->rawByte3());
}

void ExtHeatWidget::updateHeat(double temperature, int setpoint, int level)
{
    // The bar is clamped, so a raw level of 150 shows a full bar. A set-point of 105 steps shows
    // 21.0 in the editor. Format 'g' drops trailing zeros, so a measured 21.0 is shown as 21
    // followed by the degree suffix.
    d->level->setValue(qBound(0, level, 100));
    d->editor->setValue(setpoint * kSetpointStep);
    d->temperature->setText(QString::number(temperature, 'g', 6) + kDegrees);
}

void ExtHeatWidget::setCaption(const QString &text)
{
    d->captionText = text;
    if (text.isEmpty()) {
        d->caption->setVisible(false);
        d->grid->setRowHeight(4, 1);
    } else {
        d->grid->setRowHeight(4, 20);
        d->caption->setText(text);
        d->caption->setVisible(true);
    }
}

QString ExtHeatWidget::caption() const
{
    return d->captionText;
}

QString ExtHeatWidget::temperatureText() const
{
    return d->temperature->text();
}

double ExtHeatWidget::setpoint() const
{
    return d->editor->value();
}

int ExtHeatWidget::heatingLevel() const
{
    return int(d->level->value());
}

void ExtHeatWidget::setShowRound(bool show)
{
    d->showRound = show;
    update();
}

void ExtHeatWidget::setBackgroundImage(const QImage &image)
{
    d->background = image;
    update();
}

NComboNumericWidget *ExtHeatWidget::editor() const
{
    return d->editor;
}

NGridLayout *ExtHeatWidget::grid() const
{
    return d->grid;
}

void ExtHeatWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    ControlPainting::paintPanel(painter, size(), d->background, d->showRound);
}

// Dividing by 0.2 seldom gives an exact whole number in floating point, so qRound is used:
// truncating could lose a step when 21.0 / 0.2 lands a hair below 105.
void ExtHeatWidget::editorChanged(double value)
{
    // The editor steps in 0.2 but shows one decimal, so a typed 21.3 still maps to the nearest controller step.
    emit ValueChange(qRound(value / kSetpointStep));
}
