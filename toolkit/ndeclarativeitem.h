#pragma once

#include <QGraphicsObject>

// Scene item with an explicit width and height: the root of every toolkit item.
// Reports size and position changes through one geometry hook and the widthChanged()/heightChanged() signals
// of QGraphicsObject; its bounds follow its size. GUI thread only.
class NDeclarativeItem : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(bool clip READ clip WRITE setClip NOTIFY clipChanged)

public:
    explicit NDeclarativeItem(QGraphicsItem *parent = nullptr);
    ~NDeclarativeItem() override;

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    qreal height() const { return m_height; }
    void setHeight(qreal height);
    QSizeF size() const { return QSizeF(m_width, m_height); }
    void setSize(const QSizeF &size);

    // Position in parent coordinates plus size; one hook call per changed part (position, then size).
    QRectF geometry() const { return QRectF(pos(), size()); }
    void setGeometry(const QRectF &geometry);
    void setGeometry(qreal x, qreal y, qreal width, qreal height) { setGeometry(QRectF(x, y, width, height)); }

    // Clipping cuts the children to this item's rectangle (the item itself never paints outside it).
    bool clip() const;
    void setClip(bool clip);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clipChanged(bool clip);

protected:
    // Called after every change of position or size, with the geometry before and after, in parent coordinates.
    // The base emits widthChanged()/heightChanged() for the parts that changed; overrides call it first.
    virtual void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry);
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void resize(qreal width, qreal height);

    qreal m_width = 0;
    qreal m_height = 0;
    QPointF m_lastPos;
};
