#pragma once

#include "ngraphicswidget.h"

#include <memory>

class NBaseWidgetPrivate;

// Pressable toolkit widget: click, checkable toggle, long click after a hold, and the press-hold-drag gesture
// with which controls are moved in edit mode. GUI thread only.
class NBaseWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NBaseWidget(QGraphicsItem *parent = nullptr);
    ~NBaseWidget() override;

    // Movable and long-click mode exclude each other; setting one clears the other.
    void setMovable(bool movable);
    bool isMovable() const;
    void setLongClickMode(bool longClick);
    bool isLongClickMode() const;

    void setClickEnabled(bool enabled);
    bool isClickEnabled() const;
    void setCheckable(bool checkable);
    bool isCheckable() const;
    // Checking a widget makes it checkable.
    void setChecked(bool checked);
    bool isChecked() const;
    void setHighlighted(bool highlighted);
    bool isHighlighted() const;
    bool isPressed() const;
    bool isDragging() const;

    // Starts the drag hold timer when clicks are enabled, the condition holds and the widget is pressed
    // (the room page calls this in edit mode).
    void armDragTimer(bool condition);

    int dragHoldDelay() const;
    void setDragHoldDelay(int ms);
    int longClickDelay() const;
    void setLongClickDelay(int ms);

    void setName(const QString &name);
    QString name() const;

    // Places the widget as a project record describes it: object name, edit-mode flags, position in percent of
    // the parent item's size, and stacking order.
    void placeFromRecord(const QString &objectName, qreal xPercent, qreal yPercent, qreal z);
    // The same from a control or room-link record of the project model (anything with uid(), posX(), posY() and
    // zIndex()); the toolkit does not know the model, the caller's translation unit does. The object name is the
    // record's run-time key, by which the room page finds the record of a widget. Nothing for a null record.
    template <class Record> void placeFromRecord(const Record *record)
    {
        if (record)
            placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    }

signals:
    void clicked();
    void onLongClicked();
    void startDrag();
    void endDrag();
    void moveEmit();

public slots:
    void TimerOut();
    void changedEnable();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // A cancelled gesture (grab taken away, widget hidden or disabled) must not leave the widget pressed.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEvent(QEvent *event) override;

private:
    void cancelGesture();

    const std::unique_ptr<NBaseWidgetPrivate> d;
};
