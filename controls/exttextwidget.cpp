/*
 * Shows a record's text in a label, with optional in-place editing for dynamic text. Label and
 * editor share grid cell 0,0 and the edit and save buttons share cell 0,1; the editing flag
 * decides which of each pair is visible. editStartedSlot copies the label into the editor,
 * editSavedSlot copies it back truncated and emits textChanged, and editClosedSlot restores the
 * label without saving. configure applies the shared font, colour, alignment and frame settings
 * before setControl adds what each record type allows.
 */
#include "exttextwidget.h"

#include "controlimages.h"
#include "dyntextcontrolv1.h"
#include "nflickabletextedit.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "ntextedit.h"
#include "textcontrolv1.h"

#include <QPainter>
#include <QTextCursor>

namespace {
// Used when a record's maximum is zero or negative.
constexpr int kDefaultMaxLength = 255;
// Width of the button column while the text is editable.
constexpr qreal kButtonColumn = 30;
} // namespace

class ExtTextWidgetPrivate
{
public:
    NGridLayout *grid = nullptr;
    NLabelWidget *label = nullptr;
    NFlickableTextEdit *editor = nullptr;
    NIconWidget *edit = nullptr;
    NIconWidget *save = nullptr;
    int maxLength = kDefaultMaxLength;
    bool editable = false;
    bool editing = false;
    bool showRound = false;
};

ExtTextWidget::ExtTextWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtTextWidgetPrivate>())
{
    d->grid = new NGridLayout;
    d->grid->setHorizontalPadding(1);
    d->grid->setVerticalPadding(1);
    setContentItem(d->grid);
    d->grid->setRowHeight(0, 0);
    d->grid->setColumnWidth(0, 0);
    d->grid->setColumnWidth(1, kButtonColumn);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    d->label = new NLabelWidget;
    d->label->setFont(font);
    d->label->setWordWrap(true);
    d->grid->addItem(d->label, 0, 0);

    d->editor = new NFlickableTextEdit;
    d->editor->setFont(font);
    d->editor->setMaxLength(d->maxLength);
    d->editor->setVisible(false);
    // Stacked over the label in the same cell and hidden until editing starts.
    d->grid->addItem(d->editor, 0, 0);

    d->edit = new NIconWidget;
    d->edit->setImage(ControlImages::image(QStringLiteral(":/resources/ic_action_edit.png")));
    d->grid->addItem(d->edit, 0, 1);
    d->save = new NIconWidget;
    d->save->setImage(ControlImages::image(QStringLiteral(":/resources/ic_action_save.png")));
    d->save->setVisible(false);
    d->grid->addItem(d->save, 0, 1);
    connect(d->edit, &NBaseWidget::clicked, this, &ExtTextWidget::editStartedSlot);
    connect(d->save, &NBaseWidget::clicked, this, &ExtTextWidget::editSavedSlot);
    // Starts read-only, with the button column collapsed.
    setEditable(false);
}

ExtTextWidget::~ExtTextWidget() = default;

template <typename Record> void ExtTextWidget::configure(const Record *record)
{
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    // An empty family falls back to Arial and a size of 0 or less to 12 pixels.
    QFont font(record->fontFamily().isEmpty() ? QStringLiteral("Arial") : record->fontFamily());
    font.setPixelSize(record->fontSize() > 0 ? record->fontSize() : 12);
    // Weight is clamped to 0 to 99.
    font.setWeight(qBound(0, record->fontType(), 99));
    d->label->setFont(font);
    d->editor->setFont(font);
    const QColor colour(record->fontColor());
    // An invalid colour falls back to white.
    d->label->setTextColor(colour.isValid() ? colour : QColor(Qt::white));
    // The editor draws its own light field; the record's colour is meant for the page background.
    d->editor->setTextColor(Qt::black);
    // The stored flags: 1 left, 2 right, 132 (0x84) centred both ways; anything unknown reads as centred.
    const int align = record->textAlign();
    Qt::Alignment alignment = Qt::AlignCenter;
    if (align == 1)
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    else if (align == 2)
        alignment = Qt::AlignRight | Qt::AlignVCenter;
    d->label->setAlignment(alignment);
    d->showRound = record->showRound();
    d->label->setText(record->textB());
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
    update();
}

