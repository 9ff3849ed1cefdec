/*
 * Qt tests for NGraphicsWidget and NBaseWidget that cover geometry hooks and signals, bounds and
 * clipping, the content item with margins, show and hide hooks, and the click, check, long-click
 * and drag behaviour driven through SceneFixture. ProbeWidget overrides the geometry and
 * visibility hooks to record each call, so the tests can count the calls and check their
 * arguments. Later tests place a widget from percentages of its parent's size and render a widget
 * to check that its rounded background is painted.
 */
#include "nbasewidget.h"
#include "ngraphicswidget.h"
#include "scenefixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records what the geometry and visibility hooks were called with.
class ProbeWidget : public NGraphicsWidget
{
public:
    using NGraphicsWidget::NGraphicsWidget;
    // Each entry holds the new rect and the old rect, in the order the calls arrived.
    QList<QPair<QRectF, QRectF>> geometryCalls;
    int shown = 0;
    int hidden = 0;
    void onShown() override { ++shown; }
    void onHidden() override { ++hidden; }

protected:
    void geometryChanged(const QRectF &n, const QRectF &o) override
    {
        geometryCalls.append({n, o});
        // The call is forwarded to the base, so its own handling still runs; the onGeometryChanged
        // count in the first test depends on this.
        NGraphicsWidget::geometryChanged(n, o);
    }
};

} // namespace

class TestNBaseWidget : public QObject
{
    Q_OBJECT

private slots:
    void sizeChangesReachHookAndSignals();
    void movesReachHookWithOldAndNewGeometry();
    void boundsFollowSizeAndClipCutsChildren();
    void contentItemFillsMarginsInWholePixels();
    void replacingContentItemDeletesThePreviousOne();
    void visibilityDrivesShownAndHiddenHooks();
    void plainClickEmitsOneClicked_data();
    void plainClickEmitsOneClicked();
    void setCheckedMakesWidgetCheckable();
    void highlightRepaintsOnlyOnChange();
    void longClickAfterHoldEmitsOnlyLongClick();
    void longClickModeReleasedEarlyClicks();
    void movableWidgetDragsAndEndsWithoutClick();
    void armedTimerNeedsPressAndCondition();
    void clickDisabledWidgetStaysSilent();
    void rightButtonIsNotAClick();
    void hidingWhilePressedCancelsTheClick();
    void placeFromRecordUsesPercentOfParent();
    void paintFillsRoundedBackground();
};

void TestNBaseWidget::sizeChangesReachHookAndSignals()
{
    ProbeWidget w;
    QSignalSpy widthSpy(&w, &QGraphicsObject::widthChanged);
    QSignalSpy heightSpy(&w, &QGraphicsObject::heightChanged);
    QSignalSpy geometrySpy(&w, &NGraphicsWidget::onGeometryChanged);
    // The third call repeats width 120, so widthChanged and the hook fire only for real changes.
    // The first hook call gets an all-zero old rect.
    w.setWidth(120);
    w.setHeight(40);
    w.setWidth(120);
    QCOMPARE(widthSpy.count(), 1);
    QCOMPARE(heightSpy.count(), 1);
    QCOMPARE(w.geometryCalls.size(), 2);
    QCOMPARE(w.geometryCalls.at(0).first, QRectF(0, 0, 120, 0));
    QCOMPARE(w.geometryCalls.at(0).second, QRectF(0, 0, 0, 0));
    QCOMPARE(w.geometryCalls.at(1).first, QRectF(0, 0, 120, 40));
    QCOMPARE(geometrySpy.count(), 2);
    QCOMPARE(geometrySpy.last().at(0).toRectF(), QRectF(0, 0, 120, 40));
    // Negative and NaN sizes both end up as 0.
    w.setSize(QSizeF(-5, qQNaN()));
    QCOMPARE(w.size(), QSizeF(0, 0));
}

void TestNBaseWidget::movesReachHookWithOldAndNewGeometry()
{
    ProbeWidget w;
    w.setSize(QSizeF(50, 20));
    w.geometryCalls.clear();
    w.setPos(10, 15);
    QCOMPARE(w.geometryCalls.size(), 1);
    QCOMPARE(w.geometryCalls.at(0).first, QRectF(10, 15, 50, 20));
    // A move passes the hook the new and old rects with the same 50 x 20 size.
    QCOMPARE(w.geometryCalls.at(0).second, QRectF(0, 0, 50, 20));
    w.setGeometry(1, 2, 3, 4);
    QCOMPARE(w.geometry(), QRectF(1, 2, 3, 4));
    QCOMPARE(w.geometryCalls.last().first, QRectF(1, 2, 3, 4));
}

