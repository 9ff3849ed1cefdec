/*
 * A radio button drawn as a ring, with a dot when checked and a caption to its right. A left press
 * marks m_pressed. A release inside the bounds unchecks every sibling NRadioButtonWidget under the
 * same parent item, toggles this one, then emits clicked and valueChanged. setChecked does the
 * same unchecking without signals. Exclusivity comes from the parent's child list, not from a
 * group object.
 */
#include "nradiobuttonwidget.h"

#include "nfontprovider.h"

#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

NRadioButtonWidget::NRadioButtonWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_font(NFontProvider::font(NFontProvider::Regular))
{
    // Only left-button presses reach the press handler.
    setAcceptedMouseButtons(Qt::LeftButton);
}

void NRadioButtonWidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void NRadioButtonWidget::setChecked(bool checked)
{
    // This runs before the early return, so setting an already checked button still clears its
    // siblings.
    if (checked)
        uncheckSiblings();
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void NRadioButtonWidget::setText(const QString &text)
{
    m_text = text;
    update();
}

void NRadioButtonWidget::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void NRadioButtonWidget::setMarginsLeft(qreal v)
{
    const QMarginsF m = margins();
    // Each one-side setter reads the current margins and replaces only that side.
    setMargins(v, m.top(), m.right(), m.bottom());
}

void NRadioButtonWidget::setMarginsRight(qreal v)
{
    const QMarginsF m = margins();
    setMargins(m.left(), m.top(), v, m.bottom());
}

void NRadioButtonWidget::setMarginsTop(qreal v)
{
    const QMarginsF m = margins();
    setMargins(m.left(), v, m.right(), m.bottom());
}

void NRadioButtonWidget::setMarginsBottom(qreal v)
{
    const QMarginsF m = margins();
    setMargins(m.left(), m.top(), m.right(), v);
}

QRectF NRadioButtonWidget::indicatorRect() const
{
    // Centred vertically: a height of 30 puts the top of the 14-unit circle at 8.
    return QRectF(margins().left(), (height() - kIndicator) / 2, kIndicator, kIndicator);
}

void NRadioButtonWidget::uncheckSiblings()
{
    const QGraphicsItem *parent = parentItem();
    if (!parent)
        return;
    const QList<QGraphicsItem *> siblings = parent->childItems();
    for (QGraphicsItem *item : siblings) {
        // qobject_cast yields null for items that are not radio buttons or not QObjects.
        auto *radio = qobject_cast<NRadioButtonWidget *>(item->toGraphicsObject());
        if (radio && radio != this && radio->m_checked) {
            // The field is written directly, so siblings neither recurse into uncheckSiblings nor
            // emit signals.
            radio->m_checked = false;
            radio->update();
        }
    }
}

void NRadioButtonWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignoring the event lets it pass to items below, and a disabled button never becomes pressed.
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void NRadioButtonWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A release without a preceding accepted press does nothing.
    if (!m_pressed)
        return;
    m_pressed = false;
    // Releasing outside the bounds cancels the press without changing state.
    if (!boundingRect().contains(event->pos()))
        return;
    uncheckSiblings();
    // This is a toggle, so clicking a checked button unchecks it and can leave the group with none
    // checked.
    m_checked = !m_checked;
    update();
    emit clicked(m_checked);
    emit valueChanged(m_checked);
}

void NRadioButtonWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF circle = indicatorRect();
    QLinearGradient ring(circle.topLeft(), circle.bottomLeft());
    ring.setColorAt(0, QColor(255, 255, 255, 200));
    ring.setColorAt(1, QColor(183, 183, 183, 200));
    painter->setPen(QColor(24, 24, 24));
    painter->setBrush(ring);
    painter->drawEllipse(circle);
    if (m_checked) {
        // An inset of 4.2 on each side leaves a dot of 14 - 8.4 = 5.6 units.
        const QRectF dot = circle.adjusted(4.2, 4.2, -4.2, -4.2);
        QLinearGradient dotFill(dot.topLeft(), dot.bottomLeft());
        dotFill.setColorAt(0, QColor(69, 72, 69, 200));
        dotFill.setColorAt(1, QColor(44, 44, 44, 200));
        painter->setPen(Qt::NoPen);
        painter->setBrush(dotFill);
        painter->drawEllipse(dot);
    }
    // A disabled button gets a translucent grey disc drawn over both the ring and the dot.
    if (!isEnabled()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(200, 200, 200, 200));
        painter->drawEllipse(circle);
    }
    if (!m_text.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(isEnabled() ? m_textColor : QColor(Qt::gray));
        // The caption starts 3 units right of the ring and runs up to the right margin.
        const qreal x = circle.right() + 3;
        painter->drawText(QRectF(x, 0, width() - x - margins().right(), height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    }
}
