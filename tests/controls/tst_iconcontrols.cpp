/*
 * Checks the icon control widgets against the records that drive them. Most tests build a `...V1`
 * record, bind it to its `Ext...` widget with `setControl`, change the record, call
 * `updateControl`, and then check the picture, caption, geometry or timers the widget ends up
 * with. Pictures come from `ControlImages`, which a test can give a loader (the colour loader
 * below) or a project folder. `cleanup` resets both after every test function so they do not carry
 * into the next one. The last tests check that `NImageCache` decodes each name once and keeps its
 * byte limit.
 */
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "controlsfixture.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extlightwidget.h"
#include "extroomwidget.h"
#include "extsensorwidget.h"
#include "extstatuswidget.h"
#include "nimagecache.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "lightcontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Builds an 8×8 ARGB32 picture of one colour. Tests compare widget pictures against these by
// value, and `QImage` equality compares pixel data, so two separately built solids of the same
// colour are equal.
QImage solid(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Pictures named "red", "green", "blue" ... without touching the disk.
QImage colourLoader(const QString &name)
{
    // `QColor` parses colour names such as "red" or "gray". Any name it cannot parse gives an
    // invalid colour, which becomes a null image here, the same result a missing file would give.
    const QColor colour(name);
    return colour.isValid() ? solid(colour) : QImage();
}
} // namespace

class TestIconControls : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void switchImageFollowsState_data();
    void switchImageFollowsState();
    void sensorImageFollowsState_data();
    void sensorImageFollowsState();
    void iconWidgetsClickAndShowCaption();
    void systemWidgetKeepsItsPage();
    void roomTileTakesPagePictureNameAndPlace();
    void boolControlShowsStillPicturePerBit();
    void boolControlLoopsSequenceWithoutRestartOnSameBit();
    void boolControlOnePassHoldsLastPicture();
    void hidingStopsAnimation();
    void statusThreeShowsFirstImageAtOnce();
    void statusAwayShowsSecondOnlyWhenTimerRunsOut();
    void statusTimerIsNotRestartedAndStopsWhenHidden();
    void boolButtonCheckedFollowsBit_data();
    void boolButtonCheckedFollowsBit();
    void imagesAreDecodedOncePerName();
    void projectFolderPicturesWinOverDefaults();
    void unresolvedNamesGiveNullImages();
    void picturesOfRemovedWidgetsAreBoundByTheCoreCache();
};

// Qt Test calls this after every test function. It puts back the default (empty) loader and clears
// the project folder, so a colour loader or temporary directory set by one test cannot change
// which pictures a later test resolves.
void TestIconControls::cleanup()
{
    ControlImages::setLoader(ControlImages::Loader());
    ControlImages::setProjectFolder(QString());
}

void TestIconControls::switchImageFollowsState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("image");
    // Only state 1 selects the scene-switch picture. The "other" row with state 5 shows that any
    // state other than 1 falls back to the plain switch picture, like state 0.
    QTest::newRow("plain") << 0 << QStringLiteral("img/switch.png");
    QTest::newRow("scene switch") << 1 << QStringLiteral("img/switchscn.png");
    // The non-null check comes first so that a row cannot pass just because both sides are null
    // images.
    QTest::newRow("other") << 5 << QStringLiteral("img/switch.png");
}

void TestIconControls::switchImageFollowsState()
{
    QFETCH(int, state);
    QFETCH(QString, image);
    ControlsFixture f;
    SwitchControlV1 record;
    ExtSwitchWidget w;
    w.setControl(&record);
    record.setState(state);
    w.updateControl(&record);
    QVERIFY(!w.image().isNull());
    QCOMPARE(w.image(), ControlImages::image(image));
}

