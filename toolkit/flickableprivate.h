#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class NFlickable;
class QGraphicsObject;

// State of an NFlickable: the one content item it scrolls, the offsets and the drag in progress.
// GUI thread only.
class FlickablePrivate : public QObject
{
    Q_OBJECT

public:
    explicit FlickablePrivate(NFlickable *flickable);

    void attach(QGraphicsObject *item);
    void detach();
    void applyOffsets();
    void dragTo(const QPointF &scenePos);

    NFlickable *flickable;
    QPointer<QGraphicsObject> content;
    bool pressed = false;
    bool centerHorizontally = false;
    bool centerVertically = true;
    qreal offsetX = 0;
    qreal offsetY = 0;
    QPointF pressPos;
    QPointF lastScenePos;
    QPointF pressScenePos;
    // Set once a drag that began on the content has moved far enough to be a scroll: the flickable then holds the
    // mouse itself, so the content item sees its press cancelled and does not take the release for a tap.
    bool grabbed = false;

public slots:
    void childGeometryChanged();
    void childRemoveDestroy();
    // A child announces itself to its parent before it is fully constructed; it is taken once it is.
    void adoptPendingChild();
};
