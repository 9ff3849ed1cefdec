#pragma once

#include "ngraphicswidget.h"

#include <QFont>

// On/off switch: a 60 x 21 sliding track (halves "|" and "0") beside an optional caption. A tap toggles it.
// GUI thread only.
class NCheckboxWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    static constexpr qreal kTrackWidth = 60;
    static constexpr qreal kTrackHeight = 21;

    explicit NCheckboxWidget(QGraphicsItem *parent = nullptr);

    bool value() const { return m_value; }
    // From the program: no signal.
    void setValue(bool value);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool isPressed() const { return m_pressed; }
    // The track: at the left margin beside a caption, centred when there is none.
    QRectF trackRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void valueChanged(bool value);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    bool m_value = false;
    bool m_pressed = false;
    QString m_text;
    QFont m_font;
    QFont m_labelFont;
    QColor m_textColor = Qt::black;
};
