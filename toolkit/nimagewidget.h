#pragma once

#include "ngraphicswidget.h"

#include <QBrush>
#include <QImage>
#include <QSharedPointer>

// Passive picture item: a shared image stretched, fitted or cropped into the item's rectangle. GUI thread only.
class NImageWidget : public NGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode)

public:
    enum FillMode
    {
        Stretch = 0,
        PreserveAspectFit = 1,
        PreserveAspectCrop = 2
    };
    Q_ENUM(FillMode)

    explicit NImageWidget(QGraphicsItem *parent = nullptr);

    void setImage(const QImage &image);
    void setImage(const QSharedPointer<QImage> &image);
    QSharedPointer<QImage> image() const { return m_image; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    bool smooth() const { return m_smooth; }
    void setSmooth(bool smooth);
    bool clipImage() const { return m_clip; }
    void setClipImage(bool clip);
    bool fillBackground() const { return m_fillBackground; }
    void setFillBackground(bool fill);
    QBrush background() const { return m_background; }
    void setBackground(const QBrush &brush);

    // The transform (translation, then scale) that maps image pixels into the item for the current fill mode.
    QTransform imageTransform() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    FillMode m_fillMode = Stretch;
    bool m_smooth = false;
    bool m_clip = false;
    bool m_fillBackground = false;
    QBrush m_background;
    QSharedPointer<QImage> m_image;
};
