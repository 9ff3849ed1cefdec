/*
 * Exercises the value-carrying controls (thermostat, byte editor, value button, sliders, colour
 * palette, pin pad and scene chooser), each bound to its V1 record through setControl. Interactive
 * tests put the widget in a ControlsFixture scene and press, move or click at points taken from
 * the widget's own geometry accessors (button, track, handle, wheel and bar rects). They then read
 * the emitted raw value from a QSignalSpy. Other tests decode a hex record with setData followed
 * by applyData and check that updateControl shows the decoded value without emitting anything.
 * Spies are made after setup, so only the action under test is counted.
 */
#include "bytecontrolv1.h"
#include "controlsfixture.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extscenewidget.h"
#include "extsliderwidget.h"
#include "exttoolwidget.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "nflickabletextedit.h"
#include "ngridlayout.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "scenecontrolv1.h"
#include "vslidercontrolv1.h"

#include <QSignalSpy>
#include <cmath>

// Each private slot is one Qt Test function; a function paired with a _data slot runs once per
// data row.
class TestValueControls : public QObject
{
    Q_OBJECT

private slots:
    void thermostatPlusStepEmitsControllerSteps_data();
    void thermostatPlusStepEmitsControllerSteps();
    void thermostatUpdateShowsRecord_data();
    void thermostatUpdateShowsRecord();
    void thermostatCaptionGrowsAndHidesRow();
    void byteControlEditorEmitsRawAndShowsValue();
    void byteButtonWritesConfiguredValueOnEveryClick_data();
    void byteButtonWritesConfiguredValueOnEveryClick();
    void byteButtonImageFollowsControllerValue();
    void horizontalSliderTapSnapsDownToStep_data();
    void horizontalSliderTapSnapsDownToStep();
    void sliderHandleDragEmitsOnlyChanges();
    void verticalSliderHasMaximumAtTop();
    void sliderUpdateSnapsRawValue();
    void paletteWheelPickGivesHueAndSaturation_data();
    void paletteWheelPickGivesHueAndSaturation();
    void paletteBarSetsValueKeepingHue();
    void paletteOutsideWheelIsAClick();
    void pincodeEntry_data();
    void pincodeEntry();
    void pincodeRefusesTenthDigit();
    void sceneChooserEmitsSceneNumberAndRenames();
    void sceneUpdateSelectsEntryByNumber();

private:
    // Taps an item at the point ControlsFixture::centre gives for it; used for whole widgets and
    // for pin-pad keys.
    static void clickItem(ControlsFixture &f, QGraphicsItem *item) { f.click(ControlsFixture::centre(item)); }
};

void TestValueControls::thermostatPlusStepEmitsControllerSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("emitted");
    // 21.2 + 0.2 = 21.4 degrees = 107 steps of 0.2.
    QTest::newRow("21.2 up") << 106 << true << 107;
    QTest::newRow("21.2 down") << 106 << false << 105;
    // The set-point cannot go below 0, so minus at 0 still emits one change, carrying 0.
    QTest::newRow("0 down stays 0") << 0 << false << 0;
    // 250 steps of 0.2 is 50 degrees, the top; plus there still emits once, with 250.
    QTest::newRow("50 up stays 50") << 250 << true << 250;
}

void TestValueControls::thermostatPlusStepEmitsControllerSteps()
{
    QFETCH(int, start);
    QFETCH(bool, plus);
    QFETCH(int, emitted);
    ControlsFixture f;
    HeatControlV1 record;
    auto *w = new ExtHeatWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(20, 20);
    // start is passed as the second argument, so the buttons step from that set-point in 0.2
    // steps.
    w->updateHeat(20.0, start, 0);
    QSignalSpy changes(w, &ExtHeatWidget::ValueChange);
    NComboNumericWidget *editor = w->editor();
    const QRectF button = plus ? editor->rightButtonRect() : editor->leftButtonRect();
    // An empty rect would put the click outside any button and hide the cause of the failure.
    QVERIFY(!button.isEmpty());
    f.click(ControlsFixture::at(editor, button.center()));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), emitted);
}

void TestValueControls::thermostatUpdateShowsRecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<double>("setpoint");
    QTest::addColumn<int>("level");
    // v[0] x 0.2 is the measured temperature, v[1] the set-point in 0.2 steps, v[3] the heating level.
    QTest::newRow("21.4 set") << QByteArray::fromHex("6b6b0032") << QStringLiteral("21.4\u00b0C") << 21.4 << 50;
    // All-zero bytes give 0 degrees with no decimal shown, set-point 0 and level 0.
    QTest::newRow("cold") << QByteArray::fromHex("00000000") << QStringLiteral("0\u00b0C") << 0.0 << 0;
    // 0x7d is 125, and 125 x 0.2 = 25 degrees; 0x96 is 150, giving a 30.0 set-point; the level
    // byte 0xff (255) is shown as 100.
    QTest::newRow("level clamped") << QByteArray::fromHex("7d9600ff") << QStringLiteral("25\u00b0C") << 30.0 << 100;
}

void TestValueControls::thermostatUpdateShowsRecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, temperature);
    QFETCH(double, setpoint);
    QFETCH(int, level);
    HeatControlV1 record;
    record.setData(bytes);
    QVERIFY(record.applyData());
    ExtHeatWidget w;
    w.setControl(&record);
    QSignalSpy changes(&w, &ExtHeatWidget::ValueChange);
    w.updateControl(&record);
    QCOMPARE(w.temperatureText(), temperature);
    QVERIFY(qAbs(w.setpoint() - setpoint) < 1e-9);
    QCOMPARE(w.heatingLevel(), level);
    // Showing the controller's record must not echo back as a user change.
    QCOMPARE(changes.count(), 0);
}

void TestValueControls::thermostatCaptionGrowsAndHidesRow()
{
    HeatControlV1 record;
    record.setTextB(QStringLiteral("Bedroom"));
    ExtHeatWidget w;
    w.setControl(&record);
    // A record with a caption gives a 180 x 100 widget whose row 4 is 20 high.
    QCOMPARE(w.size(), QSizeF(180, 100));
    QCOMPARE(w.grid()->row(4).size, 20.0);
    QCOMPARE(w.caption(), QStringLiteral("Bedroom"));
    w.setCaption(QString());
    // Clearing the caption shrinks row 4 to 1.0 rather than removing it, so the other rows keep
    // their indices.
    QCOMPARE(w.grid()->row(4).size, 1.0);
}

void TestValueControls::byteControlEditorEmitsRawAndShowsValue()
{
    ControlsFixture f;
    ByteControlV1 record;
    record.setMinimum(0);
    record.setMaximum(100);
    record.setMaxval(255);
    record.setStep(10);
    record.setPrecisionView(0);
    auto *w = new ExtByteControl;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(10, 10);
    // Raw 102 out of maxval 255 on a 0 to 100 scale: 102 / 255 x 100 = 40.
    w->setRawValue(102); // 40 %
    QCOMPARE(w->value(), 40.0);
    QSignalSpy changes(w, &ExtByteControl::ValueChange);
    // The right button adds one step of 10, so 40 becomes 50.
    f.click(ControlsFixture::at(w->editor(), w->editor()->rightButtonRect().center()));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 128); // 50 % of 255, half rounded up

    // The controller's value as the record decodes it.
    record.setData(QByteArray::fromHex("ff000000"));
    QVERIFY(record.applyData());
    ExtByteControl fresh;
    fresh.setControl(&record);
    fresh.updateControl(&record);
    // 0xff is 255, the full maxval, which maps to the maximum of 100.
    QCOMPARE(fresh.value(), 100.0);
}

void TestValueControls::byteButtonWritesConfiguredValueOnEveryClick_data()
{
    QTest::addColumn<int>("typeD");
    QTest::addColumn<int>("writeval");
    QTest::addColumn<int>("raw");
    QTest::newRow("byte") << 0 << 7 << 7;
    // With typeD 0 the value is a byte, so 300 is clamped to 255.
    QTest::newRow("byte clamped") << 0 << 300 << 255;
    // With typeD 1 the value is a word, so 1000 passes unchanged.
    QTest::newRow("word") << 1 << 1000 << 1000;
}

void TestValueControls::byteButtonWritesConfiguredValueOnEveryClick()
{
    QFETCH(int, typeD);
    QFETCH(int, writeval);
    QFETCH(int, raw);
    ControlsFixture f;
    ResbtControlV1 record;
    record.setTypeD(typeD);
    record.setWriteval(writeval);
    auto *w = new ExtByteButton;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(30, 30);
    QSignalSpy changes(w, &ExtByteButton::ValueChange);
    QSignalSpy clicks(w, &NBaseWidget::clicked);
    // Two taps must each write the same configured value; the button does not toggle.
    clickItem(f, w);
    clickItem(f, w);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), raw);
    QCOMPARE(changes.at(1).at(0).toInt(), raw);
}