void TestIconControls::sensorImageFollowsState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("image");
    QTest::newRow("0 on") << 0 << QStringLiteral("img/piron.png");
    QTest::newRow("1 off") << 1 << QStringLiteral("img/piroff.png");
    QTest::newRow("2 disabled") << 2 << QStringLiteral("img/pirdis.png");
    // State -1 is outside the listed 0..2 range, and the test expects it to show the disabled
    // picture, the same as state 2.
    QTest::newRow("-1 disabled") << -1 << QStringLiteral("img/pirdis.png");
}

void TestIconControls::sensorImageFollowsState()
{
    QFETCH(int, state);
    QFETCH(QString, image);
    ControlsFixture f;
    SensorControlV1 record;
    ExtSensorWidget w;
    w.setControl(&record);
    record.setState(state);
    w.updateControl(&record);
    QVERIFY(!w.image().isNull());
    QCOMPARE(w.image(), ControlImages::image(image));
}

void TestIconControls::iconWidgetsClickAndShowCaption()
{
    ControlsFixture f;
    SwitchControlV1 record;
    record.setTextB(QStringLiteral("Porch"));
    auto *w = new ExtSwitchWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(60, 60);
    QCOMPARE(w->objectName(), record.uid());
    // The uid becomes the widget's object name, and switch widgets default to icon-with-caption
    // mode. The caption text comes from the record's `textB` field.
    QCOMPARE(w->mode(), int(NIconWidget::IconWithCaption));
    QVERIFY(w->hasCaptionBox());
    QCOMPARE(w->caption(), QStringLiteral("Porch"));
    QCOMPARE(w->textColor(), QColor(Qt::white));
    // The caption strip must leave at least 20 units of height for the text under the icon.
    QVERIFY(w->captionBoxRect().height() >= 20);
    // The widget is placed at (60, 60) in the fixture's scene, so the click at its centre travels
    // through the real view and scene rather than calling a slot directly.
    QSignalSpy clicks(w, &NBaseWidget::clicked);
    f.click(ControlsFixture::centre(w));
    QCOMPARE(clicks.count(), 1);
}

void TestIconControls::systemWidgetKeepsItsPage()
{
    SystemControlV1 record;
    record.setSystType(3);
    record.setTextB(QStringLiteral("Alarms"));
    ExtSystemWidget w;
    w.setControl(&record);
    // The system type set on the record is carried over to the widget unchanged, so the widget
    // knows which page it opens.
    QCOMPARE(w.systemType(), 3);
    QCOMPARE(w.caption(), QStringLiteral("Alarms"));
    // The default picture is an interface image.
    QCOMPARE(w.image(), ControlImages::image(QStringLiteral(":/resources/graphics.png")));
    QVERIFY(!w.image().isNull());
}

void TestIconControls::roomTileTakesPagePictureNameAndPlace()
{
    ControlsFixture f;
    // The room tile is created as a child of an 800×600 page, and its position is worked out
    // against that page size.
    auto *page = new NGraphicsWidget;
    page->setSize(QSizeF(800, 600));
    f.scene.addItem(page);
    BaseRoomV1 room;
    room.setName(QStringLiteral("Living room"));
    room.setPosX(25);
    room.setPosY(50);
    room.setWidth(100);
    room.setHeight(90);
    auto *w = new ExtRoomWidget(page);
    w->setRoom(&room);
    QCOMPARE(w->objectName(), room.uid());
    QCOMPARE(w->name(), QStringLiteral("Living room"));
    // The expected position is 25% of 800 and 50% of 600. `posX` and `posY` therefore act as
    // percentages of the parent page, while width and height (100, 90) are taken as absolute
    // sizes.
    QCOMPARE(w->pos(), QPointF(200, 300));
    QCOMPARE(w->size(), QSizeF(100, 90));
    QVERIFY(!w->image().isNull()); // "forward.png" by default
    QSignalSpy clicks(w, &NBaseWidget::clicked);
    f.click(ControlsFixture::centre(w));
    QCOMPARE(clicks.count(), 1);
}

