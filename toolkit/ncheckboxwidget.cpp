/*
 * Draws and runs a two-state switch. A left press records m_pressed; a release over the widget
 * flips m_value, repaints and emits valueChanged(); losing the grab forgets the press. trackRect()
 * places the track. paint() draws the track as a vertical gradient, with the label of the current
 * state in one half, the knob over the other half, the caption to the right and a grey veil over
 * the track when disabled.
 */
#include "ncheckboxwidget.h"

#include "nfontprovider.h"

#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

NCheckboxWidget::NCheckboxWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_font(NFontProvider::font(NFontProvider::Regular)),
      m_labelFont(NFontProvider::font(NFontProvider::Bold))
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void NCheckboxWidget::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void NCheckboxWidget::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void NCheckboxWidget::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void NCheckboxWidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

QRectF NCheckboxWidget::trackRect() const
{
    const QMarginsF m = margins();
    // The track is centred vertically; for example, a height of 31 gives y = 5.
    const qreal y = (height() - kTrackHeight) / 2;
    if (m_text.isEmpty())
        return QRectF((width() - kTrackWidth) / 2, y, kTrackWidth, kTrackHeight);
    return QRectF(m.left(), y, kTrackWidth, kTrackHeight);
}

void NCheckboxWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Disabled or non-left presses are ignored, so they pass to items below and no release reaches
    // this switch.
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void NCheckboxWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A release with no recorded press, including one after the grab was lost, changes nothing.
    if (!m_pressed)
        return;
    m_pressed = false;
    // A finger that slid off the switch before lifting did not mean to toggle it.
    if (!boundingRect().contains(event->pos()))
        return;
    // m_value is flipped directly rather than through setValue(), so this path, unlike setValue(),
    // emits the signal.
    m_value = !m_value;
    update();
    emit valueChanged(m_value);
}

bool NCheckboxWidget::sceneEvent(QEvent *event)
{
    // Clearing the press here means a later release without a new press cannot toggle the switch.
    if (event->type() == QEvent::UngrabMouse)
        m_pressed = false;
    return NGraphicsWidget::sceneEvent(event);
}

void NCheckboxWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The base paints first, so the switch is drawn on top of it.
    NGraphicsWidget::paint(painter, option, widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF track = trackRect();
    const QColor outline(0, 0, 0, 100);

    QLinearGradient fill(track.topLeft(), track.bottomLeft());
    if (m_value) {
        fill.setColorAt(0, QColor(20, 109, 193));
        fill.setColorAt(1, QColor(98, 171, 247));
    } else {
        fill.setColorAt(0, QColor(154, 154, 154));
        fill.setColorAt(1, QColor(244, 244, 244));
    }
    painter->setPen(outline);
    painter->setBrush(fill);
    painter->drawRoundedRect(track, 5, 5);

    // Example: a track at x 4 that is 60 wide gives a left half from 4 to 34 and a right half from
    // 34 to 64.
    const QRectF leftHalf(track.left(), track.top(), track.width() / 2, track.height());
    const QRectF rightHalf(track.center().x(), track.top(), track.width() / 2, track.height());
    painter->setFont(m_labelFont);
    painter->setPen(m_value ? QColor(Qt::white) : QColor(80, 80, 80));
    // On shows "|" in the left half; off shows "0" in the right half.
    painter->drawText(m_value ? leftHalf : rightHalf, Qt::AlignCenter,
                      m_value ? QStringLiteral("|") : QStringLiteral("0"));

    // The knob covers the half that is not labelled.
    const QRectF knob = (m_value ? rightHalf : leftHalf).adjusted(1, 1, -1, -1);
    QLinearGradient knobFill(knob.topLeft(), knob.bottomLeft());
    knobFill.setColorAt(0, QColor(244, 244, 244));
    knobFill.setColorAt(1, QColor(200, 200, 200));
    painter->setPen(outline);
    painter->setBrush(knobFill);
    painter->drawRoundedRect(knob, 5, 5);

    if (!m_text.isEmpty()) {
        painter->setFont(m_font);
        painter->setPen(isEnabled() ? m_textColor : QColor(Qt::gray));
        // The caption starts 6 units right of the track and ends at the right margin; for example,
        // track right 64, width 200 and right margin 4 give a text width of 124.
        const QRectF textRect(track.right() + 6, 0, width() - track.right() - 6 - margins().right(), height());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    }
    // The veil is drawn last, so it covers the track, label and knob; a disabled caption is greyed
    // instead.
    if (!isEnabled()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(200, 200, 200, 150));
        painter->drawRoundedRect(track, 5, 5);
    }
}
