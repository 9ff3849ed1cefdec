// The widget factory: every control type gets its widget, set up from and refreshed by its record, and each user
// signal of the widget reaches exactly the page slot named for it. Cameras and weather enter their kinds from their
// own libraries.

#include "baseroomv1.h"
#include "camerawidgetkinds.h"
#include "controlsfixture.h"
#include "controltypes.h"
#include "extavwidget.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extmjpegwidget.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extscenewidget.h"
#include "extsensorwidget.h"
#include "extsliderwidget.h"
#include "extstatuswidget.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "exttextwidget.h"
#include "extweatherwidget.h"
#include "lightcontrolv1.h"
#include "statuscontrolv1.h"
#include "weatherwidgetkind.h"
#include "widgetfactory.h"

#include <QtTest>

namespace {

using R = WidgetFactory::Receivers;

// Which class a type's widget is, and which slot its tap reaches.
struct TapCase
{
    // Data-row name, also used as the failure message.
    const char *row;
    // ControlTypes value used to build the record and to look up its kind.
    int type;
    // Expected class name, compared with the metaObject of the created widget.
    const char *widgetClass;
    // Pointer to the Receivers field that must receive the widget's clicked signal; tests write a
    // slot through it.
    R::Slot R::*field;
};

// Text and DynText share ExtTextWidget and TextClicked, and both sliders share ExtSliderWidget and
// ByteControlClicked. One slot can therefore serve several types.
const TapCase TapCases[] = {
    {"switch", ControlTypes::Switch, "ExtSwitchWidget", &R::SwitchClick},
    {"sensor", ControlTypes::Sensor, "ExtSensorWidget", &R::SensorClick},
    {"text", ControlTypes::Text, "ExtTextWidget", &R::TextClicked},
    {"system tile", ControlTypes::System, "ExtSystemWidget", &R::showSystem},
    {"weather", ControlTypes::Weather, "ExtWeatherWidget", &R::WeathrClick},
    {"mjpeg camera", ControlTypes::IpCam, "ExtMjpegWidget", &R::IpcamClick},
    {"stream camera", ControlTypes::AVCam, "ExtAVWidget", &R::AvcamClick},
    {"pin pad", ControlTypes::Pincode, "ExtPincodeWidget", &R::PincodeClick},
    {"status", ControlTypes::Status, "ExtStatusWidget", &R::StatusClick},
    {"bit", ControlTypes::Bool, "ExtBoolControl", &R::BoolButtonClicked},
    {"push button", ControlTypes::Btn, "ExtBoolButton", &R::BtnButtonClicked},
    {"byte", ControlTypes::Byte, "ExtByteControl", &R::ByteControlClicked},
    {"thermostat", ControlTypes::Heat, "ExtHeatWidget", &R::HeatClick},
    {"lamp", ControlTypes::Light, "ExtLightWidget", &R::LightClick},
    {"value button", ControlTypes::Resbt, "ExtByteButton", &R::ByteButtonClicked},
    {"dynamic text", ControlTypes::DynText, "ExtTextWidget", &R::TextClicked},
    {"horizontal slider", ControlTypes::HSlider, "ExtSliderWidget", &R::ByteControlClicked},
    {"vertical slider", ControlTypes::VSlider, "ExtSliderWidget", &R::ByteControlClicked},
    {"palette", ControlTypes::Palette, "ExtPaletteWidget", &R::PaletteClick},
    {"scene chooser", ControlTypes::SceneCnt, "ExtSceneWidget", &R::SceneClick},
};

// A value signal of a type's widget and the slot it reaches.
struct ValueCase
{
    const char *row;
    int type;
    // Receivers field that must receive this value signal.
    R::IntSlot R::*field;
    // Casts to the concrete widget class and emits its value signal directly, without user input.
    void (*emitValue)(NBaseWidget *widget, int value);
};

const ValueCase ValueCases[] = {
    {"lamp brightness", ControlTypes::Light, &R::LightBrightChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtLightWidget *>(w)->BrightnessChanged(v); }},
    {"thermostat set-point", ControlTypes::Heat, &R::HeatTemp,
     [](NBaseWidget *w, int v) { emit static_cast<ExtHeatWidget *>(w)->ValueChange(v); }},
    {"byte value", ControlTypes::Byte, &R::ByteButtonValueChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtByteControl *>(w)->ValueChange(v); }},
    {"value button", ControlTypes::Resbt, &R::ResbtValueChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtByteButton *>(w)->ValueChange(v); }},
    {"horizontal slider", ControlTypes::HSlider, &R::SliderValueChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtSliderWidget *>(w)->valueChanged(v); }},
    {"vertical slider", ControlTypes::VSlider, &R::SliderValueChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtSliderWidget *>(w)->valueChanged(v); }},
    {"pin pad", ControlTypes::Pincode, &R::PincodeValueChange,
     [](NBaseWidget *w, int v) { emit static_cast<ExtPincodeWidget *>(w)->ValueChange(v); }},
    {"scene chooser", ControlTypes::SceneCnt, &R::SceneValueChanged,
     [](NBaseWidget *w, int v) { emit static_cast<ExtSceneWidget *>(w)->valueChanged(v); }},
};

} // namespace

