#pragma once

#include "ngraphicswidget.h"

#include <QList>

// Column of items, top to bottom, each keeping its own height and taking the column's width. GUI thread only.
class NVerticalLayout : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NVerticalLayout(QGraphicsItem *parent = nullptr);
    ~NVerticalLayout() override;

    // Takes ownership.
    void addItem(NDeclarativeItem *item);
    QList<NDeclarativeItem *> items() const { return m_items; }
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    bool showFrame() const { return m_showFrame; }
    void setShowFrame(bool show);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onItemDestroyed();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void arrange();

    QList<NDeclarativeItem *> m_items;
    int m_spacing = 0;
    bool m_showFrame = false;
};