void ExtTextWidget::setControl(const TextControlV1 *record)
{
    if (!record)
        return;
    configure(record);
    // Static text never offers editing.
    setEditable(false);
}

void ExtTextWidget::setControl(const DynTextControlV1 *record)
{
    if (!record)
        return;
    configure(record);
    setMaxLength(record->maximum());
    // Replaces the textB set by configure with the live text.
    d->label->setText(record->text());
    setEditable(!record->isReadOnly());
}

void ExtTextWidget::updateControl(const DynTextControlV1 *record)
{
    // Polls are ignored while editing so the controller's text does not overwrite what is being
    // typed.
    if (record && !d->editing)
        setText(record->text());
}

void ExtTextWidget::setText(const QString &text)
{
    d->label->setText(text);
}

QString ExtTextWidget::text() const
{
    return d->label->text();
}

void ExtTextWidget::setEditable(bool editable)
{
    d->editable = editable;
    // Taking editability away closes an open edit without saving it.
    if (!editable && d->editing)
        editClosedSlot();
    d->edit->setVisible(editable && !d->editing);
    d->save->setVisible(editable && d->editing);
    // The button column is both collapsed to zero width and hidden.
    d->grid->setColumnWidth(1, editable ? kButtonColumn : 0);
    d->grid->setColumnHidden(1, !editable);
}

bool ExtTextWidget::isEditable() const
{
    return d->editable;
}

bool ExtTextWidget::isEditing() const
{
    return d->editing;
}

void ExtTextWidget::setMaxLength(int length)
{
    d->maxLength = length > 0 ? length : kDefaultMaxLength;
    d->editor->setMaxLength(d->maxLength);
}

int ExtTextWidget::maxLength() const
{
    return d->maxLength;
}

NLabelWidget *ExtTextWidget::label() const
{
    return d->label;
}

NFlickableTextEdit *ExtTextWidget::editor() const
{
    return d->editor;
}

NIconWidget *ExtTextWidget::editButton() const
{
    return d->edit;
}

NIconWidget *ExtTextWidget::saveButton() const
{
    return d->save;
}

void ExtTextWidget::editStartedSlot()
{
    if (!d->editable)
        return;
    d->editing = true;
    d->edit->setVisible(false);
    d->label->setVisible(false);
    d->save->setVisible(true);
    // The editor starts from the label's current text with the cursor at its end.
    d->editor->setText(d->label->text());
    d->editor->setVisible(true);
    d->editor->setCursorFocus();
    if (NTextEdit *item = d->editor->textItem()) {
        QTextCursor cursor = item->textCursor();
        cursor.movePosition(QTextCursor::End);
        item->setTextCursor(cursor);
    }
}

void ExtTextWidget::editSavedSlot()
{
    if (!d->editing)
        return;
    // Truncated to maxLength and read before editClosedSlot hides the editor; the label and the
    // signal both get the truncated text.
    const QString text = d->editor->text().left(d->maxLength);
    editClosedSlot();
    d->label->setText(text);
    emit textChanged(text);
}

void ExtTextWidget::editClosedSlot()
{
    const bool wasEditing = d->editing;
    d->editing = false;
    // Focus is released only when an edit was open; the visibility reset runs either way.
    if (wasEditing)
        d->editor->unsetCursorFocus();
    d->editor->setVisible(false);
    d->save->setVisible(false);
    d->label->setVisible(true);
    d->edit->setVisible(d->editable);
}

void ExtTextWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    if (!d->showRound)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(255, 255, 255, 120));
    painter->setBrush(QColor(0, 0, 0, 110));
    // Inset by one pixel so the rounded outline is not cut at the edges.
    painter->drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 8, 8);
    painter->restore();
}

void ExtTextWidget::onHidden()
{
    // An edit left open on a page that goes away is dropped, not saved.
    if (d->editing)
        editClosedSlot();
    NBaseWidget::onHidden();
}