void TestIconControls::boolControlShowsStillPicturePerBit()
{
    ControlsFixture f;
    // Swaps file loading for named colours, so "yellow" and "gray" below become solid pictures
    // that can be compared exactly.
    ControlImages::setLoader(colourLoader);
    BoolControlV1 record;
    record.setImageOn(QStringLiteral("yellow"));
    record.setImageOff(QStringLiteral("gray"));
    record.setBitNumber(2);
    ExtBoolControl w;
    w.setControl(&record);
    // With no data received yet the bit reads as clear, so the off picture shows.
    QVERIFY(w.image() == solid(QColor("gray")));
    // The first byte 0x04 is binary 00000100, which sets bit 2, the bit chosen above. `applyData`
    // must accept the bytes before the widget is updated.
    record.setData(QByteArray::fromHex("0400"));
    QVERIFY(record.applyData());
    w.updateControl(&record);
    QVERIFY(w.image() == solid(QColor("yellow")));
    // A single still picture per state must not start the frame timer.
    QVERIFY(!w.isAnimating());
    // 0xfb is binary 11111011: every bit except bit 2 is set. The off picture returning shows that
    // only the selected bit counts.
    record.setData(QByteArray::fromHex("fb00"));
    QVERIFY(record.applyData());
    w.updateControl(&record);
    QVERIFY(w.image() == solid(QColor("gray")));
}

void TestIconControls::boolControlLoopsSequenceWithoutRestartOnSameBit()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    BoolControlV1 record;
    // Three on-pictures are keyed 1, 2 and 3. With value true they form a three-frame sequence
    // that steps every 250 ms.
    record.insertOnImage(1, QStringLiteral("red"));
    record.insertOnImage(2, QStringLiteral("green"));
    record.insertOnImage(3, QStringLiteral("blue"));
    record.setInterval(250);
    auto *w = new ExtBoolControl;
    f.scene.addItem(w);
    w->setControl(&record);
    record.setValue(true);
    w->updateControl(&record);
    QVERIFY(w->isAnimating());
    QCOMPARE(w->frameCount(), 3);
    // The first picture shows at once, before the first tick.
    QVERIFY(w->image() == solid(Qt::red));
    // The frame timer is found as a child `QTimer` of the widget, which lets the test read its
    // interval and check that it is running.
    const QTimer *timer = w->findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 250);
    QVERIFY(timer->isActive());
    // Each tick shows the next picture; the end wraps to the first.
    const QColor expected[] = {QColor("green"), QColor(Qt::blue), QColor(Qt::red), QColor("green")};
    for (const QColor &colour : expected) {
        // `selectNextImage` is the step the timer performs on each tick. Calling it directly makes
        // the frame order deterministic: green, blue, red (wrapping round), then green again.
        w->selectNextImage();
        QVERIFY(w->image() == solid(colour));
    }
    // The same bit from the next poll leaves the sequence where it is.
    w->updateControl(&record);
    // After four steps from red the sequence is on green, frame index 2. A second `updateControl`
    // with the unchanged bit must not send it back to the first frame.
    QVERIFY(w->image() == solid(QColor("green")));
    QCOMPARE(w->frameIndex(), 2);
    // Once the real timer ticks, the sequence moves on by itself.
    QTRY_VERIFY_WITH_TIMEOUT(w->image() != solid(QColor("green")), 5000);
}

void TestIconControls::boolControlOnePassHoldsLastPicture()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    BoolControlV1 record;
    // Two off-pictures played with `onePass` should run through once instead of looping.
    record.insertOffImage(1, QStringLiteral("blue"));
    record.insertOffImage(2, QStringLiteral("black"));
    record.setOnePass(true);
    record.setInterval(40);
    auto *w = new ExtBoolControl;
    f.scene.addItem(w);
    w->setControl(&record);
    record.setValue(false);
    w->updateControl(&record);
    // `stopsAtEnd` reports the record's `onePass` setting.
    QVERIFY(w->stopsAtEnd());
    QVERIFY(w->image() == solid(Qt::blue));
    w->selectNextImage();
    QVERIFY(w->image() == solid(Qt::black));
    // Stepping onto the last frame of a one-pass sequence stops the animation, and the last
    // picture stays on screen.
    QVERIFY(!w->isAnimating());
    QVERIFY(w->image() == solid(Qt::black));
    // And with the real timer: played once, it stops by itself on the last picture.
    w->playOnce({QStringLiteral("red"), QStringLiteral("green")}, 30);
    QTRY_VERIFY_WITH_TIMEOUT(!w->isAnimating(), 5000);
    QVERIFY(w->image() == solid(QColor("green")));
}

