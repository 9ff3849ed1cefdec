/*
 * Shows a scene chooser above an optional caption row inside a grid, over a panel painted from the
 * record's image. The entries list pairs each scene number with its name, while the chooser holds
 * only the names, so list positions link the two. A pick emits the scene number through
 * valueChanged, a rename emits valuesEdited, and updateControl maps a number from the controller
 * back to a position.
 */
#include "extscenewidget.h"

#include "controlimages.h"
#include "controlpainting.h"
#include "ncombotextwidget.h"
#include "ngridlayout.h"
#include "nlabelwidget.h"
#include "scenecontrolv1.h"

#include <QPainter>

class ExtSceneWidgetPrivate
{
public:
    NGridLayout *grid = nullptr;
    NComboTextWidget *chooser = nullptr;
    NLabelWidget *caption = nullptr;
    // Each entry is a pair of scene number (first) and name (second), kept in the same order as
    // the chooser's list.
    QList<ExtSceneWidget::Entry> entries;
    QImage background;
    bool showRound = true;
};

namespace {
// Missing record values fall back to Arial at 12 px; the weight is clamped to 0..99.
QFont recordFont(const QString &family, int size, int weight)
{
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setPixelSize(size > 0 ? size : 12);
    font.setWeight(qBound(0, weight, 99));
    return font;
}

QColor recordColour(const QString &name)
{
    // An empty or unparseable colour name becomes black.
    const QColor colour(name);
    return colour.isValid() ? colour : QColor(Qt::black);
}
} // namespace

ExtSceneWidget::ExtSceneWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtSceneWidgetPrivate>())
{
    setMargins(4, 4, 4, 4);
    d->grid = new NGridLayout;
    setContentItem(d->grid);
    d->grid->setRowHeight(0, 0);
    d->grid->setRowHeight(1, 20);
    d->grid->setColumnWidth(0, 0);
    d->chooser = new NComboTextWidget;
    d->chooser->setAlpha(200);
    d->grid->addItem(d->chooser, 0, 0);
    d->caption = new NLabelWidget;
    d->caption->setTextColor(Qt::black);
    d->grid->addItem(d->caption, 1, 0);
    connect(d->chooser, &NComboTextWidget::indexChanged, this, &ExtSceneWidget::chosen);
    connect(d->chooser, &NComboTextWidget::valueEdited, this, &ExtSceneWidget::renamed);
}

ExtSceneWidget::~ExtSceneWidget() = default;

void ExtSceneWidget::setControl(const SceneControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    d->chooser->setFont(recordFont(record->fontFamily(), record->fontSize(), record->fontType()));
    d->chooser->setTextColor(recordColour(record->fontColor()));
    d->caption->setFont(recordFont(record->titleFontFamily(), record->titleFontSize(), record->titleFontType()));
    d->caption->setTextColor(recordColour(record->titleFontColor()));
    // Falls back to defaultText; if both texts are empty, setCaption hides the caption row.
    setCaption(record->textB().isEmpty() ? record->defaultText() : record->textB());
    d->chooser->setImages(QImage(), ControlImages::image(record->imageMinus()),
                          ControlImages::image(record->imagePlus()));
    d->background = ControlImages::image(record->image());
    d->showRound = record->showRound();
    QList<Entry> entries;
    // Entries keep the record's order.
    for (const SceneControlV1::SceneItem &item : record->sceneItems())
        entries.append(Entry(item.value, item.text));
    setEntries(entries);
    d->chooser->setReadOnly(record->isReadOnly());
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
}

void ExtSceneWidget::updateControl(const SceneControlV1 *record)
{
    if (record)
        setCurrentScene(record->value());
}

void ExtSceneWidget::setCurrentScene(int number)
{
    // Takes the first entry with that number. With entries (3, Evening) and (7, Night), number 7
    // selects index 1. A number that is not found leaves the current choice unchanged.
    for (int i = 0; i < d->entries.size(); ++i) {
        if (d->entries.at(i).first == number) {
            d->chooser->setValue(i);
            return;
        }
    }
}

void ExtSceneWidget::setEntries(const QList<Entry> &entries)
{
    d->entries = entries;
    QStringList names;
    for (const Entry &entry : entries)
        names.append(entry.second);
    d->chooser->setList(names);
}

QList<ExtSceneWidget::Entry> ExtSceneWidget::entries() const
{
    return d->entries;
}

int ExtSceneWidget::currentIndex() const
{
    return d->chooser->currentIndex();
}

QString ExtSceneWidget::currentName() const
{
    return d->chooser->currentText();
}

void ExtSceneWidget::setCaption(const QString &text)
{
    d->caption->setText(text);
    // An empty caption hides its row, so the chooser can use the freed space.
    d->grid->setRowHidden(1, text.isEmpty());
}

QString ExtSceneWidget::caption() const
{
    return d->caption->text();
}

NComboTextWidget *ExtSceneWidget::chooser() const
{
    return d->chooser;
}

void ExtSceneWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    ControlPainting::paintPanel(painter, size(), d->background, d->showRound);
}

void ExtSceneWidget::chosen(int index)
{
    if (index < 0 || index >= d->entries.size())
        return;
    // With the entries above, index 1 emits 7. Positions outside the entries emit nothing.
    emit valueChanged(d->entries.at(index).first);
}

void ExtSceneWidget::renamed(const QString &name, int index)
{
    // A rename to the same name emits nothing. Otherwise only the stored pair changes here, so
    // entries() returns the new name.
    if (index < 0 || index >= d->entries.size() || d->entries.at(index).second == name)
        return;
    d->entries[index].second = name;
    emit valuesEdited();
}
