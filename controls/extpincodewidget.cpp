/*
 * Builds a PIN pad in a grid layout: a display row over four rows of keys, with digits 1 to 9 in a
 * three by three block, then backspace, 0 and Enter. The keys array is indexed by digit, with
 * backspace and Enter in slots 10 and 11, so setControl and key() reach every key through one
 * index. Key clicks go to pressDigit, pressBackspace and pressEnter, which edit the display's text
 * directly; that text is the only store of the number being typed. Enter parses it, resets the
 * display to "0" and emits ValueChange.
 */
#include "extpincodewidget.h"

#include "controlimages.h"
#include "exttoolwidget.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "nlabelwidget.h"
#include "pincodecontrolv1.h"

#include <QPainter>

class ExtPincodeWidgetPrivate
{
public:
    NGridLayout *grid = nullptr;
    NLabelWidget *display = nullptr;
    // The constructor fills all 12 slots; setControl dereferences each one without checking.
    ExtToolWidget *keys[12] = {};
    QFont padFont;
};

ExtPincodeWidget::ExtPincodeWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtPincodeWidgetPrivate>())
{
    setMargins(4, 4, 4, 4);
    d->grid = new NGridLayout;
    d->grid->setHorizontalPadding(2);
    d->grid->setVerticalPadding(2);
    setContentItem(d->grid);
    for (int row = 0; row < 5; ++row)
        d->grid->setRowHeight(row, 0);
    for (int column = 0; column < 3; ++column)
        d->grid->setColumnWidth(column, 0);

    d->padFont.setFamily(QStringLiteral("Arial"));
    d->padFont.setPixelSize(24);

    d->display = new NLabelWidget(QStringLiteral("0"));
    d->display->setTextColor(Qt::black);
    d->display->setLabelBackground(QColor(255, 255, 255, 220));
    d->display->setAlignment(Qt::AlignCenter);
    d->display->setFont(d->padFont);
    // The display spans all three columns of row 0.
    d->grid->addItem(d->display, 0, 0, 1, 3);

    for (int digit = 1; digit <= 9; ++digit) {
        auto *key = new ExtToolWidget(true);
        key->setCaption(QString::number(digit));
        key->setFont(d->padFont);
        // Digit 5 goes to row 1 + 4/3 = 2, column 4 % 3 = 1, the middle of the block; digits 1 to
        // 3 fill row 1.
        d->grid->addItem(key, 1 + (digit - 1) / 3, (digit - 1) % 3);
        d->keys[digit] = key;
        connect(key, &NBaseWidget::clicked, this, [this, digit] { pressDigit(digit); });
    }
    auto *back = new ExtToolWidget(true);
    back->setImage(ControlImages::image(QStringLiteral(":/resources/back.png")));
    d->grid->addItem(back, 4, 0);
    d->keys[Backspace] = back;
    connect(back, &NBaseWidget::clicked, this, &ExtPincodeWidget::pressBackspace);

    auto *zero = new ExtToolWidget(true);
    zero->setCaption(QStringLiteral("0"));
    zero->setFont(d->padFont);
    d->grid->addItem(zero, 4, 1);
    d->keys[0] = zero;
    connect(zero, &NBaseWidget::clicked, this, [this] { pressDigit(0); });

    auto *enter = new ExtToolWidget(true);
    enter->setCaption(QStringLiteral("Enter"));
    // Enter keeps this provider font, because setControl skips it when applying the record font.
    enter->setFont(NFontProvider::font(NFontProvider::Medium));
    d->grid->addItem(enter, 4, 2);
    d->keys[Enter] = enter;
    connect(enter, &NBaseWidget::clicked, this, &ExtPincodeWidget::pressEnter);
}

ExtPincodeWidget::~ExtPincodeWidget() = default;

void ExtPincodeWidget::setControl(const PincodeControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    QFont font(record->fontFamily().isEmpty() ? QStringLiteral("Arial") : record->fontFamily());
    // Missing record values fall back to Arial at 12 px; the weight is clamped to 0..99.
    font.setPixelSize(record->fontSize() > 0 ? record->fontSize() : 12);
    font.setWeight(qBound(0, record->fontType(), 99));
    d->padFont = font;
    QColor colour(record->fontColor());
    if (!colour.isValid())
        colour = Qt::black;
    // Listed in key-index order, 0 to 9, then backspace and Enter, so images[i] belongs to
    // d->keys[i].
    const QString images[12] = {record->zeroImage(),  record->oneImage(),  record->twoImage(),  record->threeImage(),
                                record->fourImage(),  record->fiveImage(), record->sixImage(),  record->sevenImage(),
                                record->eightImage(), record->nineImage(), record->backImage(), record->enterImage()};
    for (int i = 0; i < 12; ++i) {
        if (i != Enter)
            d->keys[i]->setFont(font);
        d->keys[i]->setTextColor(colour);
        const QImage image = ControlImages::image(images[i]);
        // A key with its own picture shows only the picture; backspace keeps its built-in arrow otherwise.
        if (!image.isNull()) {
            d->keys[i]->setImage(image);
            d->keys[i]->setCaption(QString());
        }
    }
    d->display->setFont(font);
    d->display->setTextColor(colour);
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
}

QString ExtPincodeWidget::displayText() const
{
    return d->display->text();
}

ExtToolWidget *ExtPincodeWidget::key(int which) const
{
    return which >= 0 && which < 12 ? d->keys[which] : nullptr;
}

void ExtPincodeWidget::pressDigit(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    const QString shown = d->display->text();
    // Once the display holds MaxDigits characters, further digits are ignored.
    if (shown.size() >= MaxDigits)
        return;
    // A lone "0" is replaced rather than extended: "0" then 7 gives "7", then 3 gives "73", and 0
    // pressed on "0" stays "0".
    d->display->setText(shown == QLatin1String("0") ? QString::number(digit) : shown + QString::number(digit));
}

void ExtPincodeWidget::pressBackspace()
{
    const QString shown = d->display->text();
    // The display never becomes empty: "73" gives "7", then "0".
    d->display->setText(shown.size() <= 1 ? QStringLiteral("0") : shown.left(shown.size() - 1));
}

void ExtPincodeWidget::pressEnter()
{
    bool ok = false;
    const int value = d->display->text().toInt(&ok);
    // Cleared before the parse result is checked, so text that fails to parse is dropped without
    // any signal.
    d->display->setText(QStringLiteral("0"));
    if (ok)
        emit ValueChange(value);
}

void ExtPincodeWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(0, 0, 0, 100));
    painter->setBrush(QColor(60, 64, 70, 200));
    // A rounded panel drawn 1 px inside the bounds.
    painter->drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 10, 10);
    painter->restore();
}