void TestIconControls::hidingStopsAnimation()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    auto *w = new ExtBoolControl;
    f.scene.addItem(w);
    w->playLoop({QStringLiteral("red"), QStringLiteral("green")}, 100);
    QVERIFY(w->isAnimating());
    // Hiding the widget must stop the animation and drop its frames, so a widget that cannot be
    // seen runs no timer.
    w->setVisible(false);
    QVERIFY(!w->isAnimating());
    QCOMPARE(w->frameCount(), 0);
    // A zero wait runs the event loop once, which lets Qt Test carry out pending deferred
    // deletions. The check after it expects the frame timer to have been deleted, not just
    // stopped.
    QTest::qWait(0);
    QVERIFY(w->findChildren<QTimer *>().isEmpty());
}

void TestIconControls::statusThreeShowsFirstImageAtOnce()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    StatusControlV1 record;
    record.setImageOn(QStringLiteral("green"));
    record.setImageOff(QStringLiteral("red"));
    auto *w = new ExtStatusWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    // `timerChangeEvent` is called by hand to stand in for the timer running out. Before any
    // status is set this leaves the off picture ("red") showing.
    w->timerChangeEvent();
    QVERIFY(w->image() == solid(Qt::red));
    // Connected status jumps straight to image 0, the on picture, and leaves the away timer
    // stopped.
    w->setStatus(ExtStatusWidget::ConnectedStatus);
    QCOMPARE(w->shownImage(), 0);
    QVERIFY(w->image() == solid(QColor("green")));
    QVERIFY(!w->isTimerRunning());
}

void TestIconControls::statusAwayShowsSecondOnlyWhenTimerRunsOut()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    auto *w = new ExtStatusWidget;
    f.scene.addItem(w);
    // `setImages` takes the first and second pictures directly, with no record involved.
    w->setImages(QStringLiteral("green"), QStringLiteral("red"));
    w->setStatus(1);
    // Status 1 counts as away. It starts a single-shot timer of `AwayDelayMs` and keeps the first
    // picture until that timer fires.
    QVERIFY(w->isTimerRunning());
    const QTimer *timer = w->findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), ExtStatusWidget::AwayDelayMs);
    QVERIFY(timer->isSingleShot());
    QVERIFY(w->image() == solid(QColor("green")));
    // Connected again before the timer ran out: the second picture never shows.
    w->setStatus(ExtStatusWidget::ConnectedStatus);
    QVERIFY(!w->isTimerRunning());
    QVERIFY(w->image() == solid(QColor("green")));
    // Away, and the timer runs out.
    w->setStatus(0);
    QVERIFY(w->isTimerRunning());
    w->timerChangeEvent();
    QCOMPARE(w->shownImage(), 1);
    QVERIFY(w->image() == solid(Qt::red));
}

void TestIconControls::statusTimerIsNotRestartedAndStopsWhenHidden()
{
    ControlsFixture f;
    ControlImages::setLoader(colourLoader);
    auto *w = new ExtStatusWidget;
    f.scene.addItem(w);
    w->setImages(QStringLiteral("green"), QStringLiteral("red"));
    w->setStatus(1);
    const QTimer *first = w->findChild<QTimer *>();
    QVERIFY(first);
    // Moving from status 1 to 2 and back to 1 must reuse the existing timer object rather than
    // create another one.
    w->setStatus(2);
    w->setStatus(1);
    QCOMPARE(w->findChild<QTimer *>(), first);
    // Hiding the widget stops the away timer before it fires, so the first picture stays on
    // screen.
    w->setVisible(false);
    QVERIFY(!w->isTimerRunning());
    QVERIFY(w->image() == solid(QColor("green")));
}

