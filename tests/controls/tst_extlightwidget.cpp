/*
 * Drives ExtLightWidget, a light control with an optional dimmer slider, inside a ControlsFixture
 * scene. Each test builds a LightControlV1 record, hands it to a new widget with setControl, and
 * then checks geometry, signals, levels or painted pixels. Clicks and drags go through the
 * fixture's press, move, release and click at points given by ControlsFixture::at, while
 * QSignalSpy counts clicked and BrightnessChanged. The dimmer helper holds the dimmer-mode setup
 * most tests share, and each _data method fills the rows that its test then fetches.
 */
#include "controlsfixture.h"
#include "extlightwidget.h"
#include "lightcontrolv1.h"

#include <QPainter>
#include <QSignalSpy>

class TestExtLightWidget : public QObject
{
    Q_OBJECT

private slots:
    void setControlTakesCaptionImageAndMode();
    void clickOnLampEmitsClickedOnly();
    void pressInDimmerDoesNotClick();
    void dragInDimmerEmitsLevelOnEveryMove_data();
    void dragInDimmerEmitsLevelOnEveryMove();
    void pressOutsideSliderInDimmerModeIsAClick();
    void setLevelIgnoresOutOfRangeAndSliding_data();
    void setLevelIgnoresOutOfRangeAndSliding();
    void updateFromRecordShowsStateImage_data();
    void updateFromRecordShowsStateImage();
    void levelZeroFillsNothingAndTenFillsSlider();
    void dimmerWithoutImageCentresSlider();

private:
    // Builds a dimmer-mode widget from record and adds it to the fixture's scene, which then holds
    // the item; record is changed in place.
    ExtLightWidget *dimmer(ControlsFixture &f, LightControlV1 &record);
};

ExtLightWidget *TestExtLightWidget::dimmer(ControlsFixture &f, LightControlV1 &record)
{
    // Dimmer flag, slider colour and caption are set before setControl, which takes mode, slider
    // colour and caption from the record, as the first test checks.
    record.setDimmer(true);
    record.setSliderColor(QStringLiteral("orange"));
    record.setTextB(QStringLiteral("Kitchen"));
    auto *w = new ExtLightWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    // Placed off the origin so item and scene coordinates differ, and a mapping mistake in a test
    // would miss the slider.
    w->setPos(100, 50);
    return w;
}

void TestExtLightWidget::setControlTakesCaptionImageAndMode()
{
    ControlsFixture f;
    LightControlV1 record;
    record.setTextB(QStringLiteral("Hall"));
    auto *w = new ExtLightWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    // The widget takes the record's uid as its object name; a record without the dimmer flag
    // yields OnOff mode and the off picture.
    QCOMPARE(w->objectName(), record.uid());
    QCOMPARE(w->caption(), QStringLiteral("Hall"));
    QCOMPARE(w->mode(), int(ExtLightWidget::OnOff));
    QVERIFY(!w->image().isNull());
    QCOMPARE(w->image(), ControlImages::image(record.imageOff()));
    QVERIFY(w->isMovable());
    QVERIFY(w->isVisible());
    // OnOff mode has no slider, so its rect is null.
    QVERIFY(w->sliderRect().isNull());
    // Preferred size: the picture over a caption strip of at least 20.
    QCOMPARE(w->width(), qMax<qreal>(w->image().width(), w->width()));
    QVERIFY(w->height() >= w->image().height() + 20);

    LightControlV1 dimmable;
    ExtLightWidget *d = dimmer(f, dimmable);
    QCOMPARE(d->mode(), int(ExtLightWidget::Dimmer));
    QCOMPARE(d->sliderColor(), QColor("orange"));
    // The light colour is not set on the record, so this checks the widget's own default.
    QCOMPARE(d->sliderLightColor(), QColor(255, 255, 100));
    QCOMPARE(d->sliderRect().width(), 30.0);
    // The 30-wide slider sits right of the picture, allowing half a pixel, and ends above the
    // caption box.
    QVERIFY(d->sliderRect().left() >= d->imageRect().right() - 0.5);
    QVERIFY(d->sliderRect().bottom() < d->captionBoxRect().top());
}

void TestExtLightWidget::clickOnLampEmitsClickedOnly()
{
    ControlsFixture f;
    LightControlV1 record;
    auto *w = new ExtLightWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(40, 40);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    QSignalSpy bright(w, &ExtLightWidget::BrightnessChanged);
    // In OnOff mode a click on the picture counts once as clicked and changes no level.
    f.click(ControlsFixture::at(w, w->imageRect().center()));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(bright.count(), 0);
}

