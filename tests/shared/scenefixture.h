#pragma once

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

// A shown view over a scene with scene coordinates equal to viewport coordinates, and real mouse events sent
// through the viewport, as a touch panel delivers them.
class SceneFixture
{
public:
    explicit SceneFixture(const QSize &size = QSize(640, 480))
    {
        scene.setSceneRect(0, 0, size.width(), size.height());
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setFixedSize(size);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("view not exposed");
    }

    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint p = view.mapFromScene(scenePos);
        QMouseEvent event(type, p, view.viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void press(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, scenePos, button, button);
    }
    void move(const QPointF &scenePos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        send(QEvent::MouseMove, scenePos, Qt::NoButton, buttons);
    }
    void release(const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, scenePos, button, Qt::NoButton);
    }
    void click(const QPointF &scenePos)
    {
        press(scenePos);
        release(scenePos);
    }
    // A point given in an item's own coordinates, in scene coordinates.
    static QPointF at(const QGraphicsItem *item, const QPointF &local) { return item->mapToScene(local); }
    // Centre of an item in scene coordinates.
    static QPointF centre(const QGraphicsItem *item) { return item->mapToScene(item->boundingRect().center()); }

    QGraphicsScene scene;
    QGraphicsView view;
};

// An item standing for the page under a panel: counts the presses that reach it.
class PressCounter : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};