void TestIconControls::boolButtonCheckedFollowsBit_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("checked");
    // Address 8 reads the first byte, 0x01, whose bit 0 is set.
    QTest::newRow("bit 0 set") << 8 << QByteArray::fromHex("0100") << 0 << true;
    // 0xf7 is binary 11110111, so bit 3 is the only clear bit and the button must end unchecked.
    QTest::newRow("bit 3 clear") << 8 << QByteArray::fromHex("f700") << 3 << false;
    // Address 9 reads the second byte, 0x80, where only bit 7 is set.
    QTest::newRow("odd address reads high byte") << 9 << QByteArray::fromHex("0080") << 7 << true;
}

void TestIconControls::boolButtonCheckedFollowsBit()
{
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    QFETCH(int, bit);
    QFETCH(bool, checked);
    BtnControlV1 record;
    record.setByteAddress(address);
    record.setBitNumber(bit);
    record.setTextB(QStringLiteral("Pump"));
    ExtBoolButton w;
    w.setControl(&record);
    QCOMPARE(w.size(), QSizeF(120, 30));
    QCOMPARE(w.caption(), QStringLiteral("Pump"));
    // The button is first set to the opposite state, so the later comparison can only pass if
    // `updateControl` actually changed it.
    w.setChecked(!checked);
    record.setData(bytes);
    w.updateControl(&record);
    QCOMPARE(w.isChecked(), checked);
    // `bitOf` reads the same bit as a 0/1 value without needing a widget.
    QCOMPARE(ExtBoolButton::bitOf(&record), checked ? 1 : 0);
    // Without received bytes the button keeps what it shows.
    record.setData(QByteArray());
    w.updateControl(&record);
    QCOMPARE(w.isChecked(), checked);
}

void TestIconControls::imagesAreDecodedOncePerName()
{
    ControlsFixture f;
    // Starts from an empty cache with the default loader, so the real default files are decoded
    // and counted from zero.
    ControlImages::clearCache();
    ControlImages::setLoader(ControlImages::Loader());
    const int decodesBefore = NImageCache::instance().decodeCount();
    // Twenty lamp widgets alternate between off flag 0 and 1. They need only the two lamp
    // pictures, so the counts below must both be 2 rather than 20.
    for (int i = 0; i < 20; ++i) {
        LightControlV1 record;
        auto *w = new ExtLightWidget;
        f.scene.addItem(w);
        w->setControl(&record);
        record.setOffFlag(i % 2);
        w->updateControl(&record);
    }
    QCOMPARE(ControlImages::decodeCount(), 2); // lightoff.png and lighton.png
    QCOMPARE(NImageCache::instance().decodeCount() - decodesBefore, 2);
    // Decoded pictures are shared, not copied.
    QCOMPARE(ControlImages::image(QStringLiteral("img/lighton.png")).constBits(),
             ControlImages::image(QStringLiteral("img/lighton.png")).constBits());
}

void TestIconControls::projectFolderPicturesWinOverDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("img"));
    // A magenta picture saved under the project folder's `img` directory must take priority over
    // the built-in lamp picture with the same name.
    QVERIFY(solid(Qt::magenta).save(dir.filePath(QStringLiteral("img/lighton.png"))));
    ControlImages::setProjectFolder(dir.path());
    QCOMPARE(ControlImages::resolve(QStringLiteral("img/lighton.png")),
             dir.filePath(QStringLiteral("img/lighton.png")));
    QCOMPARE(ControlImages::image(QStringLiteral("img/lighton.png")).pixelColor(0, 0), QColor(Qt::magenta));
    // The project lacks lightoff.png: the compiled-in default stands in.
    QCOMPARE(ControlImages::resolve(QStringLiteral("img/lightoff.png")), QStringLiteral(":/img-defaults/lightoff.png"));
    QVERIFY(!ControlImages::image(QStringLiteral("img/lightoff.png")).isNull());
    // Changing the folder forgets pictures of the old one.
    ControlImages::setProjectFolder(QString());
    // After the folder is cleared, the same name must resolve to the built-in picture again, not
    // to a cached copy of the magenta one.
    QVERIFY(ControlImages::image(QStringLiteral("img/lighton.png")).pixelColor(0, 0) != QColor(Qt::magenta));
}