void TestValueControls::byteButtonImageFollowsControllerValue()
{
    ResbtControlV1 record;
    record.setVal(3);
    ExtByteButton w;
    w.setControl(&record);
    // The controller value does not yet equal setVal(3), so the off image shows.
    QCOMPARE(w.image(), ControlImages::image(record.imageOff()));
    record.setValue(3);
    // Once setValue(3) matches setVal(3), the refresh switches to the on image.
    w.updateControl(&record);
    QCOMPARE(w.image(), ControlImages::image(record.imageOn()));
    QVERIFY(w.image() != ControlImages::image(record.imageOff()));
}

void TestValueControls::horizontalSliderTapSnapsDownToStep_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("raw");
    // [0, 10], step 0.5, scale 255: x = handle width / 2 + share x track width.
    QTest::newRow("0.37 gives 3.5") << 0.37 << 3.5 << 89;
    // Tap fraction times 10 is snapped down to a 0.5 step and scaled to 255: 0.37 gives 3.7, then
    // 3.5, then 3.5 / 10 x 255 = 89.25, so 89. 0.51 gives 5.1, then 5, then 127.5, so 128. 0.97
    // gives 9.7, then 9.5, then 242.25, so 242.
    QTest::newRow("0.51 gives 5") << 0.51 << 5.0 << 128;
    QTest::newRow("near the end") << 0.97 << 9.5 << 242;
}

void TestValueControls::horizontalSliderTapSnapsDownToStep()
{
    QFETCH(double, share);
    QFETCH(double, value);
    QFETCH(int, raw);
    ControlsFixture f;
    HSliderControlV1 record;
    record.setMinimum(0);
    record.setMaximum(10);
    record.setMaxval(255);
    record.setStep(0.5);
    record.setWidth(400);
    auto *w = new ExtSliderWidget(ExtSliderWidget::Horizontal);
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(50, 100);
    // Width comes from the record's 400; the height of 80 comes from the widget.
    QCOMPARE(w->size(), QSizeF(400, 80));
    const QRectF track = w->trackRect();
    QVERIFY(track.width() > 0);
    QSignalSpy changes(w, &ExtSliderWidget::valueChanged);
    // Whole pixels: the point is placed on the pixel that holds the exact position.
    const double x = track.left() + share * track.width();
    // Rounds x to the nearest whole pixel: for x = 150.7, 150.5 > 150.7 is false, so 151 is used.
    // For x = 150.3 the test is true, so 150 is used.
    f.click(
        ControlsFixture::at(w, QPointF(std::floor(x) + 0.5 > x ? std::floor(x) : std::ceil(x), track.center().y())));
    QCOMPARE(w->value(), value);
    // One tap gives exactly one change signal.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), raw);
}

void TestValueControls::sliderHandleDragEmitsOnlyChanges()
{
    ControlsFixture f;
    HSliderControlV1 record;
    record.setMinimum(0);
    record.setMaximum(10);
    record.setMaxval(10);
    record.setStep(1);
    record.setWidth(300);
    auto *w = new ExtSliderWidget(ExtSliderWidget::Horizontal);
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(50, 100);
    QSignalSpy changes(w, &ExtSliderWidget::valueChanged);
    QSignalSpy clicks(w, &NBaseWidget::clicked);
    const QRectF track = w->trackRect();
    // Pressing on the handle starts a drag but emits nothing until the value moves.
    f.press(ControlsFixture::at(w, w->handleRect().center()));
    QVERIFY(w->isDragging());
    QCOMPARE(changes.count(), 0);
    const double y = track.center().y();
    // A quarter of the way along a 0 to 10 track is 2.5; one pixel further still snaps down to 2,
    // so 2 is emitted.
    f.move(ControlsFixture::at(w, QPointF(track.left() + 0.25 * track.width() + 1, y)));
    f.move(ControlsFixture::at(w, QPointF(track.left() + 0.25 * track.width() + 3, y))); // same step: silent
    // Three quarters plus a pixel is just over 7.5, which snaps to 7.
    f.move(ControlsFixture::at(w, QPointF(track.left() + 0.75 * track.width() + 1, y)));
    // Release at the last position adds no signal, and a drag is not reported as a click.
    f.release(ControlsFixture::at(w, QPointF(track.left() + 0.75 * track.width() + 1, y)));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), 2);
    QCOMPARE(changes.at(1).at(0).toInt(), 7);
    QVERIFY(!w->isDragging());
    QCOMPARE(clicks.count(), 0);
}

