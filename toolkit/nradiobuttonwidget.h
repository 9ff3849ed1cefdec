/*
 * Declares the radio button. Its properties map script-facing names onto the text colour, enabled
 * and checked state, caption, font and each margin side. Signals report user toggles, and
 * m_pressed links the press handler to the release handler.
 */
#pragma once

#include "ngraphicswidget.h"

#include <QFont>

// Radio button with a caption; checking one unchecks its siblings of the same class under the same parent.
// GUI thread only.
class NRadioButtonWidget : public NGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor colortext READ textColor WRITE setTextColor)
    Q_PROPERTY(bool enablewidget READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool checkwidget READ isChecked WRITE setChecked)
    Q_PROPERTY(QString labelT READ text WRITE setText)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(qreal marginsLeft READ marginsLeft WRITE setMarginsLeft)
    Q_PROPERTY(qreal marginsRight READ marginsRight WRITE setMarginsRight)
    Q_PROPERTY(qreal marginsTop READ marginsTop WRITE setMarginsTop)
    Q_PROPERTY(qreal marginsBottom READ marginsBottom WRITE setMarginsBottom)

public:
    // Diameter of the indicator circle in item units, used by indicatorRect and paint.
    static constexpr qreal kIndicator = 14;

    explicit NRadioButtonWidget(QGraphicsItem *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool isChecked() const { return m_checked; }
    // From the program: checking also unchecks the siblings; no signal.
    void setChecked(bool checked);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // These getters read the base margins, so the properties also reflect setMargins calls.
    qreal marginsLeft() const { return margins().left(); }
    void setMarginsLeft(qreal v);
    qreal marginsRight() const { return margins().right(); }
    void setMarginsRight(qreal v);
    qreal marginsTop() const { return margins().top(); }
    void setMarginsTop(qreal v);
    qreal marginsBottom() const { return margins().bottom(); }
    void setMarginsBottom(qreal v);
    QRectF indicatorRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    // Emitted after a click toggles the state, carrying the new checked value; valueChanged
    // follows with the same value.
    void clicked(bool value);
    void valueChanged(bool value);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Changes the siblings' fields directly and emits nothing from them.
    void uncheckSiblings();

    QColor m_textColor = Qt::black;
    bool m_checked = false;
    // Set by an accepted left press and cleared on the next release.
    bool m_pressed = false;
    QString m_text;
    QFont m_font;
};