void TestExtLightWidget::pressInDimmerDoesNotClick()
{
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    QSignalSpy bright(w, &ExtLightWidget::BrightnessChanged);
    const QRectF s = w->sliderRect();
    // One pixel above the slider bottom gives int(1 / (h / 10)), which is 0 for any slider taller
    // than 10. The press alone reports that level, and the release neither clicks nor leaves the
    // widget sliding.
    f.click(ControlsFixture::at(w, QPointF(s.center().x(), s.bottom() - 1)));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(bright.count(), 1);
    QCOMPARE(bright.at(0).at(0).toInt(), 0);
    QVERIFY(!w->isSliding());
}

void TestExtLightWidget::dragInDimmerEmitsLevelOnEveryMove_data()
{
    // Fractions of the slider height measured from its top (mid-step, as touches land on whole pixels), and the
    // level each gives:
    // level = int((height - y) / (height / 10)).
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<QList<int>>("levels");
    // With y = fraction * height the formula becomes int(10 * (1 - fraction)): 0.45 gives int(5.5)
    // = 5 and 0.01 gives int(9.9) = 9.
    QTest::newRow("bottom to top") << QList<double>{0.99, 0.45, 0.01} << QList<int>{0, 5, 9};
    // -0.5 would give 15 and 1.5 would give -5; the widget clamps these to 10 and 0.
    QTest::newRow("beyond the ends is clamped") << QList<double>{0.75, -0.5, 1.5} << QList<int>{2, 10, 0};
    // 0.05 gives 9.5 and 0.95 gives 0.5, which truncate to 9 and 0.
    QTest::newRow("middle of steps") << QList<double>{0.25, 0.05, 0.95} << QList<int>{7, 9, 0};
}

void TestExtLightWidget::dragInDimmerEmitsLevelOnEveryMove()
{
    QFETCH(QList<double>, fractions);
    QFETCH(QList<int>, levels);
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    QSignalSpy bright(w, &ExtLightWidget::BrightnessChanged);
    const QRectF s = w->sliderRect();
    auto point = [&](double fraction) {
        return ControlsFixture::at(w, QPointF(s.center().x(), s.top() + fraction * s.height()));
    };
    // Pressing the centre starts sliding and emits a level of its own; clear() drops it so only
    // the moves are counted.
    f.press(ControlsFixture::at(w, QPointF(s.center().x(), s.center().y())));
    QVERIFY(w->isSliding());
    bright.clear();
    for (double fraction : fractions)
        f.move(point(fraction));
    // The release lands on the last move's point and must add no signal, since the count has to
    // equal the number of moves.
    f.release(point(fractions.last()));
    QCOMPARE(bright.count(), levels.size());
    for (int i = 0; i < levels.size(); ++i)
        QCOMPARE(bright.at(i).at(0).toInt(), levels.at(i));
    // The last dragged level stays after the release.
    QCOMPARE(w->level(), levels.last());
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!w->isSliding());
}

void TestExtLightWidget::pressOutsideSliderInDimmerModeIsAClick()
{
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    QSignalSpy clicked(w, &NBaseWidget::clicked);
    QSignalSpy bright(w, &ExtLightWidget::BrightnessChanged);
    // In dimmer mode only the slider takes the press as a drag; a press on the picture still
    // clicks.
    f.click(ControlsFixture::at(w, w->imageRect().center()));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(bright.count(), 0);
}

void TestExtLightWidget::setLevelIgnoresOutOfRangeAndSliding_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("10") << 10 << 10;
    // Values outside 0..10 leave the level set just before, 4, in place.
    QTest::newRow("11 ignored") << 11 << 4;
    QTest::newRow("15 ignored") << 15 << 4;
    QTest::newRow("-1 ignored") << -1 << 4;
}