// Stands in for the page: every slot records that it was called and by which widget.
class Recorder : public QObject
{
    Q_OBJECT

public:
    // Name of each slot call, in order.
    QStringList calls;
    // Widget that sent the last call, or null if the slot was called directly.
    QObject *lastSender = nullptr;
    // Argument of the last call, or an empty QVariant for slots without one.
    QVariant lastValue;

public slots:
    // The slots come in pairs: the slot under test records "tap" or "value", and all other routes
    // record "other ...". A misrouted signal therefore shows by name.
    void tapped() { note(QStringLiteral("tap")); }
    void otherTap() { note(QStringLiteral("other tap")); }
    void valued(int value) { note(QStringLiteral("value"), value); }
    void otherValue(int value) { note(QStringLiteral("other value"), value); }
    void texted(QString text) { note(QStringLiteral("text"), text); }
    void coloured(QColor colour) { note(QStringLiteral("colour"), colour); }
    void dragged() { note(QStringLiteral("drag")); }

private:
    // sender() is the emitting widget only while a signal connection is delivering the call.
    void note(const QString &call, const QVariant &value = QVariant())
    {
        calls << call;
        lastSender = sender();
        lastValue = value;
    }
};

// Checks WidgetFactory through one shared factory, room and recorder; widgets made in each test
// are kept in m_made and deleted in cleanup.
class TestWidgetFactory : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, so the camera and weather kinds are added to the shared factory only once.
    void initTestCase();
    // Runs after every test function and data row: it frees that row's widgets and clears the
    // recorder.
    void cleanup();

    void everyTypeGetsItsWidgetAndItsTapSlot_data();
    void everyTypeGetsItsWidgetAndItsTapSlot();
    void valueSignalsReachTheirSlots_data();
    void valueSignalsReachTheirSlots();
    void textColourAndEditsReachTheirSlots();
    void dragsReachThePageForEveryWidget();
    void refreshShowsTheRecordsLiveValue();
    void onlyLiveTypesRefreshAndOnlyStatusFollowsTheLink();
    void typeWithoutKindMakesNothing();
    void laterKindReplacesTheBuiltInOne();

private:
    // Makes a record of the given type in m_room. Records are not removed in cleanup, so they
    // build up across tests.
    BaseControlV1 *record(int type);
    // Receivers with every slot of a kind routed to the "other" slots of the recorder.
    R others();

    // Made in initTestCase rather than at construction.
    QScopedPointer<ControlsFixture> m_fixture;
    WidgetFactory m_factory;
    BaseRoomV1 m_room;
    Recorder m_recorder;
    // Widgets from the factory, owned here until cleanup deletes them.
    QList<NBaseWidget *> m_made;
};

void TestWidgetFactory::initTestCase()
{
    m_fixture.reset(new ControlsFixture);
    // Without these kinds the IpCam and AVCam rows would get no widget.
    addCameraWidgetKinds(m_factory);
    // Loopback only: a weather tile never asks a real service.
    addWeatherWidgetKind(m_factory, [] { return QUrl(QStringLiteral("http://127.0.0.1:9/forecast")); });
}

void TestWidgetFactory::cleanup()
{
    qDeleteAll(m_made);
    m_made.clear();
    m_recorder.calls.clear();
    m_recorder.lastSender = nullptr;
}

BaseControlV1 *TestWidgetFactory::record(int type)
{
    if (type == ControlTypes::Status) {
        auto *status = new StatusControlV1;
        m_room.appendControl(status);
        return status;
    }
    // The uid is "c" followed by the type number; the widget's objectName must match it.
    return m_room.addControl(type, QStringLiteral("c%1").arg(type), QStringLiteral("Control %1").arg(type), 10, 20);
}

R TestWidgetFactory::others()
{
    R to;
    to.page = &m_recorder;
    // Every tap field gets otherTap and every value field gets otherValue, so each test only
    // overrides the one route it checks.
    const auto tap = static_cast<R::Slot>(&Recorder::otherTap);
    const auto value = static_cast<R::IntSlot>(&Recorder::otherValue);
    for (const TapCase &c : TapCases)
        to.*(c.field) = tap;
    for (const ValueCase &c : ValueCases)
        to.*(c.field) = value;
    to.ByteButtonClicked = tap;
    return to;
}