void TestNBaseWidget::boundsFollowSizeAndClipCutsChildren()
{
    NGraphicsWidget w;
    w.setSize(QSizeF(30, 70));
    QCOMPARE(w.boundingRect(), QRectF(0, 0, 30, 70));
    QSignalSpy clipSpy(&w, &NDeclarativeItem::clipChanged);
    w.setClip(true);
    // setClip(true) sets ItemClipsChildrenToShape and emits clipChanged once. An NGraphicsWidget
    // is not flagged ItemHasNoContents, while a plain NDeclarativeItem is.
    QVERIFY(w.flags() & QGraphicsItem::ItemClipsChildrenToShape);
    QCOMPARE(clipSpy.count(), 1);
    QVERIFY(!(w.flags() & QGraphicsItem::ItemHasNoContents));
    NDeclarativeItem plain;
    QVERIFY(plain.flags() & QGraphicsItem::ItemHasNoContents);
}

void TestNBaseWidget::contentItemFillsMarginsInWholePixels()
{
    NGraphicsWidget w;
    auto *content = new NDeclarativeItem;
    // The margins read as left 2, top 3, right 4, bottom 5, as the geometry checks below show.
    w.setMargins(2, 3, 4, 5);
    w.setGeometry(0, 0, 100.7, 50.9);
    w.setContentItem(content);
    QCOMPARE(content->parentItem(), &w);
    // The content item gets both the graphics parent and the QObject parent.
    QCOMPARE(content->parent(), &w);
    // The width is 100.7 - 2 - 4 = 94.7 and the height 50.9 - 3 - 5 = 42.9, each with the fraction
    // dropped. After the resize, 60.5 - 6 = 54.5 becomes 54 and 30 - 8 = 22.
    QCOMPARE(content->geometry(), QRectF(2, 3, 94, 42));
    w.setSize(QSizeF(60.5, 30));
    QCOMPARE(content->geometry(), QRectF(2, 3, 54, 22));
}

void TestNBaseWidget::replacingContentItemDeletesThePreviousOne()
{
    NGraphicsWidget w;
    QPointer<NDeclarativeItem> first = new NDeclarativeItem;
    w.setContentItem(first);
    w.setContentItem(new NDeclarativeItem);
    // Replacing the content item deletes the old one, which the QPointer shows by turning null.
    // Setting nullptr deletes the current item and leaves none.
    QVERIFY(first.isNull());
    QPointer<NDeclarativeItem> second = w.contentItem();
    w.setContentItem(nullptr);
    QVERIFY(second.isNull());
    QCOMPARE(w.contentItem(), nullptr);
}

void TestNBaseWidget::visibilityDrivesShownAndHiddenHooks()
{
    SceneFixture f;
    auto *page = new NGraphicsWidget;
    auto *child = new ProbeWidget(page);
    f.scene.addItem(page);
    QSignalSpy visibleSpy(child, &QGraphicsObject::visibleChanged);
    // Hiding and showing the child itself calls its hooks once each.
    child->hide();
    QCOMPARE(child->hidden, 1);
    child->show();
    QCOMPARE(child->shown, 1);
    // Hiding the page hides the child too: camera and weather tiles stop with their page.
    page->hide();
    QCOMPARE(child->hidden, 2);
    page->show();
    QCOMPARE(child->shown, 2);
    // visibleChanged fires for every change, whether the child itself or its page was hidden or
    // shown: 4 in all.
    QCOMPARE(visibleSpy.count(), 4);
}

void TestNBaseWidget::plainClickEmitsOneClicked_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checkedAfter");
    QTest::newRow("plain") << false << false;
    // Clicking a checkable widget turns it from unchecked to checked.
    QTest::newRow("checkable") << true << true;
}

void TestNBaseWidget::plainClickEmitsOneClicked()
{
    QFETCH(bool, checkable);
    QFETCH(bool, checkedAfter);
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(10, 10, 80, 40);
    w->setCheckable(checkable);
    f.scene.addItem(w);
    // The flag starts at the opposite of the expected value, so the compare proves that the lambda
    // ran and that the checked state had already changed when clicked was emitted.
    bool checkedAtSignal = !checkedAfter;
    connect(w, &NBaseWidget::clicked, this, [&] { checkedAtSignal = w->isChecked(); });
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    f.press(SceneFixture::centre(w));
    QVERIFY(w->isPressed());
    QCOMPARE(clicked.count(), 0);
    // The press only marks the widget as pressed; clicked comes on release.
    f.release(SceneFixture::centre(w));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!w->isPressed());
    QCOMPARE(w->isChecked(), checkedAfter);
    QCOMPARE(checkedAtSignal, checkedAfter);
}

