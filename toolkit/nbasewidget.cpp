#include "nbasewidget.h"

#include "nimageutils.h"

#include <QGraphicsSceneMouseEvent>
#include <QTimer>

class NBaseWidgetPrivate
{
public:
    QString name;
    QPointF pressPos;
    QTimer *holdTimer = nullptr;
    int dragHoldDelay = 500;
    int longClickDelay = 1000;
    bool dragging = false;
    bool movable = false;
    bool clickEnabled = true;
    bool checked = false;
    bool checkable = false;
    bool highlighted = false;
    bool pressed = false;
    bool longClickMode = false;
};

NBaseWidget::NBaseWidget(QGraphicsItem *parent) : NGraphicsWidget(parent), d_bw(new NBaseWidgetPrivate)
{
    d_bw->holdTimer = new QTimer;
    d_bw->holdTimer->setInterval(500);
    connect(d_bw->holdTimer, &QTimer::timeout, this, &NBaseWidget::TimerOut);
    connect(this, &QGraphicsObject::enabledChanged, this, &NBaseWidget::changedEnable);
    setAcceptedMouseButtons(Qt::LeftButton);
}

NBaseWidget::~NBaseWidget()
{
    delete d_bw->holdTimer;
    delete d_bw;
}

void NBaseWidget::setMovable(bool movable)
{
    d_bw->movable = movable;
    d_bw->longClickMode = false;
}

bool NBaseWidget::isMovable() const
{
    return d_bw->movable;
}

void NBaseWidget::setLongClickMode(bool longClick)
{
    d_bw->longClickMode = longClick;
    d_bw->movable = false;
}

bool NBaseWidget::isLongClickMode() const
{
    return d_bw->longClickMode;
}

void NBaseWidget::setClickEnabled(bool enabled)
{
    d_bw->clickEnabled = enabled;
}

bool NBaseWidget::isClickEnabled() const
{
    return d_bw->clickEnabled;
}

void NBaseWidget::setCheckable(bool checkable)
{
    d_bw->checkable = checkable;
}

bool NBaseWidget::isCheckable() const
{
    return d_bw->checkable;
}

void NBaseWidget::setChecked(bool checked)
{
    if (checked == d_bw->checked)
        return;
    d_bw->checked = checked;
    d_bw->checkable = true;
    update();
}

bool NBaseWidget::isChecked() const
{
    return d_bw->checked;
}

void NBaseWidget::setHighlighted(bool highlighted)
{
    if (highlighted == d_bw->highlighted)
        return;
    d_bw->highlighted = highlighted;
    update();
}

bool NBaseWidget::isHighlighted() const
{
    return d_bw->highlighted;
}

bool NBaseWidget::isPressed() const
{
    return d_bw->pressed;
}

bool NBaseWidget::isDragging() const
{
    return d_bw->dragging;
}

void NBaseWidget::armDragTimer(bool condition)
{
    if (d_bw->clickEnabled && condition && d_bw->pressed)
        d_bw->holdTimer->start(d_bw->dragHoldDelay);
}

int NBaseWidget::dragHoldDelay() const
{
    return d_bw->dragHoldDelay;
}

void NBaseWidget::setDragHoldDelay(int ms)
{
    d_bw->dragHoldDelay = qMax(0, ms);
}

int NBaseWidget::longClickDelay() const
{
    return d_bw->longClickDelay;
}

void NBaseWidget::setLongClickDelay(int ms)
{
    d_bw->longClickDelay = qMax(0, ms);
}

void NBaseWidget::setName(const QString &name)
{
    if (name != d_bw->name)
        d_bw->name = name;
}

QString NBaseWidget::name() const
{
    return d_bw->name;
}

void NBaseWidget::placeFromRecord(const QString &objectName, qreal xPercent, qreal yPercent, qreal z)
{
    setObjectName(objectName);
    setMovable(true);
    setLongClickMode(false);
    // setLongClickMode clears movable; placed controls are movable in edit mode.
    d_bw->movable = true;
    setClickEnabled(true);
    const QGraphicsItem *parent = parentItem();
    const QRectF parentRect = parent ? parent->boundingRect() : QRectF();
    setPos(NImageUtils::percentToPoint(xPercent, yPercent, parentRect.width(), parentRect.height()));
    setZValue(z);
}

void NBaseWidget::TimerOut()
{
    if (d_bw->longClickMode) {
        d_bw->holdTimer->stop();
        d_bw->pressed = false;
        d_bw->dragging = false;
        update();
        emit onLongClicked();
        return;
    }
    d_bw->dragging = true;
    d_bw->holdTimer->stop();
    emit startDrag();
}

void NBaseWidget::changedEnable()
{
    if (!isEnabled())
        cancelGesture();
    update();
}

void NBaseWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    d_bw->pressPos = event->pos();
    if (d_bw->longClickMode) {
        d_bw->pressed = true;
        update();
        d_bw->holdTimer->start(d_bw->longClickDelay);
    } else if (d_bw->clickEnabled) {
        d_bw->pressed = true;
        if (d_bw->movable)
            emit moveEmit();
        update();
    }
    event->accept();
}

void NBaseWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d_bw->dragging)
        return;
    // The grab point stays under the finger. Item-local event positions are computed from a scene transform that
    // is refreshed only between event loop passes, so a moving item is placed from the scene position instead.
    const QPointF finger = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
    setPos(finger - (mapToParent(d_bw->pressPos) - pos()));
}

void NBaseWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (d_bw->holdTimer->isActive())
        d_bw->holdTimer->stop();
    if (!d_bw->clickEnabled)
        return;
    if (d_bw->movable && d_bw->pressed && d_bw->dragging) {
        d_bw->pressed = false;
        d_bw->dragging = false;
        update();
        emit endDrag();
        return;
    }
    if (!d_bw->pressed)
        return;
    d_bw->pressed = false;
    // A drag that was armed but never reached a movable widget ends here too.
    d_bw->dragging = false;
    if (d_bw->checkable)
        d_bw->checked = !d_bw->checked;
    update();
    emit clicked();
}

QVariant NBaseWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemVisibleHasChanged && !value.toBool())
        cancelGesture();
    return NGraphicsWidget::itemChange(change, value);
}

bool NBaseWidget::sceneEvent(QEvent *event)
{
    // The grab ends normally after a release (pressed already false); anything else is a cancelled gesture.
    if (event->type() == QEvent::UngrabMouse && d_bw->pressed)
        cancelGesture();
    return NGraphicsWidget::sceneEvent(event);
}

void NBaseWidget::cancelGesture()
{
    d_bw->holdTimer->stop();
    const bool wasDragging = d_bw->dragging;
    if (!d_bw->pressed && !wasDragging)
        return;
    d_bw->pressed = false;
    d_bw->dragging = false;
    update();
    if (wasDragging)
        emit endDrag();
}
