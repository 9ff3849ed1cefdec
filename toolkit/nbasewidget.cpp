/*
 * Turns left-button presses into clicks, checkable toggles, long clicks or press-hold drags, and
 * keeps all gesture state in a private record behind d. One hold timer serves two gestures. In
 * long-click mode a press starts it with the long-click delay, and its timeout emits
 * onLongClicked(). Otherwise a press only marks the widget pressed, and armDragTimer() must be
 * called afterwards to start the timer with the drag hold delay; its timeout sets dragging and
 * emits startDrag(). While dragging, moves reposition the widget, and the release emits endDrag()
 * or clicked(). Losing the grab, being hidden or being disabled runs cancelGesture(), so no
 * pressed or dragging state outlives the gesture.
 */
#include "nbasewidget.h"

#include "nimageutils.h"

#include <QGraphicsSceneMouseEvent>
#include <QTimer>

// pressed and dragging describe the gesture under way; the other members are settings that persist
// between gestures.
class NBaseWidgetPrivate
{
public:
    QString name;
    // Press point in item coordinates; while dragging, mouseMoveEvent keeps this point under the
    // pointer.
    QPointF pressPos;
    // The timer has no QObject parent, so the widget owns it and deletes it in the destructor.
    QTimer *holdTimer = nullptr;
    // Delays are in milliseconds; the setters keep them at 0 or above.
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

NBaseWidget::NBaseWidget(QGraphicsItem *parent) : NGraphicsWidget(parent), d(std::make_unique<NBaseWidgetPrivate>())
{
    // Every start() call in this class passes its own delay, which replaces this interval before
    // the timer first runs.
    d->holdTimer = new QTimer;
    d->holdTimer->setInterval(500);
    connect(d->holdTimer, &QTimer::timeout, this, &NBaseWidget::TimerOut);
    // Disabling the widget during a gesture reaches cancelGesture() through changedEnable().
    connect(this, &QGraphicsObject::enabledChanged, this, &NBaseWidget::changedEnable);
    setAcceptedMouseButtons(Qt::LeftButton);
}

NBaseWidget::~NBaseWidget()
{
    delete d->holdTimer;
}

void NBaseWidget::setMovable(bool movable)
{
    d->movable = movable;
    d->longClickMode = false;
}

bool NBaseWidget::isMovable() const
{
    return d->movable;
}

void NBaseWidget::setLongClickMode(bool longClick)
{
    d->longClickMode = longClick;
    d->movable = false;
}

bool NBaseWidget::isLongClickMode() const
{
    return d->longClickMode;
}

void NBaseWidget::setClickEnabled(bool enabled)
{
    d->clickEnabled = enabled;
}

bool NBaseWidget::isClickEnabled() const
{
    return d->clickEnabled;
}

void NBaseWidget::setCheckable(bool checkable)
{
    d->checkable = checkable;
}

bool NBaseWidget::isCheckable() const
{
    return d->checkable;
}

void NBaseWidget::setChecked(bool checked)
{
    if (checked == d->checked)
        return;
    d->checked = checked;
    d->checkable = true;
    update();
}

bool NBaseWidget::isChecked() const
{
    return d->checked;
}

void NBaseWidget::setHighlighted(bool highlighted)
{
    if (highlighted == d->highlighted)
        return;
    d->highlighted = highlighted;
    update();
}

bool NBaseWidget::isHighlighted() const
{
    return d->highlighted;
}

bool NBaseWidget::isPressed() const
{
    return d->pressed;
}

bool NBaseWidget::isDragging() const
{
    return d->dragging;
}

void NBaseWidget::armDragTimer(bool condition)
{
    // A press refused because clicks were disabled leaves pressed false, so nothing starts here;
    // calling this on a running timer restarts its countdown.
    if (d->clickEnabled && condition && d->pressed)
        d->holdTimer->start(d->dragHoldDelay);
}

int NBaseWidget::dragHoldDelay() const
{
    return d->dragHoldDelay;
}

void NBaseWidget::setDragHoldDelay(int ms)
{
    // Negative values become 0; for example, -20 gives 0, so the hold fires on the next event loop
    // pass.
    d->dragHoldDelay = qMax(0, ms);
}

int NBaseWidget::longClickDelay() const
{
    return d->longClickDelay;
}

void NBaseWidget::setLongClickDelay(int ms)
{
    d->longClickDelay = qMax(0, ms);
}

void NBaseWidget::setName(const QString &name)
{
    if (name != d->name)
        d->name = name;
}

QString NBaseWidget::name() const
{
    return d->name;
}

void NBaseWidget::placeFromRecord(const QString &objectName, qreal xPercent, qreal yPercent, qreal z)
{
    setObjectName(objectName);
    setMovable(true);
    setLongClickMode(false);
    // setLongClickMode clears movable; placed controls are movable in edit mode.
    d->movable = true;
    setClickEnabled(true);
    const QGraphicsItem *parent = parentItem();
    // An item without a parent item gets an empty rectangle, so 0 x 0 is passed as the size the
    // percentages refer to.
    const QRectF parentRect = parent ? parent->boundingRect() : QRectF();
    setPos(NImageUtils::percentToPoint(xPercent, yPercent, parentRect.width(), parentRect.height()));
    setZValue(z);
}

void NBaseWidget::TimerOut()
{
    // The long click ends the gesture here; clearing pressed makes the following release find
    // nothing pressed, so no clicked() follows.
    if (d->longClickMode) {
        d->holdTimer->stop();
        d->pressed = false;
        d->dragging = false;
        update();
        emit onLongClicked();
        return;
    }
    // From now on mouseMoveEvent moves the widget. The timer is stopped because it is not
    // single-shot and would fire again.
    d->dragging = true;
    d->holdTimer->stop();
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
    // Ignoring the event lets the press reach items beneath.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    d->pressPos = event->pos();
    // Long-click mode takes the press even when clicks are disabled.
    if (d->longClickMode) {
        d->pressed = true;
        update();
        d->holdTimer->start(d->longClickDelay);
    } else if (d->clickEnabled) {
        d->pressed = true;
        // moveEmit() fires on every press of a movable widget, before any drag is armed.
        if (d->movable)
            emit moveEmit();
        update();
    }
    // The press is accepted even when neither branch applied, so the widget stays the grabber and
    // still receives the release.
    event->accept();
}

void NBaseWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->dragging)
        return;
    // The grab point stays under the finger. Item-local event positions are computed from a scene transform that
    // is refreshed only between event loop passes, so a moving item is placed from the scene position instead.
    const QPointF finger = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
    // Example with no transform: pressPos (10,5) and pos (100,50) give a grab offset of (10,5); a
    // pointer at parent point (300,200) moves the widget to (290,195).
    setPos(finger - (mapToParent(d->pressPos) - pos()));
}

void NBaseWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release before the delay runs out stops the timer, so neither a drag nor a long click
    // starts.
    if (d->holdTimer->isActive())
        d->holdTimer->stop();
    if (!d->clickEnabled)
        return;
    // The drag branch needs all three flags; a widget that dragged without being movable continues
    // to the click path below.
    if (d->movable && d->pressed && d->dragging) {
        d->pressed = false;
        d->dragging = false;
        update();
        emit endDrag();
        return;
    }
    // After a long click, pressed is already false, so the release ends here.
    if (!d->pressed)
        return;
    d->pressed = false;
    // A drag that was armed but never reached a movable widget ends here too.
    d->dragging = false;
    // The toggle happens before update() and clicked(), so handlers see the new checked state.
    if (d->checkable)
        d->checked = !d->checked;
    update();
    emit clicked();
}

QVariant NBaseWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Only becoming hidden cancels the gesture; becoming visible passes straight through.
    if (change == ItemVisibleHasChanged && !value.toBool())
        cancelGesture();
    return NGraphicsWidget::itemChange(change, value);
}

bool NBaseWidget::sceneEvent(QEvent *event)
{
    // The grab ends normally after a release (pressed already false); anything else is a cancelled gesture.
    if (event->type() == QEvent::UngrabMouse && d->pressed)
        cancelGesture();
    return NGraphicsWidget::sceneEvent(event);
}

void NBaseWidget::cancelGesture()
{
    d->holdTimer->stop();
    // dragging is read before it is cleared, so endDrag() is emitted only for a gesture that was
    // actually dragging.
    const bool wasDragging = d->dragging;
    // On an idle widget, stopping the timer is all that happens; there is no repaint and no
    // signal.
    if (!d->pressed && !wasDragging)
        return;
    d->pressed = false;
    d->dragging = false;
    update();
    if (wasDragging)
        emit endDrag();
}