void TestValueControls::verticalSliderHasMaximumAtTop()
{
    ControlsFixture f;
    VSliderControlV1 record;
    record.setMinimum(0);
    record.setMaximum(100);
    record.setMaxval(100);
    record.setStep(10);
    record.setWidth(80);
    record.setHeight(300);
    auto *w = new ExtSliderWidget(ExtSliderWidget::Vertical);
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(100, 20);
    QSignalSpy changes(w, &ExtSliderWidget::valueChanged);
    const QRectF track = w->trackRect();
    // The vertical track runs from the maximum at the top: 5% down is 95, snapped to 90; 78% down
    // is 22, snapped to 20.
    f.click(ControlsFixture::at(w, QPointF(track.center().x(), track.top() + 0.05 * track.height())));
    f.click(ControlsFixture::at(w, QPointF(track.center().x(), track.top() + 0.78 * track.height())));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toInt(), 90); // 95 snapped down
    QCOMPARE(changes.at(1).at(0).toInt(), 20); // 22 snapped down
    // The handle of the maximum sits at the top of the track.
    w->setRawValue(100);
    // At the maximum the handle's top is at 0, the top of the widget.
    QCOMPARE(w->handleRect().top(), 0.0);
}

void TestValueControls::sliderUpdateSnapsRawValue()
{
    HSliderControlV1 record;
    record.setMinimum(0);
    record.setMaximum(10);
    record.setMaxval(255);
    record.setStep(0.5);
    ExtSliderWidget w(ExtSliderWidget::Horizontal);
    w.setControl(&record);
    QSignalSpy changes(&w, &ExtSliderWidget::valueChanged);
    // 0x64 is 100 raw, and 100 / 255 x 10 = 3.92, which snaps down to 3.5.
    record.setData(QByteArray::fromHex("64000000")); // 100 -> 3.92 -> 3.5
    QVERIFY(record.applyData());
    w.updateControl(&record);
    QCOMPARE(w.value(), 3.5);
    // A record refresh moves the slider silently.
    QCOMPARE(changes.count(), 0);
}

void TestValueControls::paletteWheelPickGivesHueAndSaturation_data()
{
    QTest::addColumn<QPointF>("direction");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("hue");
    QTest::addColumn<QColor>("colour");
    // hue = (atan2(dx, dy) + pi) / 2pi: straight up is red, left a quarter turn on.
    QTest::newRow("top edge red") << QPointF(0, -1) << 0.98 << 0.0 << QColor(255, 5, 5);
    QTest::newRow("left chartreuse") << QPointF(-1, 0) << 0.98 << 0.25 << QColor(130, 255, 5);
    QTest::newRow("bottom cyan") << QPointF(0, 1) << 0.98 << 0.5 << QColor(5, 255, 255);
    QTest::newRow("right violet") << QPointF(1, 0) << 0.98 << 0.75 << QColor(130, 5, 255);
    // Hue -1 marks a row whose hue is not checked; the centre has no saturation, so it gives
    // white.
    QTest::newRow("centre white") << QPointF(0, 1) << 0.0 << -1.0 << QColor(255, 255, 255);
}

void TestValueControls::paletteWheelPickGivesHueAndSaturation()
{
    QFETCH(QPointF, direction);
    QFETCH(double, distance);
    QFETCH(double, hue);
    QFETCH(QColor, colour);
    ControlsFixture f;
    PaletteControlV1 record;
    record.setWidth(250);
    record.setHeight(200);
    auto *w = new ExtPaletteWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(100, 100);
    const QRectF wheel = w->wheelRect();
    // A 250 x 200 record gives a 200-wide wheel, a 5-pixel gap and a 30-wide bar: 200 + 5 + 30 =
    // 235 fits in 250.
    QCOMPARE(wheel.width(), 200.0);
    QCOMPARE(w->barRect(), QRectF(wheel.right() + 5, wheel.top(), 30, 200));
    QSignalSpy colours(w, &ExtPaletteWidget::colorChanged);
    // Point = wheel centre + unit direction x distance x radius (half the wheel width).
    const QPointF p = wheel.center() + direction * distance * wheel.width() / 2;
    f.click(ControlsFixture::at(w, p));
    QCOMPARE(colours.count(), 1);
    const QColor got = colours.at(0).at(0).value<QColor>();
    // The centre has no hue of its own (-1: not checked).
    QVERIFY2(hue < 0 || qAbs(w->hue() - hue) < 0.01 || qAbs(w->hue() - hue) > 0.99,
             qPrintable(QString::number(w->hue())));
    // Each channel may differ by up to 8 to allow for rounding in the hue and saturation
    // conversion.
    QVERIFY2(qAbs(got.red() - colour.red()) <= 8 && qAbs(got.green() - colour.green()) <= 8 &&
                 qAbs(got.blue() - colour.blue()) <= 8,
             qPrintable(got.name()));
}