void TestIconControls::unresolvedNamesGiveNullImages()
{
    QVERIFY(ControlImages::image(QString()).isNull());
    QVERIFY(ControlImages::image(QStringLiteral("img/no-such-picture.png")).isNull());
    // A resource-style path that does not resolve gives a null image; it does not fall back to any
    // other picture.
    QVERIFY(ControlImages::image(QStringLiteral(":/resources/calendar.png")).isNull());
    // A lamp without pictures still sizes itself (70 for the missing picture plus the caption strip).
    LightControlV1 record;
    record.setImageOff(QStringLiteral("img/no-such-picture.png"));
    ExtLightWidget w;
    w.setControl(&record);
    QCOMPARE(w.height(), 90.0);
    QImage out(200, 200, QImage::Format_ARGB32);
    QPainter p(&out);
    // Painting a widget whose picture is null is exercised here. The test passes as long as
    // `paint` returns.
    w.paint(&p, nullptr, nullptr);
}

void TestIconControls::picturesOfRemovedWidgetsAreBoundByTheCoreCache()
{
    ControlsFixture f;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("img")));
    // Six lamp pictures are shown on screen. The loop below saves seven, and the seventh (`lamp6`)
    // is only looked up after the widgets are gone.
    const int lamps = 6;
    for (int i = 0; i <= lamps; ++i) {
        QImage picture(100, 100, QImage::Format_ARGB32);
        // Red values 0, 40, …, 240 give each picture a different first pixel, so every widget can
        // be checked against its own file.
        picture.fill(QColor(i * 40, 0, 0));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("img/lamp%1.png").arg(i))));
    }
    ControlImages::setProjectFolder(dir.path());
    NImageCache &cache = NImageCache::instance();
    // 100×100 pixels at 4 bytes each is 40000 bytes per decoded picture. The soft limit is set to
    // two pictures, 80000 bytes.
    const qint64 one = qint64(100) * 100 * 4;
    cache.setLimitBytes(2 * one, NImageCache::DefaultHardLimitBytes);
    QCOMPARE(cache.bytes(), qint64(0));
    QList<LightControlV1 *> records;
    QList<ExtLightWidget *> widgets;
    for (int i = 0; i < lamps; ++i) {
        auto *record = new LightControlV1;
        record->setImageOff(QStringLiteral("img/lamp%1.png").arg(i));
        records.append(record);
        auto *w = new ExtLightWidget;
        f.scene.addItem(w);
        w->setControl(record);
        widgets.append(w);
        QCOMPARE(w->image().pixelColor(0, 0), QColor(i * 40, 0, 0));
    }
    // Pictures on screen are never taken away, whatever the limit.
    QCOMPARE(cache.bytes(), lamps * one);
    qDeleteAll(widgets);
    // Once the widgets are gone their pictures are idle, and the next look-up trims them to the limit.
    QVERIFY(!ControlImages::image(QStringLiteral("img/lamp%1.png").arg(lamps)).isNull());
    QVERIFY(cache.bytes() <= 2 * one);
    // Puts the default limits back, since the cache is a process-wide singleton shared with later
    // tests.
    cache.setLimitBytes(NImageCache::DefaultLimitBytes, NImageCache::DefaultHardLimitBytes);
    qDeleteAll(records);
}

QTEST_MAIN(TestIconControls)
#include "tst_iconcontrols.moc"