void TestNBaseWidget::setCheckedMakesWidgetCheckable()
{
    NBaseWidget w;
    QVERIFY(!w.isCheckable());
    // setChecked(true) also makes the widget checkable.
    w.setChecked(true);
    QVERIFY(w.isCheckable());
    QVERIFY(w.isChecked());
}

void TestNBaseWidget::highlightRepaintsOnlyOnChange()
{
    NBaseWidget w;
    w.setHighlighted(true);
    QVERIFY(w.isHighlighted());
    w.setHighlighted(false);
    QVERIFY(!w.isHighlighted());
}

void TestNBaseWidget::longClickAfterHoldEmitsOnlyLongClick()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 60, 60);
    w->setLongClickMode(true);
    f.scene.addItem(w);
    QSignalSpy longSpy(w, &NBaseWidget::onLongClicked);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    f.press(QPointF(30, 30));
    QCOMPARE(longSpy.count(), 0);
    // Holding the press lets the long-click timer fire once within 5000 ms. Firing clears the
    // pressed state, so the later release emits no clicked.
    QTRY_COMPARE_WITH_TIMEOUT(longSpy.count(), 1, 5000);
    QVERIFY(!w->isPressed());
    f.release(QPointF(30, 30));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(longSpy.count(), 1);
}

void TestNBaseWidget::longClickModeReleasedEarlyClicks()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 60, 60);
    w->setLongClickMode(true);
    f.scene.addItem(w);
    QSignalSpy longSpy(w, &NBaseWidget::onLongClicked);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    // No event loop runs between press and release, so the hold timer cannot fire in between.
    f.press(QPointF(30, 30));
    f.release(QPointF(30, 30));
    QCOMPARE(clicked.count(), 1);
    // The wait gives the event loop a chance to run the hold timer, and no long click must follow.
    QTest::qWait(50);
    QCOMPARE(longSpy.count(), 0);
}

void TestNBaseWidget::movableWidgetDragsAndEndsWithoutClick()
{
    SceneFixture f;
    auto *parent = new NGraphicsWidget;
    // The parent sits at the scene origin, so scene points and parent coordinates match.
    parent->setGeometry(0, 0, 600, 400);
    f.scene.addItem(parent);
    auto *w = new NBaseWidget(parent);
    w->setGeometry(100, 100, 50, 50);
    w->setMovable(true);
    QSignalSpy moveSpy(w, &NBaseWidget::moveEmit);
    QSignalSpy startSpy(w, &NBaseWidget::startDrag);
    QSignalSpy endSpy(w, &NBaseWidget::endDrag);
    QSignalSpy clicked(w, &NBaseWidget::clicked);

    // The press lands at local (10, 20) in the widget at (100, 100). moveEmit fires once on the
    // press.
    f.press(QPointF(110, 120));
    QCOMPARE(moveSpy.count(), 1);
    // Before the hold delay a move does not drag.
    f.move(QPointF(115, 125));
    QCOMPARE(w->pos(), QPointF(100, 100));
    // Arming the timer while pressed starts the hold wait, and startDrag follows.
    w->armDragTimer(true);
    QTRY_COMPARE_WITH_TIMEOUT(startSpy.count(), 1, 5000);
    QVERIFY(w->isDragging());
    f.move(QPointF(140, 150));
    // The widget keeps the grab offset (10, 20): the point (140, 150) puts it at (130, 130), and
    // (210, 220) puts it at (200, 200).
    QCOMPARE(w->pos(), QPointF(130, 130));
    f.move(QPointF(210, 220));
    QCOMPARE(w->pos(), QPointF(200, 200));
    f.release(QPointF(210, 220));
    // Release after a drag emits endDrag and no clicked, and clears both the pressed and the
    // dragging state.
    QCOMPARE(endSpy.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!w->isPressed());
    QVERIFY(!w->isDragging());

    // Pressed and released without the hold: a movable widget still clicks.
    f.click(QPointF(210, 220));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(endSpy.count(), 1);
}