void TestValueControls::paletteBarSetsValueKeepingHue()
{
    ControlsFixture f;
    PaletteControlV1 record;
    record.setWidth(250);
    record.setHeight(200);
    auto *w = new ExtPaletteWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(100, 100);
    // Pure blue: the bar then changes only the brightness while hue and saturation stay.
    w->setColor(QColor(0, 0, 255));
    QSignalSpy colours(w, &ExtPaletteWidget::colorChanged);
    const QRectF bar = w->barRect();
    f.press(ControlsFixture::at(w, QPointF(bar.center().x(), bar.top() + 10)));
    // Three quarters down the bar gives a value of 0.25, so blue = 255 x 0.25 = 63.75, about 64.
    f.move(ControlsFixture::at(w, QPointF(bar.center().x(), bar.top() + 0.75 * bar.height())));
    f.release(ControlsFixture::at(w, QPointF(bar.center().x(), bar.top() + 0.75 * bar.height())));
    // The press and the move each emit; the release adds nothing.
    QCOMPARE(colours.count(), 2);
    const QColor last = colours.last().at(0).value<QColor>();
    QCOMPARE(last.red(), 0);
    QCOMPARE(last.green(), 0);
    QVERIFY2(qAbs(last.blue() - 64) <= 2, qPrintable(last.name()));
    // The record's colour from the controller shows, but not while the finger is down.
    record.setColor(QColor(255, 0, 0));
    // After the release the controller's colour is taken over as is.
    w->updateControl(&record);
    QCOMPARE(w->color().rgb(), QColor(255, 0, 0).rgb());
}

void TestValueControls::paletteOutsideWheelIsAClick()
{
    ControlsFixture f;
    PaletteControlV1 record;
    record.setWidth(250);
    record.setHeight(200);
    auto *w = new ExtPaletteWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(100, 100);
    QSignalSpy colours(w, &ExtPaletteWidget::colorChanged);
    QSignalSpy clicks(w, &NBaseWidget::clicked);
    // 3 pixels in from the wheel rect's corner lies about sqrt(97^2 + 97^2) = 137 from the centre,
    // beyond the 100 radius. The press is therefore a plain click, not a colour pick.
    f.click(ControlsFixture::at(w, w->wheelRect().topLeft() + QPointF(3, 3)));
    QCOMPARE(colours.count(), 0);
    QCOMPARE(clicks.count(), 1);
}

void TestValueControls::pincodeEntry_data()
{
    QTest::addColumn<QString>("keys"); // digits, 'b' backspace, 'e' Enter
    QTest::addColumn<QString>("display");
    QTest::addColumn<QList<int>>("values");
    // A leading 0 is replaced by the next digit instead of being kept, so the display shows 5.
    QTest::newRow("0 then 5 shows 5") << QStringLiteral("05") << QStringLiteral("5") << QList<int>{};
    // Enter emits the number and resets the display to 0.
    QTest::newRow("enter emits and clears") << QStringLiteral("1234e") << QStringLiteral("0") << QList<int>{1234};
    QTest::newRow("backspace") << QStringLiteral("129b") << QStringLiteral("12") << QList<int>{};
    // Removing the last digit shows 0, and a further backspace stays at 0.
    QTest::newRow("backspace to zero") << QStringLiteral("7bb") << QStringLiteral("0") << QList<int>{};
    // Enter with nothing typed still emits 0.
    QTest::newRow("enter on zero") << QStringLiteral("e") << QStringLiteral("0") << QList<int>{0};
    QTest::newRow("two codes") << QStringLiteral("42e9e") << QStringLiteral("0") << QList<int>{42, 9};
}

