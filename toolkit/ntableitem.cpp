/*
 * A table cell that draws its text or image itself, or shows a child checkbox stretched over the
 * whole cell when it is a switch. setKind only toggles that checkbox's visibility; the other
 * setters store a value and schedule a repaint that paint() reads. Checkbox changes are passed on
 * as valuechanged through valuecheck. A left press emits clicked but is left unaccepted, and each
 * geometry change resizes the checkbox to the cell and hides the cell when it has no area.
 */
#include "ntableitem.h"

#include "ncheckboxwidget.h"
#include "nfontprovider.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

NTableItem::NTableItem(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_font(NFontProvider::font(NFontProvider::Regular)), m_switch(new NCheckboxWidget(this))
{
    // The checkbox exists for every kind but stays hidden until setKind(SwitchKind).
    m_switch->setVisible(false);
    connect(m_switch, &NCheckboxWidget::valueChanged, this, &NTableItem::valuecheck);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void NTableItem::setKind(Kind kind)
{
    m_kind = kind;
    m_switch->setVisible(kind == SwitchKind);
    update();
}

void NTableItem::setText(const QString &text)
{
    // Setting the same text again returns early and does not repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void NTableItem::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void NTableItem::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void NTableItem::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void NTableItem::setImage(const QImage &image)
{
    m_image = image;
    update();
}

bool NTableItem::value() const
{
    // The value lives only in the checkbox, so it can be read and set whatever the cell's kind.
    return m_switch->value();
}

void NTableItem::setValue(bool value)
{
    m_switch->setValue(value);
}

void NTableItem::valuecheck(bool val)
{
    emit valuechanged(val);
}

void NTableItem::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // The checkbox always covers the full cell, e.g. a 100 x 25 cell gives a 100 x 25 checkbox at
    // the origin.
    m_switch->setGeometry(0, 0, newGeometry.width(), newGeometry.height());
    // Cells of hidden rows and columns are folded to nothing; their images and switches must not paint at the
    // grid's corner.
    setVisible(newGeometry.width() > 0 && newGeometry.height() > 0);
}

void NTableItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons are ignored so that they reach whatever lies under the cell.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    emit clicked();
    // Not accepted: a press on a cell may still start a drag of the table body underneath.
    event->ignore();
}

void NTableItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    // Content is inset 3 px left and right and 1 px top and bottom, e.g. a 100 x 25 cell draws
    // into (3, 1, 94, 23).
    const QRectF inner = QRectF(0, 0, width(), height()).adjusted(3, 1, -3, -1);
    // Switch cells draw nothing here; their visible checkbox child paints itself.
    if (m_kind == TextKind && !m_text.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(m_textColor);
        // TextSingleLine is always added to the alignment, so line breaks in the text do not wrap
        // it onto more lines.
        painter->drawText(inner, int(m_alignment) | Qt::TextSingleLine, m_text);
    } else if (m_kind == ImageKind && !m_image.isNull()) {
        QSizeF s = m_image.size();
        // KeepAspectRatio fits the image into the inner rectangle, e.g. a 64 x 32 image in 94 x 23
        // becomes 46 x 23, placed at x 50 - 23 = 27 and y 12.5 - 11.5 = 1.
        s.scale(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center().x() - s.width() / 2, inner.center().y() - s.height() / 2, s.width(),
                            s.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(target, m_image);
    }
}