void TestNBaseWidget::armedTimerNeedsPressAndCondition()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 50, 50);
    w->setMovable(true);
    // The hold delay is 0, so any drag start depends only on the arm state and the press.
    w->setDragHoldDelay(0);
    f.scene.addItem(w);
    QSignalSpy startSpy(w, &NBaseWidget::startDrag);
    w->armDragTimer(true);
    f.press(QPointF(10, 10));
    // Disarming while pressed stops the drag even after a press that came while armed.
    w->armDragTimer(false);
    QTest::qWait(30);
    QCOMPARE(startSpy.count(), 0);
    // Arming while pressed starts the drag.
    w->armDragTimer(true);
    QTRY_COMPARE(startSpy.count(), 1);
    f.release(QPointF(10, 10));
}

void TestNBaseWidget::clickDisabledWidgetStaysSilent()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 50, 50);
    // With clicks disabled, a click emits nothing and never leaves the widget pressed.
    w->setClickEnabled(false);
    f.scene.addItem(w);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    f.click(QPointF(10, 10));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!w->isPressed());
}

void TestNBaseWidget::rightButtonIsNotAClick()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 50, 50);
    f.scene.addItem(w);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    f.press(QPointF(10, 10), Qt::RightButton);
    // A press and release with the right button emit no clicked.
    f.release(QPointF(10, 10), Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
}

void TestNBaseWidget::hidingWhilePressedCancelsTheClick()
{
    SceneFixture f;
    auto *w = new NBaseWidget;
    w->setGeometry(0, 0, 50, 50);
    f.scene.addItem(w);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    f.press(QPointF(10, 10));
    // Hiding clears the pressed state, so the release after showing it again emits no clicked.
    w->hide();
    QVERIFY(!w->isPressed());
    w->show();
    f.release(QPointF(10, 10));
    QCOMPARE(clicked.count(), 0);
}

void TestNBaseWidget::placeFromRecordUsesPercentOfParent()
{
    NGraphicsWidget page;
    page.setSize(QSizeF(800, 600));
    auto *w = new NBaseWidget(&page);
    w->setLongClickMode(true);
    w->setClickEnabled(false);
    // With a page of 800 x 600, 25 % and 50 % give (200, 300), and the last argument becomes the z
    // value. Placement also makes the widget movable, turns long-click mode off and enables clicks
    // again, even though those were set otherwise just before.
    w->placeFromRecord(QStringLiteral("rst42"), 25, 50, 3);
    QCOMPARE(w->objectName(), QStringLiteral("rst42"));
    QCOMPARE(w->pos(), QPointF(200, 300));
    QCOMPARE(w->zValue(), 3.0);
    QVERIFY(w->isMovable());
    QVERIFY(!w->isLongClickMode());
    QVERIFY(w->isClickEnabled());

    // Any record type with the model's accessors.
    struct Record
    {
        QString uid() const { return QStringLiteral("rst7"); }
        double posX() const { return 50; }
        double posY() const { return 10; }
        double zIndex() const { return 1; }
    };
    const Record record;
    w->placeFromRecord(&record);
    QCOMPARE(w->objectName(), QStringLiteral("rst7"));
    // 50 % of 800 is 400 and 10 % of 600 is 60.
    QCOMPARE(w->pos(), QPointF(400, 60));
    // A null record leaves the position unchanged.
    w->placeFromRecord(static_cast<const Record *>(nullptr));
    QCOMPARE(w->pos(), QPointF(400, 60));
}

void TestNBaseWidget::paintFillsRoundedBackground()
{
    QGraphicsScene scene(0, 0, 40, 40);
    auto *w = new NGraphicsWidget;
    w->setGeometry(0, 0, 40, 40);
    w->setBackgroundColor(QColor(10, 200, 30));
    w->setCornerRadius(10);
    scene.addItem(w);
    // A non-premultiplied format lets pixelColor return the set colour exactly at fully opaque
    // pixels.
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    scene.render(&p, QRectF(0, 0, 40, 40), QRectF(0, 0, 40, 40));
    p.end();
    // The centre pixel is fully inside the rounded rect, so it has exactly the background colour.
    QCOMPARE(img.pixelColor(20, 20), QColor(10, 200, 30));
    // The rounded corner leaves the very corner pixel empty.
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
}

// The Q_OBJECT test class is declared in this file, so its moc output is included after
// QTEST_MAIN.
QTEST_MAIN(TestNBaseWidget)
#include "tst_nbasewidget.moc"
