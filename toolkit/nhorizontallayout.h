#pragma once

#include "ngraphicswidget.h"

#include <QList>

// Row of items, left to right (or packed to the right), each keeping its own width and taking the row's height.
// GUI thread only.
class NHorizontalLayout : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NHorizontalLayout(QGraphicsItem *parent = nullptr);
    ~NHorizontalLayout() override;

    // Takes ownership.
    void addItem(NDeclarativeItem *item);
    QList<NDeclarativeItem *> items() const { return m_items; }
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    bool showFrame() const { return m_showFrame; }
    void setShowFrame(bool show);
    bool alignRight() const { return m_alignRight; }
    void setAlignRight(bool alignRight);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onItemDestroyed();
    void onItemWidthChanged();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void arrange();

    QList<NDeclarativeItem *> m_items;
    int m_spacing = 0;
    bool m_showFrame = false;
    bool m_alignRight = false;
    bool m_arranging = false;
};