void TestValueControls::pincodeEntry()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QList<int>, values);
    ControlsFixture f;
    PincodeControlV1 record;
    auto *w = new ExtPincodeWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(10, 10);
    // The pin pad has a fixed 240 x 280 size, whatever the record holds.
    QCOMPARE(w->size(), QSizeF(240, 280));
    QSignalSpy entered(w, &ExtPincodeWidget::ValueChange);
    for (const QChar key : keys) {
        // Maps a key character to a key id: Backspace and Enter are widget constants, and digits
        // use their own value.
        const int which = key == QLatin1Char('b')   ? ExtPincodeWidget::Backspace
                          : key == QLatin1Char('e') ? ExtPincodeWidget::Enter
                                                    : key.digitValue();
        // Checks the key exists before clicking, so a missing key fails here and not inside
        // clickItem.
        QVERIFY(w->key(which));
        clickItem(f, w->key(which));
    }
    QCOMPARE(w->displayText(), display);
    QCOMPARE(entered.count(), values.size());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(entered.at(i).at(0).toInt(), values.at(i));
}

void TestValueControls::pincodeRefusesTenthDigit()
{
    ExtPincodeWidget w;
    // i % 10 gives 1 to 9 and then 0; the tenth digit is refused because the display already holds
    // nine.
    for (int i = 1; i <= 10; ++i)
        w.pressDigit(i % 10);
    QCOMPARE(w.displayText(), QStringLiteral("123456789"));
    QSignalSpy entered(&w, &ExtPincodeWidget::ValueChange);
    w.pressEnter();
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0).at(0).toInt(), 123456789);
}

void TestValueControls::sceneChooserEmitsSceneNumberAndRenames()
{
    ControlsFixture f;
    SceneControlV1 record;
    record.setTextB(QStringLiteral("Mood"));
    // Scene numbers 3, 7 and 12 are not list positions; the signals carry these numbers.
    record.appendSceneItem({3, QStringLiteral("Evening")});
    record.appendSceneItem({7, QStringLiteral("Party")});
    record.appendSceneItem({12, QStringLiteral("Night")});
    record.setWidth(220);
    record.setHeight(70);
    auto *w = new ExtSceneWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(10, 10);
    QCOMPARE(w->caption(), QStringLiteral("Mood"));
    // The first entry is shown before any choice is made.
    QCOMPARE(w->currentName(), QStringLiteral("Evening"));
    QSignalSpy chosen(w, &ExtSceneWidget::valueChanged);
    QSignalSpy edited(w, &ExtSceneWidget::valuesEdited);
    NComboTextWidget *chooser = w->chooser();
    // Each right-button press moves one entry on and emits that entry's scene number: 7, then 12.
    f.click(ControlsFixture::at(chooser, chooser->rightButtonRect().center()));
    f.click(ControlsFixture::at(chooser, chooser->rightButtonRect().center()));
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).at(0).toInt(), 7);
    QCOMPARE(chosen.at(1).at(0).toInt(), 12);
    QCOMPARE(w->currentName(), QStringLiteral("Night"));

    // Typing a new name for the shown entry renames it in the list handed back to the page.
    f.click(ControlsFixture::at(chooser, chooser->editorRect().center()));
    // End puts the cursor after the shown name, so the typed letters extend "Night".
    QTest::keyClick(f.view.viewport(), Qt::Key_End);
    QTest::keyClicks(f.view.viewport(), QStringLiteral("ly"));
    // At least one edit signal is required, because a signal per keystroke is also allowed.
    QVERIFY(edited.count() >= 1);
    QCOMPARE(w->entries().at(2), ExtSceneWidget::Entry(12, QStringLiteral("Nightly")));
    QCOMPARE(w->currentName(), QStringLiteral("Nightly"));
    // Renaming touches only the shown entry.
    QCOMPARE(w->entries().at(0), ExtSceneWidget::Entry(3, QStringLiteral("Evening")));
}

void TestValueControls::sceneUpdateSelectsEntryByNumber()
{
    SceneControlV1 record;
    record.appendSceneItem({3, QStringLiteral("Evening")});
    record.appendSceneItem({7, QStringLiteral("Party")});
    ExtSceneWidget w;
    w.setControl(&record);
    QSignalSpy chosen(&w, &ExtSceneWidget::valueChanged);
    // 0x07 is scene number 7, which is the second entry, index 1.
    record.setData(QByteArray::fromHex("07000000"));
    QVERIFY(record.applyData());
    w.updateControl(&record);
    QCOMPARE(w.currentIndex(), 1);
    // 99 matches no entry, so the selection stays where it was.
    record.setValue(99);
    w.updateControl(&record);
    QCOMPARE(w.currentIndex(), 1);
    // Selecting from the record never emits the user's value signal.
    QCOMPARE(chosen.count(), 0);
}

QTEST_MAIN(TestValueControls)
#include "tst_valuecontrols.moc"
