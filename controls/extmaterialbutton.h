#pragma once

// Flat button: a rounded background whose colour follows the pressed, normal and disabled states, with a text
// in the margin-inset rectangle. GUI thread only.

#include "nbasewidget.h"

#include <QColor>
#include <QFont>

class ExtMaterialButton : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtMaterialButton(QGraphicsItem *parent = nullptr);
    ExtMaterialButton(const QString &text, QGraphicsItem *parent = nullptr);
    ~ExtMaterialButton() override;

    void setText(const QString &text);
    QString text() const;
    void setFont(const QFont &font);
    QFont font() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;
    void setTextColor(const QColor &color);
    void setDisabledTextColor(const QColor &color);
    void setNormalColor(const QColor &color);
    void setPressedColor(const QColor &color);
    void setDisabledColor(const QColor &color);
    void setRadius(qreal radius);
    // The colours the current state paints with.
    QColor currentBackground() const;
    QColor currentTextColor() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QColor m_textColor = Qt::white;
    QColor m_disabledTextColor = Qt::darkGray;
    QColor m_normal = Qt::transparent;
    QColor m_pressed = Qt::transparent;
    QColor m_disabled = Qt::transparent;
    qreal m_radius = 0;
};