void TestWidgetFactory::everyTypeGetsItsWidgetAndItsTapSlot_data()
{
    QTest::addColumn<int>("row");
    // The data is the row index, so the test reads the whole case back from TapCases.
    for (int i = 0; i < int(sizeof(TapCases) / sizeof(TapCases[0])); ++i)
        QTest::newRow(TapCases[i].row) << i;
}

void TestWidgetFactory::everyTypeGetsItsWidgetAndItsTapSlot()
{
    QFETCH(int, row);
    const TapCase &c = TapCases[row];
    BaseControlV1 *control = record(c.type);
    QVERIFY(control);
    R to = others();
    // Only the field under test leads to tapped; a widget hooked to the wrong field records "other
    // tap".
    to.*(c.field) = static_cast<R::Slot>(&Recorder::tapped);
    NBaseWidget *widget = m_factory.create(control, nullptr, to);
    QVERIFY(widget);
    m_made << widget;
    m_fixture->scene.addItem(widget);
    QCOMPARE(widget->metaObject()->className(), c.widgetClass);
    // The page finds the record of a sending widget by its name.
    QCOMPARE(widget->objectName(), control->uid());
    // The tile flag is set for the System type only.
    QCOMPARE(m_factory.kind(c.type)->tile, c.type == ControlTypes::System);

    emit widget->clicked();
    // A value button also sends its value on a tap; no other tap slot hears it.
    QCOMPARE(m_recorder.calls.count(QStringLiteral("tap")), 1);
    QVERIFY(!m_recorder.calls.contains(QStringLiteral("other tap")));
    QCOMPARE(m_recorder.lastSender, widget);
}

void TestWidgetFactory::valueSignalsReachTheirSlots_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value");
    for (int i = 0; i < int(sizeof(ValueCases) / sizeof(ValueCases[0])); ++i)
        QTest::newRow(ValueCases[i].row) << i << 37 + i;
}

void TestWidgetFactory::valueSignalsReachTheirSlots()
{
    QFETCH(int, row);
    QFETCH(int, value);
    const ValueCase &c = ValueCases[row];
    R to = others();
    to.*(c.field) = static_cast<R::IntSlot>(&Recorder::valued);
    NBaseWidget *widget = m_factory.create(record(c.type), nullptr, to);
    QVERIFY(widget);
    m_made << widget;
    c.emitValue(widget, value);
    // Exactly one call: the value reached its own slot and no tap slot fired.
    QCOMPARE(m_recorder.calls, QStringList{QStringLiteral("value")});
    QCOMPARE(m_recorder.lastValue.toInt(), value);
    QCOMPARE(m_recorder.lastSender, widget);
}

void TestWidgetFactory::textColourAndEditsReachTheirSlots()
{
    R to = others();
    to.TextWriterChanged = static_cast<R::TextSlot>(&Recorder::texted);
    to.PaletteValueChanged = static_cast<R::ColorSlot>(&Recorder::coloured);
    // SceneValueEdited is a plain Slot with no argument, so it is hooked to tapped and recorded as
    // "tap".
    to.SceneValueEdited = static_cast<R::Slot>(&Recorder::tapped);

    auto *text = static_cast<ExtTextWidget *>(m_factory.create(record(ControlTypes::DynText), nullptr, to));
    auto *palette = static_cast<ExtPaletteWidget *>(m_factory.create(record(ControlTypes::Palette), nullptr, to));
    auto *scenes = static_cast<ExtSceneWidget *>(m_factory.create(record(ControlTypes::SceneCnt), nullptr, to));
    m_made << text << palette << scenes;
    emit text->textChanged(QStringLiteral("Gate open"));
    QCOMPARE(m_recorder.lastValue.toString(), QStringLiteral("Gate open"));
    emit palette->colorChanged(QColor(250, 125, 50));
    QCOMPARE(m_recorder.lastValue.value<QColor>(), QColor(250, 125, 50));
    QCOMPARE(m_recorder.lastSender, palette);
    emit scenes->valuesEdited();
    QCOMPARE(m_recorder.calls,
             (QStringList{QStringLiteral("text"), QStringLiteral("colour"), QStringLiteral("tap")}));
    QCOMPARE(m_recorder.lastSender, scenes);
}

void TestWidgetFactory::dragsReachThePageForEveryWidget()
{
    R to;
    to.page = &m_recorder;
    // The chained assignment hooks all three drag fields to dragged.
    to.moveRequest = to.DragWidget = to.EndDragWidget = static_cast<R::Slot>(&Recorder::dragged);
    for (const TapCase &c : TapCases) {
        NBaseWidget *widget = m_factory.create(record(c.type), nullptr, to);
        QVERIFY2(widget, c.row);
        m_made << widget;
        emit widget->moveEmit();
        emit widget->startDrag();
        emit widget->endDrag();
        // No tap slot given: a tap goes nowhere.
        emit widget->clicked();
    }
    // Three drag calls per widget: 20 TapCases rows give 60, and the unrouted taps add none.
    QCOMPARE(m_recorder.calls.size(), 3 * int(sizeof(TapCases) / sizeof(TapCases[0])));
    QVERIFY(!m_recorder.calls.contains(QStringLiteral("tap")));
}

