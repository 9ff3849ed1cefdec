#pragma once

#include "ngraphicswidget.h"

#include <QFont>

// Framed group with a title set into a gap of the top line. Children are placed by the owner. GUI thread only.
class NGroupBoxWidget : public NGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor colortext READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor colorborder READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QString labelT READ title WRITE setTitle)
    Q_PROPERTY(QFont font READ font WRITE setFont)

public:
    static constexpr qreal kRadius = 5;

    explicit NGroupBoxWidget(QGraphicsItem *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // Where the title is drawn, in item coordinates.
    QRectF titleRect() const;
    // The area inside the frame and below the title, for the owner's children.
    QRectF contentsRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QColor m_textColor = Qt::black;
    QColor m_borderColor = Qt::white;
    QString m_title = QStringLiteral("GroupBox");
    QFont m_font;
};
