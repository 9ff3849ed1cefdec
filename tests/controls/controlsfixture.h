#pragma once

#include "controlimages.h"
#include "nresources.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

// A shown view whose scene coordinates equal viewport coordinates; mouse events go through the viewport as a
// touch panel delivers them.
class ControlsFixture
{
public:
    explicit ControlsFixture(const QSize &size = QSize(800, 600))
    {
        NResources::init();
        ControlImages::setLoader(ControlImages::Loader());
        ControlImages::setProjectFolder(QString());
        scene.setSceneRect(0, 0, size.width(), size.height());
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setFixedSize(size);
        view.show();
        QApplication::setActiveWindow(&view);
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("view not exposed");
    }

    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint p = view.mapFromScene(scenePos);
        QMouseEvent event(type, p, view.viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void press(const QPointF &p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void move(const QPointF &p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(const QPointF &p) { send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    void click(const QPointF &p)
    {
        press(p);
        release(p);
    }
    // A point given in an item's own coordinates, in scene coordinates.
    static QPointF at(const QGraphicsItem *item, const QPointF &local) { return item->mapToScene(local); }
    static QPointF centre(const QGraphicsItem *item) { return item->mapToScene(item->boundingRect().center()); }

    QGraphicsScene scene;
    QGraphicsView view;
};