void TestWidgetFactory::refreshShowsTheRecordsLiveValue()
{
    auto *lamp = static_cast<LightControlV1 *>(record(ControlTypes::Light));
    lamp->setDimmer(true);
    lamp->setByteAddress(40);
    // A default Receivers connects no slots, so only refresh is being checked.
    auto *widget = static_cast<ExtLightWidget *>(m_factory.create(lamp, nullptr, R()));
    QVERIFY(widget);
    m_made << widget;
    // Level 7 and then 2, so a refresh that did not overwrite would still show 7.
    for (const int level : {7, 2}) {
        // Byte 0: bit 0 on, high nibble the level.
        QByteArray bytes(8, '\0');
        // Level 7 gives 0x71 and level 2 gives 0x21.
        bytes[0] = char(level << 4 | 0x01);
        lamp->setData(bytes);
        QVERIFY(lamp->applyData());
        m_factory.kind(ControlTypes::Light)->refresh(widget, lamp);
        QCOMPARE(widget->level(), level);
    }
}

void TestWidgetFactory::onlyLiveTypesRefreshAndOnlyStatusFollowsTheLink()
{
    for (const TapCase &c : TapCases) {
        const WidgetFactory::Kind *kind = m_factory.kind(c.type);
        QVERIFY2(kind, c.row);
        // Switches and sensors show what their lamps report.
        const bool shown = BaseControlV1::isLiveType(c.type) || c.type == ControlTypes::Switch ||
                           c.type == ControlTypes::Sensor;
        // A kind has a refresh exactly when its type is live, a switch or a sensor.
        QVERIFY2(bool(kind->refresh) == shown, c.row);
        // Only the Status kind has a linkState handler.
        QVERIFY2(bool(kind->linkState) == (c.type == ControlTypes::Status), c.row);
    }
    auto *status = static_cast<ExtStatusWidget *>(m_factory.create(record(ControlTypes::Status), nullptr, R()));
    m_made << status;
    // A lost connection starts the tile's away count; a connection stops it.
    m_factory.kind(ControlTypes::Status)->linkState(status, 0);
    QVERIFY(status->isTimerRunning());
    m_factory.kind(ControlTypes::Status)->linkState(status, ExtStatusWidget::ConnectedStatus);
    QVERIFY(!status->isTimerRunning());
}

void TestWidgetFactory::typeWithoutKindMakesNothing()
{
    // A plain dynamic record has no kind registered, so the factory must decline it.
    auto *plain = new DynamicControlV1(QStringLiteral("raw"), QStringLiteral("Raw"), 0, 0);
    m_room.appendControl(plain);
    R to;
    to.page = &m_recorder;
    QVERIFY(!m_factory.kind(ControlTypes::Dynamic));
    QVERIFY(!m_factory.create(plain, nullptr, to));
    // A null record also gives a null widget instead of a crash.
    QVERIFY(!m_factory.create(nullptr, nullptr, to));
    // A factory of its own has no camera or weather kinds: those come from their libraries.
    WidgetFactory controlsOnly;
    QVERIFY(!controlsOnly.kind(ControlTypes::IpCam));
    QVERIFY(!controlsOnly.kind(ControlTypes::Weather));
    // The built-in control kinds, such as Light, exist without any library adding them.
    QVERIFY(controlsOnly.kind(ControlTypes::Light));
}

void TestWidgetFactory::laterKindReplacesTheBuiltInOne()
{
    WidgetFactory factory;
    WidgetFactory::Kind label;
    // The replacement kind builds an ExtSystemWidget named after the record's uid plus "-label",
    // so the test can tell it from the built-in text widget.
    label.create = [](BaseControlV1 *record, QGraphicsItem *parent) -> NBaseWidget * {
        auto *widget = new ExtSystemWidget(parent);
        widget->setObjectName(record->uid() + QStringLiteral("-label"));
        return widget;
    };
    // Adding a kind for a type that already has one replaces it.
    factory.add(ControlTypes::Text, label);
    BaseControlV1 *text = record(ControlTypes::Text);
    NBaseWidget *widget = factory.create(text, nullptr, R());
    QVERIFY(widget);
    m_made << widget;
    QCOMPARE(widget->metaObject()->className(), "ExtSystemWidget");
    QCOMPARE(widget->objectName(), text->uid() + QStringLiteral("-label"));
    // The replacement Kind sets no refresh, and the built-in one does not carry over.
    QVERIFY(!factory.kind(ControlTypes::Text)->refresh);
}

QTEST_MAIN(TestWidgetFactory)
#include "tst_widgetfactory.moc"