void TestExtLightWidget::setLevelIgnoresOutOfRangeAndSliding()
{
    QFETCH(int, level);
    QFETCH(int, shown);
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    QSignalSpy bright(w, &ExtLightWidget::BrightnessChanged);
    // A known level is set first, so an ignored value shows as 4; in no row does setLevel emit
    // BrightnessChanged.
    w->setLevel(4);
    w->setLevel(level);
    QCOMPARE(w->level(), shown);
    QCOMPARE(bright.count(), 0);

    // While the finger is on the slider, the controller's level does not pull the bar away.
    const QRectF s = w->sliderRect();
    // 0.15 of the height from the top gives int(10 * 0.85) = 8.
    f.press(ControlsFixture::at(w, QPointF(s.center().x(), s.top() + 0.15 * s.height())));
    QCOMPARE(w->level(), 8);
    // Ignored while sliding; after the release the same call takes effect.
    w->setLevel(2);
    QCOMPARE(w->level(), 8);
    f.release(ControlsFixture::at(w, QPointF(s.center().x(), s.top() + 0.15 * s.height())));
    w->setLevel(2);
    QCOMPARE(w->level(), 2);
}

void TestExtLightWidget::updateFromRecordShowsStateImage_data()
{
    QTest::addColumn<int>("byte0");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("level");
    // Bit 0 is the lamp's on state; bits 4..7 its level.
    QTest::newRow("off level 0") << 0x00 << QStringLiteral("img/lightoff.png") << 0;
    QTest::newRow("on level 0") << 0x01 << QStringLiteral("img/lighton.png") << 0;
    // 0x61 has bit 0 set and 6 in the upper nibble.
    QTest::newRow("on level 6") << 0x61 << QStringLiteral("img/lighton.png") << 6;
    QTest::newRow("off level 10") << 0xA0 << QStringLiteral("img/lightoff.png") << 10;
    // 0xC1 holds 12 in the upper nibble, outside 0..10, so the level from setLevel(3) stays.
    QTest::newRow("level 12 is not shown") << 0xC1 << QStringLiteral("img/lighton.png") << 3;
}

void TestExtLightWidget::updateFromRecordShowsStateImage()
{
    QFETCH(int, byte0);
    QFETCH(QString, image);
    QFETCH(int, level);
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    // Level 3 is what remains whenever the record's level is not shown.
    w->setLevel(3);
    QByteArray bytes(8, '\0');
    bytes[0] = char(byte0);
    bytes[1] = 4;
    bytes[2] = 5;
    bytes[3] = 6;
    record.setData(bytes);
    // applyData must accept the eight bytes before updateControl reads the record.
    QVERIFY(record.applyData());
    w->updateControl(&record);
    QCOMPARE(w->image(), ControlImages::image(image));
    QCOMPARE(w->level(), level);
}

void TestExtLightWidget::levelZeroFillsNothingAndTenFillsSlider()
{
    ControlsFixture f;
    LightControlV1 record;
    ExtLightWidget *w = dimmer(f, record);
    w->setImage(QImage());
    auto render = [w](int level) {
        w->setLevel(level);
        QImage out(w->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        // Paints in item coordinates into an image the size of the widget, with null style option
        // and widget.
        w->paint(&p, nullptr, nullptr);
        return out;
    };
    const QRectF s = w->sliderRect();
    // A point near the bottom of the slider, left of the percent text: grey track at 0, slider colour at 10.
    const QPoint probe(int(s.left() + 5), int(s.bottom() - 8));
    const QColor empty = render(0).pixelColor(probe);
    const QColor full = render(10).pixelColor(probe);
    // Grey has red close to blue; orange, the slider colour, has far more red than blue.
    QVERIFY2(qAbs(empty.red() - empty.blue()) < 30, qPrintable(empty.name()));
    QVERIFY2(full.red() > full.blue() + 60, qPrintable(full.name()));
    // The top of the slider is filled only at level 10.
    const QPoint top(int(s.left() + 5), int(s.top() + 8));
    QVERIFY(render(10).pixelColor(top).red() > render(10).pixelColor(top).blue() + 60);
    // At level 5 the top of the slider looks the same as at level 0.
    QVERIFY(render(5).pixelColor(top) == render(0).pixelColor(top));
}

void TestExtLightWidget::dimmerWithoutImageCentresSlider()
{
    ControlsFixture f;
    LightControlV1 record;
    record.setDimmer(true);
    // A file not found among the resources leaves the widget with no picture.
    record.setImageOff(QStringLiteral("img/none-such.png"));
    auto *w = new ExtLightWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    QVERIFY(w->image().isNull());
    // With no picture, the height is the 20 caption strip plus 70.
    QCOMPARE(w->height(), 20.0 + 70.0);
    // With no picture to sit beside, the slider centres across the full width.
    QCOMPARE(w->sliderRect().center().x(), w->width() / 2);
}

QTEST_MAIN(TestExtLightWidget)
#include "tst_extlightwidget.moc"
