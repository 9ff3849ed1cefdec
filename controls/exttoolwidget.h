#pragma once

// Tool button: a framed, gradient-filled rounded button with a picture and a caption, or (unframed) a picture
// stretched over the whole button. The base of the house-level scene buttons and of the push-bit control.
// GUI thread only.

#include "nbasewidget.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <memory>

class ExtToolWidgetPrivate;

class ExtToolWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtToolWidget(bool framed = true, QGraphicsItem *parent = nullptr);
    ~ExtToolWidget() override;

    bool isFramed() const;
    void setCaption(const QString &caption);
    QString caption() const;
    void setImage(const QImage &image);
    QImage image() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setFont(const QFont &font);
    QFont font() const;

    // Where the last paint put the picture and the caption, in item coordinates.
    QRectF imageRect() const;
    QRectF captionRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void layoutFor(const QSizeF &size, QRectF *imageRect, QRectF *captionRect) const;

    const std::unique_ptr<ExtToolWidgetPrivate> d;
};
