// The room page end to end: the main window opens a project against the controller simulator on 127.0.0.1, the
// test touches the page through mouse events on the view and reads the controller's memory back.

#include "bytecontrolv1.h"
#include "controlerdata.h"
#include "controlimages.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extscenewidget.h"
#include "extsceneswidget.h"
#include "extsensorwidget.h"
#include "extsliderwidget.h"
#include "extstatuswidget.h"
#include "extswitchwidget.h"
#include "exttextwidget.h"
#include "exttoolwidget.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "linkrelay.h"
#include "threadcall.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "mainwindow.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "niconwidget.h"
#include "nflickabletextedit.h"
#include "ncoreapp.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "panelwindow.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomconstantsv1.h"
#include "roomformv1.h"
#include "roomsv1.h"
#include "scenecontrolv1.h"
#include "savescenedialog.h"
#include "sensorcontrolv1.h"
#include "simprocess.h"
#include "switchcontrolv1.h"
#include "switchtypedialog.h"
#include "topnavigitionbar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// Home page of the project: one system tile, which tilesLeadToTheirPages expects to open the page
// captioned "Lighting".
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Lighting" systType="light" posX="5" posY="10"/>
</subsystems>
)";

// The light page has four house scenes, one floor and the "Living room" page; tests find its
// controls by name. The order of controls matters: controlAt indices 0 to 3 are ceiling, tv, wall
// and motion, and lamp(0) and lamp(1) depend on it. Each byte address here is twice its register
// below (600 → 300, 700 → 350, 784 → 392). The palette's lmpNumber 3 makes it drive lamps 3 to 6.
const char *LightPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting" showScenes="true">
 <glscene textB="Bright house"/>
 <glscene textB="Evening"/>
 <glscene textB="Night"/>
 <glscene textB="Away"/>
 <floor name="ground" textB="Ground floor" posX="5" posY="10">
  <room name="living" textB="Living room" showScenes="true" posX="5" posY="10">
   <scene textB="Bright"/>
   <scene textB="Cosy"/>
   <scene textB="Night"/>
   <scene textB="Off"/>
   <lamp name="ceiling" textB="Ceiling" posX="5" posY="5" dimmer="true" isSlider="true" imageOn="img/lighton.png" imageOff="img/lightoff.png" sliderColor="#F2B134" lmpNumber="1"/>
   <lamp name="tv" textB="TV strip" posX="25" posY="5" dimmer="false" imageOn="img/lighton.png" imageOff="img/lightoff.png" lmpNumber="2"/>
   <switch name="wall" textB="Wall switch" posX="5" posY="55" imageOn="img/switch.png" imageScene="img/switchscn.png" swcNumber="1"/>
   <sensor name="motion" textB="Motion" posX="25" posY="55" imageOn="img/piron.png" imageOff="img/piroff.png" imageDis="img/pirdis.png" snrNumber="1"/>
   <heat name="thermostat" textB="Living" posX="45" posY="5" width="220" height="150" swcNumber="1"/>
   <hslider name="blinds" textB="Blinds" typeD="BYTE" posX="5" posY="80" maximum="100" minimum="0" maxval="255" byteAddress="600" width="300" height="60" step="1" sliderImage="img/hslider.png" backgroundImage="img/hsliderbg.png"/>
   <palette name="colour" posX="45" posY="50" width="160" height="120" brightnessWidth="30" lmpNumber="3"/>
   <pincode name="door" posX="18" posY="20" width="180" height="220" byteAddress="700"/>
   <dyntextcnt name="note" textB="Note" posX="36" posY="88" width="220" height="40" byteAddress="720" maximum="8" isEditable="true" fontColor="#FFFFFF"/>
   <boolcnt name="fan" textB="Fan" posX="60" posY="35" imageOn="img/lighton.png" imageOff="img/lightoff.png" byteAddress="740" bitNumber="3"/>
   <btncnt name="bell" textB="Bell" posX="72" posY="50" width="60" height="40" image="img/switch.png" byteAddress="742" bitNumber="5"/>
   <scenecnt name="mood" textB="Mood" posX="45" posY="75" width="220" height="70" byteAddress="760" isEditable="true">
    <scene val="10" text="Morning"/>
    <scene val="20" text="Evening"/>
    <scene val="30" text="Away"/>
   </scenecnt>
   <bytecnt name="level" textB="Level" posX="70" posY="62" width="140" height="70" byteAddress="780" minimum="0" maximum="100" maxval="255" step="1"/>
   <resbt name="boost" textB="Boost" posX="36" posY="65" imageOn="img/lighton.png" imageOff="img/lightoff.png" byteAddress="782" val="5" writeval="7"/>
   <statuscnt name="online" textB="Online" posX="80" posY="80" imageOn="img/piron.png" imageOff="img/piroff.png"/>
  </room>
 </floor>
</subsystems>
)";

// The heat page has its own four scene captions and a floor with showScenes, so
// houseButtonsFollowTheKindOfPage can tell a heat floor's bar from a light floor's.
const char *HeatPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="heating" textB="Heating" showScenes="true">
 <glscene textB="Warm"/>
 <glscene textB="Eco"/>
 <glscene textB="Frost"/>
 <glscene textB="Holiday"/>
 <floor name="hground" textB="Heated ground floor" showScenes="true" posX="5" posY="10">
  <room name="hliving" textB="Heated living room" posX="5" posY="10">
   <heat name="circuit" textB="Living" posX="5" posY="5" width="220" height="150" swcNumber="1"/>
  </room>
 </floor>
</subsystems>
)";

// Combines the loopback settings ProjectBuilder gives for the port with the fixed keys below.
ProjectBuilder::Settings settings(quint16 port)
{
    // lightstart 410 and heatstart 182 fix where lampRegister and HeatRegister look. Changing
    // either here moves every lamp or heating register the tests read. show_settings false is why
    // draggingMovesAControlInAdministrationMode first finds administration mode off.
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("150")},
        {QStringLiteral("offset"), QStringLiteral("0")},
        {QStringLiteral("lightstart"), QStringLiteral("410")},
        {QStringLiteral("heatstart"), QStringLiteral("182")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("false")},
        {QStringLiteral("writealarm"), QStringLiteral("false")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("width"), QStringLiteral("1024")},
        {QStringLiteral("height"), QStringLiteral("768")},
        {QStringLiteral("drawtype"), QStringLiteral("auto")},
        {QStringLiteral("show_settings"), QStringLiteral("false")},
    };
    // initTestCase calls this with port 0, because the simulator's real port exists only after it
    // has started.
    return ProjectBuilder::loopback(port) + own;
}

// Register addresses of the simulator's memory (base register 0). The lamp and heating areas start where the
// project's lightstart and heatstart put them, not at the built-in 310 and 150.
int lampRegister(int lamp, int word)
{
    // Each lamp takes four registers (eight bytes), and lamps are counted from 1. word picks the
    // register inside the record, so word 0 holds bytes 0 and 1 and word 3 holds bytes 6 and 7.
    // Example: lampRegister(2, 0) = 410 + 4 + 0 = 414, and lampRegister(1, 3) = 413.
    return 410 + 4 * (lamp - 1) + word;
}
// Heating circuit 1 keeps the set-point in the high byte and the temperature in the low byte, both
// in fifths of a degree: 105 is 21.0 °C and 104 is 20.8 °C. The high byte of the next register is
// the circuit's heating level.
constexpr int HeatRegister = 182;
// Writing 0 here withdraws the panel's key in refusedCommandsLeaveTheControllersState; the
// simulator's "lock" command makes the controller ask again.
constexpr int AccessKeyRegister = 19;
// Registers of the controls at byte addresses 700 (PIN pad), 720 (text), 740 and 742 (bits), 760 (scene).
constexpr int PinRegister = 350;
// The note's eight bytes, 720 to 727, span registers 360 to 363, two characters per register with
// the first in the low byte.
constexpr int TextRegister = 360;
// Byte 740 is the fan's byte; its bitNumber 3 is mask 0x08 of the low byte.
constexpr int BitRegister = 370;
// Byte 742 is the bell's byte; its bitNumber 5 is mask 0x20.
constexpr int PushRegister = 371;
// Byte 760: the low byte carries the chosen scene value (10, 20 or 30 in the page).
constexpr int SceneRegister = 380;
// Byte 780 is the level control: a raw value of 0..255 shown on a 0..100 range.
constexpr int ByteRegister = 390;
// Byte 782 is the boost button: it shows "on" while the byte holds its val 5, and a touch writes
// its writeval 7.
constexpr int ValueButtonRegister = 391;
// The command area of house and room light commands (scene saves among them).
constexpr int LightCommandRegister = 8;

} // namespace

// QtTest runs the private slots in declaration order against one window, one simulator and one
// page, so each test inherits whatever controller state the earlier ones left and first sets the
// registers it depends on. The status-icon test stops the simulator and is therefore declared
// last, even though its body sits earlier in the file.
class TestRoomForm : public QObject
{
    Q_OBJECT

private slots:
    // Builds the project, starts the simulator and opens the window once for every test.
    void initTestCase();
    void cleanupTestCase();

    // Each row gives register contents and the lamp state, level, sensor state and set-point the
    // page should show for them.
    void liveControlsFollowTheController_data();
    void liveControlsFollowTheController();
    void touchOnLampSwitchesItAtTheController();
    void draggingTheDimmerSetsTheBrightness();
    void dimmerDragSendsOnlyChangedLevelsOneWriteAtATime();
    // Freezes the simulator with POSIX signals, not by stopping it, so its connection stays open.
    void frozenControllerMarksThePageStaleAndSendsNothing();
    void thermostatStepsReachTheControllerInTenthsOfFive();
    void busyMarkLastsUntilTheWriteIsReported();
    void dependencyModeLinksAndUnlinksASwitch();
    void switchTypeDialogMakesASceneSwitch();
    void saveSceneDialogStoresAMinisceneThatTheBarRuns();
    void sliderTapWritesTheScaledValue();
    void paletteColourOnALampBoundPaletteSendsLevels();
    void houseButtonsFollowTheKindOfPage();
    void draggingMovesAControlInAdministrationMode();
    void refusedCommandsLeaveTheControllersState();
    void hidingThePageStopsItsUpdates();
    void pinPadEntryReachesTheController();
    void dynamicTextFollowsAndWritesTheController();
    void sceneChooserSendsTheChosenSceneAndRenamesLocally();
    void bitControlsToggleAndSetTheirBit();
    void saveWithoutAMinisceneSendsNothing();
    void switchAndSensorTouchesDriveTheirLamps();
    void byteControlAndValueButtonWriteTheirValues();
    void allOnAndOffActOnTheRoomOrTheHouse();
    void tilesLeadToTheirPages();
    void leavingTheScenesPageStopsTheScenesPolls();
    void acknowledgementForAControlTakenOffThePageIsIgnored();
    // Stops the simulator: keep it last.
    void statusIconTurnsAfterTenSecondsWithoutController();

private:
    // Current value of one simulator register.
    int reg(int address);
    // How often the simulator saw a register written. Tests compare two readings, never an
    // absolute count.
    int writes(int address);
    void expectUnder(const QGraphicsItem *item);
    bool setReg(int address, int value);
    // Press and release at one scene point with no move between them.
    void click(const QPointF &scenePos);
    void press(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    // Presses the lamp's slider at its centre and drags above its top, which the tests expect to
    // give level 10.
    void slideToTop(ExtLightWidget *lamp);
    static QPointF centre(const QGraphicsItem *item) { return item->mapToScene(item->boundingRect().center()); }
    // Finds the page widget of the control called name, cast to W, or null.
    template <class W> W *widget(const char *name) const;
    LightControlV1 *lamp(int index) const;
    // Finds the "Living room" page, makes it current and stores it in m_page and m_pageIndex.
    bool showRoomPage();
    // First page with the caption. index is written only on a match, and the current page is left
    // as it is.
    RoomFormV1 *pageCalled(const QString &caption, int *index = nullptr) const;

    // Temporary documents location. The project lives in its "hearthly" folder and goes away with
    // the test object.
    QTemporaryDir m_documents;
    QString m_dataDir;
    // Controller simulator: reg, writes and command all go through it.
    SimProcess m_sim;
    QScopedPointer<MainWindow> m_window;
    // The "Living room" page, set once by showRoomPage and shared by the tests.
    RoomFormV1 *m_page = nullptr;
    // Stack index of m_page. Tests that visit other pages switch back to it so the next test finds
    // the room live.
    int m_pageIndex = -1;
};

void TestRoomForm::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    // The project folder sits inside the temporary documents location, and ProjectStorage is
    // pointed there before anything opens it.
    m_dataDir = m_documents.path() + QStringLiteral("/hearthly");
    ProjectStorage::setDocumentsLocation(m_documents.path());
    ProjectBuilder project(m_dataDir + QStringLiteral("/room.hrp"));
    // The three page files get the names later tests read again;
    // draggingMovesAControlInAdministrationMode reloads light_config.xml from disk.
    project.config(settings(0))
        .file(QStringLiteral("main_config.xml"), HomePage)
        .file(QStringLiteral("light_config.xml"), LightPage)
        .file(QStringLiteral("heat_config.xml"), HeatPage);
    QVERIFY(project.isValid());
    // The simulator is started on the project folder. A failure stops the run with the simulator's
    // own error text.
    QVERIFY2(m_sim.start(project.folder(), QStringList(), 240), qPrintable(m_sim.errorText()));
    // The real port replaces 0 in the project's ipport before the window reads the project.
    QVERIFY(project.setting(QStringLiteral("ipport"), QString::number(m_sim.port())).isValid());

    // An empty string means the window opened. Anything else is reported as the failure message.
    const QString failure = PanelWindow::open(m_window);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Every later test relies on m_page being set and live, so a failure here ends the run early.
    QVERIFY(showRoomPage());
}

void TestRoomForm::cleanupTestCase()
{
    // The window is destroyed before the simulator is stopped.
    m_window.reset();
    m_sim.stop();
}

bool TestRoomForm::showRoomPage()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    for (int i = 0; i < stack->count(); ++i) {
        // qobject_cast skips stack pages that are not RoomFormV1.
        auto *page = qobject_cast<RoomFormV1 *>(stack->widget(i));
        // There is no break: if two pages had this caption, the last one would be used.
        if (page && page->caption() == QLatin1String("Living room")) {
            m_page = page;
            m_pageIndex = i;
        }
    }
    if (!m_page)
        return false;
    stack->setCurrentIndex(m_pageIndex);
    // The page has to be live right after it becomes current; initTestCase verifies this.
    return m_page->isLive();
}

int TestRoomForm::reg(int address)
{
    return m_sim.reg(address);
}

int TestRoomForm::writes(int address)
{
    // Counted by the simulator. Tests subtract a reading taken earlier.
    return m_sim.writes(address);
}

// The touch at the item's centre lands on it (or on one of its children), not on a neighbour.
void TestRoomForm::expectUnder(const QGraphicsItem *item)
{
    const QPointF at = centre(item);
    // itemAt with an identity transform returns the topmost item at the point. A sibling drawn
    // over the control would be hit instead, and that is what this check catches.
    QGraphicsItem *const hit = m_window->scene()->itemAt(at, QTransform());
    QGraphicsItem *top = hit;
    // Climbs from the hit item through its parents. Reaching item means the touch lands on it or a
    // child of it; reaching null means it lands somewhere else.
    while (top && top != item)
        top = top->parentItem();
    // Used only for the failure message: the class of what was hit, or "nothing".
    const QGraphicsObject *object = hit ? hit->toGraphicsObject() : nullptr;
    QVERIFY2(top == item, qPrintable(QStringLiteral("%1 lies over (%2, %3)")
                                         .arg(QLatin1String(object ? object->metaObject()->className() : "nothing"))
                                         .arg(at.x())
                                         .arg(at.y())));
}

bool TestRoomForm::setReg(int address, int value)
{
    // Sends "set <address> <value>" to the simulator and is true only on the exact answer "ok".
    // Example: setReg(414, 0x80) sends "set 414 128".
    return m_sim.command(QStringLiteral("set %1 %2").arg(address).arg(value)) == QLatin1String("ok");
}

void TestRoomForm::send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // All mouse input of the tests goes through PanelWindow::send in scene coordinates, with no
    // QTest mouse helpers.
    PanelWindow::send(m_window.data(), type, scenePos, button, buttons);
}

void TestRoomForm::press(const QPointF &p)
{
    send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}

void TestRoomForm::move(const QPointF &p)
{
    // A move has no button of its own but reports the left button as held, the usual Qt form of a
    // drag move.
    send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}

void TestRoomForm::release(const QPointF &p)
{
    // The release names the left button and reports no button held any more.
    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void TestRoomForm::click(const QPointF &p)
{
    press(p);
    release(p);
}

void TestRoomForm::slideToTop(ExtLightWidget *lamp)
{
    // The slider rectangle is in the lamp's coordinates, hence the mapToScene calls.
    const QRectF slider = lamp->sliderRect();
    press(lamp->mapToScene(slider.center()));
    // Ten pixels above the slider's top, past its end.
    const QPointF top = lamp->mapToScene(QPointF(slider.center().x(), slider.top() - 10));
    move(top);
    release(top);
}

template <class W> W *TestRoomForm::widget(const char *name) const
{
    // Keeps the last control with that name. With no match, nullptr is passed to widgetOf.
    BaseControlV1 *record = nullptr;
    for (BaseControlV1 *control : m_page->room()->controls()) {
        if (control->name() == QLatin1String(name))
            record = control;
    }
    // qobject_cast gives null when the widget is not a W; callers QVERIFY the pointer.
    return qobject_cast<W *>(m_page->widgetOf(record));
}

LightControlV1 *TestRoomForm::lamp(int index) const
{
    // index is the position in the room's control list, not lmpNumber: lamp(0) is ceiling (lamp 1)
    // and lamp(1) is tv (lamp 2). dynamic_cast gives null for a control that is not a
    // LightControlV1.
    return dynamic_cast<LightControlV1 *>(m_page->room()->controlAt(index));
}

void TestRoomForm::liveControlsFollowTheController_data()
{
    QTest::addColumn<int>("ceiling");    // lamp 1, bytes 0 and 1
    QTest::addColumn<int>("sensorLink"); // lamp 1, bytes 4 and 5
    QTest::addColumn<int>("heat");       // circuit 1, bytes 0 and 1
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("sensorState");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("setpoint");
    // Byte 0 of a lamp: bit 0 on, bit 1 the linked sensor sees nobody, high nibble the level.
    QTest::newRow("on at 50 %, motion") << 0x51 << 0x0001 << (105 << 8 | 110) << true << 5 << 1 << 22.0 << 21.0;
    // 0x32 has bit 0 clear (off), bit 1 set (state 0) and level 3. 110 << 8 gives a set-point of
    // 110 / 5 = 22.0 °C.
    QTest::newRow("off at 30 %, quiet") << 0x32 << 0x0001 << (110 << 8 | 95) << false << 3 << 0 << 19.0 << 22.0;
}

void TestRoomForm::liveControlsFollowTheController()
{
    QFETCH(int, ceiling);
    QFETCH(int, sensorLink);
    QFETCH(int, heat);
    QFETCH(bool, on);
    QFETCH(int, level);
    QFETCH(int, sensorState);
    QFETCH(double, temperature);
    QFETCH(double, setpoint);
    // sensorLink 0x0001 in word 2 puts sensor 1 into byte 4 of lamp 1, linking the motion sensor
    // to the ceiling lamp.
    QVERIFY(setReg(lampRegister(1, 0), ceiling));
    QVERIFY(setReg(lampRegister(1, 2), sensorLink));
    QVERIFY(setReg(HeatRegister, heat));

    auto *light = widget<ExtLightWidget>("ceiling");
    auto *sensor = widget<ExtSensorWidget>("motion");
    auto *thermostat = widget<ExtHeatWidget>("thermostat");
    QVERIFY(light && sensor && thermostat);
    const QImage expected =
        ControlImages::image(on ? QStringLiteral("img/lighton.png") : QStringLiteral("img/lightoff.png"));
    QVERIFY(!expected.isNull());
    // Image and level are checked in one condition, so both have to come from the same state of
    // the page.
    QTRY_VERIFY_WITH_TIMEOUT(light->image() == expected && light->level() == level, 5000);
    // controlAt(3) is the motion sensor, the fourth control of the room.
    auto *motion = static_cast<SensorControlV1 *>(m_page->room()->controlAt(3));
    QTRY_COMPARE_WITH_TIMEOUT(motion->state(), sensorState, 5000);
    // The widget has to show the image its record picks for its current state.
    QTRY_COMPARE_WITH_TIMEOUT(sensor->image(), ControlImages::image(motion->currentImage()), 5000);
    // The simulator drifts the temperature towards the set-point each second: read both in one poll.
    QTRY_COMPARE_WITH_TIMEOUT(thermostat->setpoint(), setpoint, 5000);
    // Only the unit suffix of the temperature text is checked.
    QVERIFY(thermostat->temperatureText().endsWith(QStringLiteral("°C")));
    Q_UNUSED(temperature)
}

void TestRoomForm::touchOnLampSwitchesItAtTheController()
{
    // 0x80 has bit 0 clear, so the lamp is off; the level nibble is 8.
    QVERIFY(setReg(lampRegister(2, 0), 0x80)); // off
    auto *tv = widget<ExtLightWidget>("tv");
    QVERIFY(tv);
    // offFlag 1 means the record has seen the lamp off. Waiting for it makes sure the click
    // toggles from a known state.
    QTRY_VERIFY_WITH_TIMEOUT(lamp(1)->offFlag() == 1, 5000);
    QCOMPARE(tv->image(), ControlImages::image(QStringLiteral("img/lightoff.png")));

    click(centre(tv));
    // Only bit 0 is compared. The touch switches the lamp on at the controller, and the widget
    // follows on a later poll.
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(2, 0)) & 0x01, 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(tv->image(), ControlImages::image(QStringLiteral("img/lighton.png")), 5000);
    // The record follows the same poll as the image.
    QCOMPARE(lamp(1)->offFlag(), 0);

    // Shown as on, the same touch switches it off.
    click(centre(tv));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(2, 0)) & 0x01, 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(tv->image(), ControlImages::image(QStringLiteral("img/lightoff.png")), 5000);
}

void TestRoomForm::draggingTheDimmerSetsTheBrightness()
{
    // 0x21 means on, level nibble 2.
    QVERIFY(setReg(lampRegister(1, 0), 0x21)); // on at 20 %
    auto *ceiling = widget<ExtLightWidget>("ceiling");
    QVERIFY(ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(ceiling->level(), 2, 5000);
    const QRectF slider = ceiling->sliderRect();
    // Tall enough that the press point, 2 px above the bottom, and the centre are different
    // points.
    QVERIFY(slider.height() > 20);
    // Pressed low in the slider and drawn up past its top.
    const QPointF bottom = ceiling->mapToScene(QPointF(slider.center().x(), slider.bottom() - 2));
    const QPointF top = ceiling->mapToScene(QPointF(slider.center().x(), slider.top() - 10));
    press(bottom);
    move(ceiling->mapToScene(slider.center()));
    move(top);
    release(top);
    // The widget shows level 10 right at the release, before the controller confirms it.
    QCOMPARE(ceiling->level(), 10);
    // Bits 4 to 7 of byte 0 have to reach 10 at the controller. The record catches up on a later
    // poll, and the widget still shows 10 then.
    QTRY_COMPARE_WITH_TIMEOUT((reg(lampRegister(1, 0)) >> 4) & 0x0f, 10, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(0)->level(), 10, 5000);
    QCOMPARE(ceiling->level(), 10);
}

void TestRoomForm::dimmerDragSendsOnlyChangedLevelsOneWriteAtATime()
{
    QVERIFY(setReg(lampRegister(1, 0), 0x21)); // on at 20 %
    auto *ceiling = widget<ExtLightWidget>("ceiling");
    QVERIFY(ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(0)->level(), 2, 5000);
    // A stale page sends nothing (see frozenControllerMarksThePageStaleAndSendsNothing), so the
    // drag waits for a fresh page.
    QTRY_VERIFY(!m_page->isStale());
    // Baseline for counting the writes this drag causes.
    const int before = writes(lampRegister(1, 0));
    const QRectF slider = ceiling->sliderRect();
    const QPointF bottom = ceiling->mapToScene(QPointF(slider.center().x(), slider.bottom() - 2));
    const QPointF top = ceiling->mapToScene(QPointF(slider.center().x(), slider.top() - 10));
    // A slow drag of 80 moves, most of them within one level.
    press(bottom);
    for (int i = 1; i <= 80; ++i)
        move(bottom + (top - bottom) * (i / 80.0));
    release(top);
    QCOMPARE(ceiling->level(), 10);
    QTRY_COMPARE_WITH_TIMEOUT((reg(lampRegister(1, 0)) >> 4) & 0x0f, 10, 5000);
    // Full opacity again means the last write of the drag has been reported.
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyCompare(ceiling->opacity(), 1.0), 5000);
    // Levels 3 to 10 are eight changes; with one write on its way at a time, fewer still go out.
    const int sent = writes(lampRegister(1, 0)) - before;
    // Between 1 and 8 writes: each level from 3 to 10 may send at most once, and writes held back
    // while one is under way lower the count.
    QVERIFY2(sent >= 1 && sent <= 8, qPrintable(QString::number(sent)));
    QTRY_COMPARE_WITH_TIMEOUT(lamp(0)->level(), 10, 5000);
}

void TestRoomForm::frozenControllerMarksThePageStaleAndSendsNothing()
{
    QVERIFY(setReg(lampRegister(2, 0), 0x80)); // off
    auto *tv = widget<ExtLightWidget>("tv");
    QVERIFY(tv);
    QTRY_VERIFY_WITH_TIMEOUT(lamp(1)->offFlag() == 1 && !m_page->isStale(), 5000);
    // The no-answer caption comes from the app's locale table, so the comparison holds whatever
    // the language.
    const QString noAnswer = NCoreApp::instance()->locale().text(61011);
    NIconWidget *status = m_window->contentPage()->navigationBar()->connectionButton();
    // Before the freeze, the connection button must not already show it.
    QTRY_VERIFY(status->text() != noAnswer);
    QCOMPARE(tv->opacity(), 1.0);
    const int writesBefore = writes(lampRegister(2, 0));

    // A hung controller keeps its connection open and answers nothing.
    QElapsedTimer clock;
    clock.start();
    // SIGSTOP suspends the simulator process without closing its socket, so the link sees silence
    // rather than a dropped connection.
    QCOMPARE(::kill(pid_t(m_sim.processId()), SIGSTOP), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isStale(), 15000);
    // Time from the freeze until the page went stale, logged at the end.
    const qint64 toNoAnswer = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), noAnswer, 5000);
    QVERIFY(!m_window->isAnswering());
    // Stale controls are drawn below 0.9 opacity, the thermostat as well as the lamps.
    QVERIFY(tv->opacity() < 0.9);
    QVERIFY(widget<ExtHeatWidget>("thermostat")->opacity() < 0.9);
    // A touch on the stale page sends nothing, now or later.
    click(centre(tv));
    // Half a second for a write to leave, had the touch sent one.
    QTest::qWait(500);

    clock.restart();
    // SIGCONT resumes the simulator; the page gets up to 25 s to become live again.
    QCOMPARE(::kill(pid_t(m_sim.processId()), SIGCONT), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isStale(), 25000);
    const qint64 backToLive = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(status->text() != noAnswer, 5000);
    QTRY_COMPARE(tv->opacity(), 1.0);
    // The write count for lamp 2 did not change during the freeze or after it, and the lamp is
    // still off on both sides.
    QCOMPARE(writes(lampRegister(2, 0)), writesBefore);
    QCOMPARE(reg(lampRegister(2, 0)) & 0x01, 0);
    QCOMPARE(lamp(1)->offFlag(), 1);
    qInfo("no-answer state %lld ms after the controller froze; live again %lld ms after it went on", toNoAnswer,
          backToLive);
}

void TestRoomForm::thermostatStepsReachTheControllerInTenthsOfFive()
{
    // 105 << 8 | 100 is a set-point of 21.0 °C and a temperature of 100 / 5 = 20.0 °C.
    QVERIFY(setReg(HeatRegister, 105 << 8 | 100)); // set-point 21.0 °C
    auto *thermostat = widget<ExtHeatWidget>("thermostat");
    QVERIFY(thermostat);
    QTRY_COMPARE_WITH_TIMEOUT(thermostat->setpoint(), 21.0, 5000);
    NComboNumericWidget *editor = thermostat->editor();
    // The right button of the numeric editor raises the set-point by one byte step, 0.2 °C.
    const QPointF plus = editor->mapToScene(editor->rightButtonRect().center());
    click(plus);
    // 105 → 106, which is 21.2 °C. Only the high byte is compared because the simulator moves the
    // temperature byte on its own.
    QTRY_COMPARE_WITH_TIMEOUT(reg(HeatRegister) >> 8, 106, 5000);
    click(plus);
    QTRY_COMPARE_WITH_TIMEOUT(reg(HeatRegister) >> 8, 107, 5000);
    const QPointF minus = editor->mapToScene(editor->leftButtonRect().center());
    click(minus);
    click(minus);
    click(minus);
    // 107 − 3 = 104, shown as 104 / 5 = 20.8 °C.
    QTRY_COMPARE_WITH_TIMEOUT(reg(HeatRegister) >> 8, 104, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(thermostat->setpoint(), 20.8, 5000);
}

void TestRoomForm::busyMarkLastsUntilTheWriteIsReported()
{
    // The link's signals come from its own thread, so the connections below are queued into the
    // test thread, where the QTRY loops run them.
    ControlerData *link = &NCoreApp::instance()->controler();
    auto *ceiling = widget<ExtLightWidget>("ceiling");
    QVERIFY(setReg(lampRegister(1, 0), 0x31));
    QTRY_COMPARE_WITH_TIMEOUT(ceiling->level(), 3, 5000);
    // Every poll that reaches the page before the write is reported must find the mark still set.
    QList<bool> busyAtPolls;
    bool written = false;
    // The lambdas capture busyAtPolls and written by reference. Destroying context when the test
    // returns disconnects them before those locals go away.
    QObject context;
    connect(
        link, &ControlerData::ControlDataWriten, &context,
        [&](const QString &uid) {
            // Only the acknowledgement for the ceiling lamp's uid ends the watch.
            if (uid == lamp(0)->uid())
                written = true;
        },
        Qt::QueuedConnection);
    connect(
        link, &ControlerData::ReadyUpdateControls, &context,
        [&]() {
            // Records the lamp's mark at every poll that arrives before that acknowledgement.
            if (!written)
                busyAtPolls.append(lamp(0)->dataValid());
        },
        Qt::QueuedConnection);

    slideToTop(ceiling);
    // The drag sets the mark at once and dims the widget.
    QVERIFY(lamp(0)->dataValid());
    QVERIFY(ceiling->opacity() < 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(written, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!lamp(0)->dataValid(), 5000);
    // No poll before the acknowledgement found the mark cleared.
    QVERIFY(!busyAtPolls.contains(false));
    QCOMPARE(ceiling->opacity(), 1.0);
    QTRY_COMPARE_WITH_TIMEOUT((reg(lampRegister(1, 0)) >> 4) & 0x0f, 10, 5000);
}

void TestRoomForm::dependencyModeLinksAndUnlinksASwitch()
{
    // Lamp 1 names switch 1, lamp 2 no switch.
    QVERIFY(setReg(lampRegister(1, 0), 0x0100 | 0x01));
    QVERIFY(setReg(lampRegister(2, 0), 0x0000));
    QVERIFY(setReg(lampRegister(2, 1), 0x0000));
    // linkSwitch1 of the ceiling record reads byte 1.
    QTRY_COMPARE_WITH_TIMEOUT(int(lamp(0)->linkSwitch1()), 1, 5000);
    ExtToolWidget *dependencies = m_page->scenesBar()->button(ExtScenesWidget::Dependencies);
    QVERIFY(dependencies->isVisible());
    click(centre(dependencies));
    // The dependencies button turns the mode on synchronously and shows the dependency bar.
    QVERIFY(m_page->isDependencyMode());
    QVERIFY(m_page->dependencyBar()->isVisible());

    auto *wall = widget<ExtSwitchWidget>("wall");
    auto *ceiling = widget<ExtLightWidget>("ceiling");
    auto *tv = widget<ExtLightWidget>("tv");
    click(centre(wall));
    // Selecting the wall switch (swcNumber 1) highlights the lamps linked to it, so far only the
    // ceiling lamp.
    QCOMPARE(m_page->selectedSwitch(), 1);
    QVERIFY(ceiling->isHighlighted());
    QVERIFY(!tv->isHighlighted());
    // The lamp touch edits the link instead of switching the lamp.
    const int before = reg(lampRegister(2, 0)) & 0x01;
    click(centre(tv));
    // The touch writes switch 1 into lamp 2's byte 1 (the high byte of word 0); a second touch
    // writes 0 back.
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(2, 0)) >> 8, 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(tv->isHighlighted(), 5000);
    QCOMPARE(reg(lampRegister(2, 0)) & 0x01, before);
    click(centre(tv));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(2, 0)) >> 8, 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!tv->isHighlighted(), 5000);

    // Leaving the mode clears the highlights and sets the selection back to -1.
    click(centre(dependencies));
    QVERIFY(!m_page->isDependencyMode());
    QVERIFY(!ceiling->isHighlighted());
    QCOMPARE(m_page->selectedSwitch(), -1);
}

void TestRoomForm::switchTypeDialogMakesASceneSwitch()
{
    // Word 3 (bytes 6 and 7) of lamps 1 and 2 cleared: no scene switch anywhere.
    QVERIFY(setReg(lampRegister(1, 3), 0));
    QVERIFY(setReg(lampRegister(2, 3), 0));
    auto *wall = widget<ExtSwitchWidget>("wall");
    // controlAt(2) is the wall switch.
    auto *switchRecord = static_cast<SwitchControlV1 *>(m_page->room()->controlAt(2));
    QTRY_COMPARE_WITH_TIMEOUT(switchRecord->state(), 0, 5000);
    // Dependency mode first, then the switch-type toggle. After that a wall touch opens the dialog
    // instead of switching lamps.
    click(centre(m_page->scenesBar()->button(ExtScenesWidget::Dependencies)));
    click(centre(m_page->switchTypeToggle()));
    QVERIFY(m_page->isSwitchTypeMode());
    click(centre(wall));
    SwitchTypeDialog *dialog = m_page->switchTypeDialog();
    QVERIFY(dialog && dialog->isVisible());
    // The dialog starts at type 0 with the scene combo disabled; a scene can be chosen only for
    // type 1.
    QCOMPARE(dialog->typeCombo()->currentIndex(), 0);
    QVERIFY(!dialog->sceneCombo()->isEnabled());
    // "Running miniscen", then the third miniscene.
    click(dialog->typeCombo()->mapToScene(dialog->typeCombo()->rightButtonRect().center()));
    QCOMPARE(dialog->switchType(), 1);
    QVERIFY(dialog->sceneCombo()->isEnabled());
    // Three steps right from the start give scene code 3.
    for (int i = 0; i < 3; ++i)
        click(dialog->sceneCombo()->mapToScene(dialog->sceneCombo()->rightButtonRect().center()));
    QCOMPARE(dialog->sceneCode(), 3);
    click(centre(dialog->saveButton()));
    QVERIFY(!dialog->isVisible());
    // One lamp of the room carries the scene switch: byte 6 the switch, byte 7 the scene.
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 3)), 0x0301, 5000);
    // The switch record reports state 1 for a scene switch, and the widget shows imageScene.
    QTRY_COMPARE_WITH_TIMEOUT(switchRecord->state(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(wall->image(), ControlImages::image(QStringLiteral("img/switchscn.png")), 5000);

    // Opened again it shows what the switch is now; "Disable all" reads back as 101; cancel writes nothing.
    click(centre(wall));
    QCOMPARE(dialog->switchType(), 1);
    QCOMPARE(dialog->sceneCode(), 3);
    // Jumps straight to the last entry without touching the combo.
    dialog->sceneCombo()->setValue(dialog->sceneCombo()->list().size() - 1);
    QCOMPARE(dialog->sceneCode(), 101);
    click(centre(dialog->closeButton()));
    QVERIFY(!dialog->isVisible());
    click(centre(m_page->scenesBar()->button(ExtScenesWidget::Dependencies)));
    QVERIFY(!m_page->isDependencyMode());
    // Closing wrote nothing, so 0x0301 is still there. It is then cleared so later tests find a
    // plain switch.
    QCOMPARE(reg(lampRegister(1, 3)), 0x0301);
    QVERIFY(setReg(lampRegister(1, 3), 0));
    QTRY_COMPARE_WITH_TIMEOUT(switchRecord->state(), 0, 5000);
}

void TestRoomForm::saveSceneDialogStoresAMinisceneThatTheBarRuns()
{
    // The room number that lamps carry in byte 5 to belong to this page.
    const int room = m_page->room()->number();
    // Both lamps belong to this room (byte 5); lamp 1 on at 40 %, lamp 2 on.
    QVERIFY(setReg(lampRegister(1, 2), room << 8));
    QVERIFY(setReg(lampRegister(2, 2), room << 8));
    // 0x41 means on at level 4; 0x01 means on at level 0.
    QVERIFY(setReg(lampRegister(1, 0), 0x41));
    QVERIFY(setReg(lampRegister(2, 0), 0x01));
    QTRY_VERIFY_WITH_TIMEOUT(lamp(0)->offFlag() == 0 && lamp(1)->offFlag() == 0 && lamp(0)->level() == 4, 5000);

    ExtToolWidget *save = m_page->scenesBar()->button(ExtScenesWidget::Save);
    QVERIFY(save->isVisible());
    click(centre(save));
    SaveSceneDialog *dialog = m_page->saveSceneDialog();
    QVERIFY(dialog && dialog->isVisible());
    // Five entries. Entry 0 is the "no miniscene" choice that saveWithoutAMinisceneSendsNothing
    // leaves in place.
    QCOMPARE(dialog->miniCombo()->list().size(), 5);
    // Entry 1 of the global combo carries the first glscene caption of the light page.
    QCOMPARE(dialog->globalCombo()->list().at(1), QStringLiteral("Bright house"));
    // The global combo is enabled only once a miniscene has been chosen.
    QVERIFY(!dialog->globalCombo()->isEnabled());
    NComboTextWidget *mini = dialog->miniCombo();
    click(mini->mapToScene(mini->rightButtonRect().center()));
    click(mini->mapToScene(mini->rightButtonRect().center()));
    // Two steps right from entry 0 give miniscene 2.
    QCOMPARE(dialog->miniScene(), 2);
    QVERIFY(dialog->globalCombo()->isEnabled());
    click(centre(dialog->saveButton()));
    QVERIFY(!dialog->isVisible());
    // The save marks the room as modified.
    QVERIFY(m_page->room()->isModified());
    // The save goes to the link thread ahead of its next ticks: two status polls later the controller has it.
    LinkRelay alertsRelay(&NCoreApp::instance()->controler());
    QSignalSpy alerts(&alertsRelay, &LinkRelay::ReadyUpdateAlerts);
    QTRY_VERIFY_WITH_TIMEOUT(alerts.count() >= 2, 5000);

    // Everything off at the controller, then the bar's second scene brings the saved state back.
    QVERIFY(setReg(lampRegister(1, 0), 0x40));
    QVERIFY(setReg(lampRegister(2, 0), 0x00));
    QTRY_VERIFY_WITH_TIMEOUT(lamp(0)->offFlag() == 1 && lamp(1)->offFlag() == 1, 5000);
    click(centre(m_page->scenesBar()->button(ExtScenesWidget::Scene2)));
    // Running the bar's second scene brings back byte 0 of both lamps: 0x41 and 0x01.
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0xff, 0x41, 5000);
    QCOMPARE(reg(lampRegister(2, 0)) & 0xff, 0x01);
    QTRY_VERIFY_WITH_TIMEOUT(lamp(0)->offFlag() == 0 && lamp(1)->offFlag() == 0, 5000);

    // Cancel sends nothing.
    click(centre(save));
    click(centre(dialog->closeButton()));
    QVERIFY(!dialog->isVisible());
}

RoomFormV1 *TestRoomForm::pageCalled(const QString &caption, int *index) const
{
    // Returns the first page with the caption. Unlike showRoomPage, it leaves the current page as
    // it is.
    NStackWidget *stack = m_window->contentPage()->pageStack();
    for (int i = 0; i < stack->count(); ++i) {
        auto *page = qobject_cast<RoomFormV1 *>(stack->widget(i));
        if (page && page->caption() == caption) {
            if (index)
                *index = i;
            return page;
        }
    }
    return nullptr;
}

void TestRoomForm::sliderTapWritesTheScaledValue()
{
    // Register 300 holds byte 600 in its low byte.
    QVERIFY(setReg(300, 0)); // byte 600 of the controller's memory
    auto *blinds = widget<ExtSliderWidget>("blinds");
    QVERIFY(blinds);
    QTRY_COMPARE_WITH_TIMEOUT(blinds->value(), 0.0, 5000);
    // A tap on the track at 60 % of its length: 60 of 0..100, written as 60 % of the byte scale.
    const QRectF track = blinds->trackRect();
    // The tap point lies half a handle width plus 60 % of the track width (and 0.3 px) from the
    // widget's left edge. The test expects exactly value 60 from it.
    const qreal handleHalf = blinds->handleRect().width() / 2;
    click(blinds->mapToScene(QPointF(handleHalf + 0.6 * track.width() + 0.3, track.center().y())));
    QCOMPARE(blinds->value(), 60.0);
    // 60 on 0..100 scaled to maxval 255 is 60 × 255 / 100 = 153.
    QTRY_COMPARE_WITH_TIMEOUT(reg(300) & 0xff, 153, 5000);
    // The controller moves it back: the next poll shows its value.
    QVERIFY(setReg(300, 51));
    QTRY_COMPARE_WITH_TIMEOUT(blinds->value(), 20.0, 5000);
}

void TestRoomForm::paletteColourOnALampBoundPaletteSendsLevels()
{
    // The palette drives lamps 3 to 6 (red, green, blue, white), one level nibble each in byte 0.
    for (int lamp = 3; lamp <= 6; ++lamp)
        QVERIFY(setReg(lampRegister(lamp, 0), 0));
    auto *palette = widget<ExtPaletteWidget>("colour");
    QVERIFY(palette);
    // Emits the widget's own signal directly, as if a colour had been picked, without any touch.
    emit palette->colorChanged(QColor(255, 128, 0));
    // 255 gives level 10 with the on bit, 0xa1. 128 gives 128 × 10 / 255 ≈ 5, 0x51. Blue 0 and
    // white stay 0x00.
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(3, 0)) & 0xff, 0xa1, 5000);
    QCOMPARE(reg(lampRegister(4, 0)) & 0xff, 0x51);
    QCOMPARE(reg(lampRegister(5, 0)) & 0xff, 0x00);
    QCOMPARE(reg(lampRegister(6, 0)) & 0xff, 0x00);
    // A touch on the wheel sends the colour under the finger: full saturation somewhere on the ring.
    const QPointF ring = palette->mapToScene(QPointF(palette->size().height() / 2, 4));
    click(ring);
    // Any change in the first three lamps shows that a colour under the touch was sent.
    QTRY_VERIFY_WITH_TIMEOUT((reg(lampRegister(3, 0)) & 0xff) != 0xa1 || (reg(lampRegister(4, 0)) & 0xff) != 0x51 ||
                                 (reg(lampRegister(5, 0)) & 0xff) != 0,
                             5000);
}

void TestRoomForm::houseButtonsFollowTheKindOfPage()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    int floorIndex = -1;
    int heatIndex = -1;
    RoomFormV1 *lightFloor = pageCalled(QStringLiteral("Ground floor"), &floorIndex);
    RoomFormV1 *heatFloor = pageCalled(QStringLiteral("Heated ground floor"), &heatIndex);
    QVERIFY(lightFloor && heatFloor);

    // A floor of the light project has no house-level buttons; its "all off" does nothing.
    QVERIFY(setReg(lampRegister(1, 0), 0x51));
    stack->setCurrentIndex(floorIndex);
    QVERIFY(lightFloor->isLive());
    // Either the bar is hidden or it has no AllOff button on a light floor.
    QVERIFY(!lightFloor->scenesBar()->isVisible() ||
            !lightFloor->scenesBar()->button(ExtScenesWidget::AllOff)->isVisible());
    // Called directly, as there is no button to touch.
    lightFloor->GlobalAllOff();
    LinkRelay alertsRelay(&NCoreApp::instance()->controler());
    QSignalSpy alerts(&alertsRelay, &LinkRelay::ReadyUpdateAlerts);
    // Three alert ticks give an all-off time to arrive; lamp 1 is still on after them.
    QTRY_VERIFY_WITH_TIMEOUT(alerts.count() >= 3, 5000);
    QCOMPARE(reg(lampRegister(1, 0)) & 0x01, 1);

    // A floor of the heat project: scenes with the heat root's captions, all on, all off and save.
    stack->setCurrentIndex(heatIndex);
    ExtScenesWidget *bar = heatFloor->scenesBar();
    QVERIFY(bar->isVisible());
    // A heat floor's bar takes its captions from the heat page's glscene entries.
    QCOMPARE(bar->button(ExtScenesWidget::Scene1)->caption(), QStringLiteral("Warm"));
    QCOMPARE(bar->button(ExtScenesWidget::Scene4)->caption(), QStringLiteral("Holiday"));
    QVERIFY(bar->button(ExtScenesWidget::Save)->isVisible());
    // No dependencies button and no heat on/off button on this bar.
    QVERIFY(!bar->button(ExtScenesWidget::Dependencies)->isVisible());
    QVERIFY(!bar->button(ExtScenesWidget::HeatOnOff)->isVisible());
    // Heating off: the controller stops heating every circuit (its level, byte 3 of the record, drops to 0);
    // on again, it heats at least enough to hold the set-point.
    click(centre(bar->button(ExtScenesWidget::AllOff)));
    // HeatRegister + 1's high byte is the circuit's heating level, 0 after all off.
    QTRY_COMPARE_WITH_TIMEOUT(reg(HeatRegister + 1) >> 8, 0, 5000);
    click(centre(bar->button(ExtScenesWidget::AllOn)));
    QTRY_VERIFY_WITH_TIMEOUT((reg(HeatRegister + 1) >> 8) > 0, 5000);
    // The heat buttons left lamp 1 alone.
    QCOMPARE(reg(lampRegister(1, 0)) & 0x01, 1);

    // Back to the room page so the following tests find it live.
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->isLive());
}

void TestRoomForm::draggingMovesAControlInAdministrationMode()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    auto *tv = widget<ExtLightWidget>("tv");
    BaseControlV1 *record = m_page->room()->controlAt(1);
    const double x = record->posX();
    const double y = record->posY();

    // Without administration mode a long press is no drag.
    QVERIFY(!settings.value(NAppSettings::ShowSettings).toBool());
    QVERIFY(!m_page->dragLabel()->isVisible());

    settings.setValue(NAppSettings::ShowSettings, true);
    NStackWidget *stack = m_window->contentPage()->pageStack();
    // Leaving the page and showing it again makes it take up the changed setting; the drag label
    // then appears.
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->dragLabel()->isVisible());
    // Counts ResetTimer emissions during the drag; at least one is expected.
    QSignalSpy reset(m_page, &RoomFormV1::ResetTimer);
    const QPointF from = centre(tv);
    press(from);
    // A press held in place turns into a drag after a while; the test waits up to 5 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(tv->isDragging(), 5000);
    QCOMPARE(m_page->dragLabel()->text(), NCoreApp::instance()->locale().text(61103));
    const QPointF to = from + QPointF(60, 40);
    move(from + QPointF(30, 20));
    move(to);
    // The drag moves 60 px right and 40 px down in two steps.
    release(to);
    QVERIFY(!tv->isDragging());
    QVERIFY(reset.count() >= 1);
    // The end of the drag wrote the page file: the new place is on disk and nothing is left to save.
    QVERIFY(!m_page->room()->isModified());
    // A separate RoomsV1 loads light_config.xml from disk, and the control at the same index is
    // compared with the live record.
    RoomsV1 saved;
    QVERIFY(saved.load(NCoreApp::instance()->projectDir(), {QStringLiteral("light_config.xml")}));
    const BaseControlV1 *onDisk = nullptr;
    for (BaseRoomV1 *page : saved.pages()) {
        if (page->textB() == QLatin1String("Living room"))
            onDisk = page->controlAt(1);
    }
    QVERIFY(onDisk);
    QCOMPARE(onDisk->name(), record->name());
    QVERIFY(qAbs(onDisk->posX() - record->posX()) < 0.001 && qAbs(onDisk->posY() - record->posY()) < 0.001);
    QVERIFY(m_page->dragLabel()->text().isEmpty());
    // The new place is kept in percent of the content.
    const QSizeF area = m_page->content()->size();
    const QPointF moved = tv->mapToScene(QPointF(0, 0)) - m_page->content()->mapToScene(QPointF(0, 0));
    QVERIFY(record->posX() > x && record->posY() > y);
    QVERIFY(qAbs(record->posX() - moved.x() / area.width() * 100) < 0.01);
    QVERIFY(qAbs(record->posY() - moved.y() / area.height() * 100) < 0.01);
    // The widget's offset grew by the drag's 60 and 40 px, within 5 px.
    QVERIFY(qAbs(moved.x() - x / 100 * area.width() - 60) < 5);
    QVERIFY(qAbs(moved.y() - y / 100 * area.height() - 40) < 5);

    // Administration mode is switched off again and the page re-shown, so the label hides.
    settings.setValue(NAppSettings::ShowSettings, false);
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(!m_page->dragLabel()->isVisible());
}

void TestRoomForm::refusedCommandsLeaveTheControllersState()
{
    ControlerData *link = &NCoreApp::instance()->controler();
    QVERIFY(setReg(lampRegister(2, 0), 0x00));
    // Lamp 2 off, lamp 1 on at level 3, as a known state to compare against later.
    QVERIFY(setReg(lampRegister(1, 0), 0x31));
    auto *tv = widget<ExtLightWidget>("tv");
    auto *ceiling = widget<ExtLightWidget>("ceiling");
    QTRY_VERIFY_WITH_TIMEOUT(lamp(1)->offFlag() == 1 && ceiling->level() == 3, 5000);
    // The controller withdraws the panel's key without asking again: every command is refused.
    QVERIFY(setReg(AccessKeyRegister, 0));
    // Waits until the link itself has dropped its authorisation.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isAuthorized(), 5000);
    LinkRelay writtenRelay(link);
    QSignalSpy written(&writtenRelay, &LinkRelay::ControlDataWriten);

    click(centre(tv));
    slideToTop(ceiling);
    // Even refused, the drag marks the dimmer and shows level 10 locally.
    QVERIFY(lamp(0)->dataValid());
    QCOMPARE(ceiling->level(), 10);
    // Every refusal is answered (the lamp touch, two slider steps); the marked dimmer is released and shows the
    // controller's level again.
    QTRY_VERIFY_WITH_TIMEOUT(written.count() >= 3, 5000);
    QCOMPARE(written.at(0).first().toString(), lamp(1)->uid());
    QCOMPARE(written.last().first().toString(), lamp(0)->uid());
    // The mark is released, and the level goes back to the controller's 3 at full opacity.
    QTRY_VERIFY_WITH_TIMEOUT(!lamp(0)->dataValid(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ceiling->level(), 3, 5000);
    QCOMPARE(ceiling->opacity(), 1.0);
    LinkRelay pollsRelay(link);
    QSignalSpy polls(&pollsRelay, &LinkRelay::ReadyUpdateControls);
    // After three more polls the controller's state is exactly as before the refused commands.
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 3, 5000);
    QCOMPARE(reg(lampRegister(2, 0)) & 0x01, 0);
    QCOMPARE(reg(lampRegister(1, 0)) & 0xff, 0x31);
    QCOMPARE(lamp(1)->offFlag(), 1);
    QCOMPARE(tv->image(), ControlImages::image(QStringLiteral("img/lightoff.png")));
    QCOMPARE(ceiling->level(), 3);

    // The controller asks again; the panel answers and commands go through once more.
    QCOMPARE(m_sim.command(QStringLiteral("lock")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(link->isAuthorized(), 10000);
    click(centre(tv));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(2, 0)) & 0x01, 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(1)->offFlag(), 0, 5000);
}

void TestRoomForm::hidingThePageStopsItsUpdates()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    QVERIFY(m_page->isLive());
    // The home page replaces the room page, which then stops being live.
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    QVERIFY(!m_page->isLive());
    // Lamp 2 is switched off at the controller while the page is hidden.
    QVERIFY(setReg(lampRegister(2, 0), 0x00));
    ControlerData *link = &NCoreApp::instance()->controler();
    LinkRelay alertsRelay(link);
    QSignalSpy alerts(&alertsRelay, &LinkRelay::ReadyUpdateAlerts);
    // Four alert ticks pass with the page hidden.
    QTRY_VERIFY_WITH_TIMEOUT(alerts.count() >= 4, 5000);
    // Lamp 2 was left on by the previous test, so offFlag still 0 shows no poll reached the
    // record.
    QCOMPARE(lamp(1)->offFlag(), 0); // the page saw nothing while hidden
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->isLive());
    // Shown again, the page picks up the change on its next poll.
    QTRY_COMPARE_WITH_TIMEOUT(lamp(1)->offFlag(), 1, 5000);
}

void TestRoomForm::pinPadEntryReachesTheController()
{
    // Both words of the 32-bit code cleared.
    QVERIFY(setReg(PinRegister, 0));
    QVERIFY(setReg(PinRegister + 1, 0));
    auto *pad = widget<ExtPincodeWidget>("door");
    QVERIFY(pad);
    // The Enter key is not covered by a neighbouring control.
    expectUnder(pad->key(ExtPincodeWidget::Enter));
    // 1 2 3, a slip corrected with backspace, 4, Enter: 124 as a 32-bit value, low byte first.
    for (int key : {1, 2, 3, int(ExtPincodeWidget::Backspace), 4})
        click(centre(pad->key(key)));
    QCOMPARE(pad->displayText(), QStringLiteral("124"));
    click(centre(pad->key(ExtPincodeWidget::Enter)));
    // Enter sends the code and resets the display to "0".
    QCOMPARE(pad->displayText(), QStringLiteral("0"));
    // 124 fits in the low word; the high word stays 0.
    QTRY_COMPARE_WITH_TIMEOUT(reg(PinRegister), 124, 5000);
    QCOMPARE(reg(PinRegister + 1), 0);

    // A long code fills both words.
    for (int key : {7, 0, 0, 0, 0, 0})
        click(centre(pad->key(key)));
    click(centre(pad->key(ExtPincodeWidget::Enter)));
    // Puts the two words back together, low word first.
    QTRY_COMPARE_WITH_TIMEOUT(reg(PinRegister) | reg(PinRegister + 1) << 16, 700000, 5000);
}

void TestRoomForm::dynamicTextFollowsAndWritesTheController()
{
    auto *note = widget<ExtTextWidget>("note");
    QVERIFY(note && note->isEditable());
    // "Hi" from the controller, zero-terminated.
    QVERIFY(setReg(TextRegister, 'H' | 'i' << 8));
    QVERIFY(setReg(TextRegister + 1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("Hi"), 5000);

    expectUnder(note->editButton());
    // The edit button opens the editor with the current text.
    click(centre(note->editButton()));
    QVERIFY(note->isEditing());
    // Keys go to the window's viewport; Backspace deletes the "i", leaving "H".
    QTest::keyClick(m_window->viewport(), Qt::Key_Backspace);
    QTest::keyClicks(m_window->viewport(), QStringLiteral("ello door"));
    // Eight bytes are all the controller holds for it: the ninth character is cut back.
    QCOMPARE(note->editor()->text(), QStringLiteral("Hello do"));
    // Polls while editing do not overwrite what is being typed.
    LinkRelay pollsRelay(&NCoreApp::instance()->controler());
    QSignalSpy polls(&pollsRelay, &LinkRelay::ReadyUpdateControls);
    // Two polls while the editor is open.
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 2, 5000);
    QCOMPARE(note->editor()->text(), QStringLiteral("Hello do"));
    click(centre(note->saveButton()));
    QVERIFY(!note->isEditing());
    QCOMPARE(note->text(), QStringLiteral("Hello do"));
    // Two characters per register, the first in the low byte: "He", "ll", "o ", "do".
    QTRY_COMPARE_WITH_TIMEOUT(reg(TextRegister), 'H' | 'e' << 8, 5000);
    QCOMPARE(reg(TextRegister + 1), 'l' | 'l' << 8);
    QCOMPARE(reg(TextRegister + 2), 'o' | ' ' << 8);
    QCOMPARE(reg(TextRegister + 3), 'd' | 'o' << 8);

    // A shorter text is padded with zeros over the whole field.
    click(centre(note->editButton()));
    // Six backspaces turn "Hello do" into "He".
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(m_window->viewport(), Qt::Key_Backspace);
    click(centre(note->saveButton()));
    // Register 361 becomes zero once the shorter text is written.
    QTRY_COMPARE_WITH_TIMEOUT(reg(TextRegister + 1), 0, 5000);
    QCOMPARE(reg(TextRegister), 'H' | 'e' << 8);
    QCOMPARE(reg(TextRegister + 2), 0);
    QCOMPARE(reg(TextRegister + 3), 0);
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("He"), 5000);
}

void TestRoomForm::sceneChooserSendsTheChosenSceneAndRenamesLocally()
{
    auto *mood = widget<ExtSceneWidget>("mood");
    QVERIFY(mood);
    SceneControlV1 *record = nullptr;
    // Finds the record by name, since the widget alone does not give access to its scene items.
    for (BaseControlV1 *control : m_page->room()->controls()) {
        if (control->name() == QLatin1String("mood"))
            record = dynamic_cast<SceneControlV1 *>(control);
    }
    QVERIFY(record);
    // 20 is the "Evening" entry's value.
    QVERIFY(setReg(SceneRegister, 20));
    QTRY_COMPARE_WITH_TIMEOUT(mood->currentName(), QStringLiteral("Evening"), 5000);

    NComboTextWidget *chooser = mood->chooser();
    expectUnder(chooser);
    // The right button moves to the next entry, "Away", which sends 30.
    click(chooser->mapToScene(chooser->rightButtonRect().center()));
    QCOMPARE(mood->currentName(), QStringLiteral("Away"));
    QTRY_COMPARE_WITH_TIMEOUT(reg(SceneRegister) & 0xff, 30, 5000);
    // Two steps left reach "Morning", value 10.
    click(chooser->mapToScene(chooser->leftButtonRect().center()));
    click(chooser->mapToScene(chooser->leftButtonRect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(reg(SceneRegister) & 0xff, 10, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(record->value(), 10, 5000);

    // Renaming the shown entry changes the page, not the controller.
    const int sent = writes(SceneRegister);
    // Cleared so the check below can show that the rename was saved at once.
    m_page->room()->setIsModified(false);
    // A touch on the editor part starts editing the shown name; the typed text is appended.
    click(chooser->mapToScene(chooser->editorRect().center()));
    QTest::keyClicks(m_window->viewport(), QStringLiteral(" sun"));
    QCOMPARE(mood->currentName(), QStringLiteral("Morning sun"));
    // The new name is in the page file at once.
    QVERIFY(!m_page->room()->isModified());
    QFile pageFile(NCoreApp::instance()->projectDir() + QStringLiteral("/light_config.xml"));
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    // The page file on disk already holds the new name.
    QVERIFY(pageFile.readAll().contains("text=\"Morning sun\""));
    QCOMPARE(record->sceneItems().at(0).text, QStringLiteral("Morning sun"));
    QCOMPARE(record->sceneItems().at(0).value, 10);
    QCOMPARE(record->sceneItems().at(1).text, QStringLiteral("Evening"));
    LinkRelay pollsRelay(&NCoreApp::instance()->controler());
    QSignalSpy polls(&pollsRelay, &LinkRelay::ReadyUpdateControls);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 2, 5000);
    // No write to the scene register after the rename, and the value is still 10.
    QCOMPARE(writes(SceneRegister), sent);
    QCOMPARE(reg(SceneRegister) & 0xff, 10);
}

void TestRoomForm::bitControlsToggleAndSetTheirBit()
{
    // Bit 0 of the same byte has to survive the fan's writes.
    QVERIFY(setReg(BitRegister, 0x01)); // bit 0 belongs to somebody else
    QVERIFY(setReg(PushRegister, 0x00));
    auto *fan = widget<ExtBoolControl>("fan");
    auto *bell = widget<ExtBoolButton>("bell");
    QVERIFY(fan && bell);
    expectUnder(fan);
    expectUnder(bell);
    const QImage off = ControlImages::image(QStringLiteral("img/lightoff.png"));
    const QImage on = ControlImages::image(QStringLiteral("img/lighton.png"));
    QTRY_COMPARE_WITH_TIMEOUT(fan->image(), off, 5000);

    click(centre(fan));
    // The fan's bitNumber 3 sets 0x08 beside the existing 0x01, giving 0x09.
    QTRY_COMPARE_WITH_TIMEOUT(reg(BitRegister) & 0xff, 0x09, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(fan->image(), on, 5000);
    click(centre(fan));
    // The second touch clears only bit 3, back to 0x01.
    QTRY_COMPARE_WITH_TIMEOUT(reg(BitRegister) & 0xff, 0x01, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(fan->image(), off, 5000);
    // The controller sets it itself: the next poll shows it.
    QVERIFY(setReg(BitRegister, 0x08));
    QTRY_COMPARE_WITH_TIMEOUT(fan->image(), on, 5000);

    // The push bit only ever sets its bit; the controller clears it when it has acted.
    click(centre(bell));
    // The bell's bitNumber 5 is 0x20.
    QTRY_COMPARE_WITH_TIMEOUT(reg(PushRegister) & 0xff, 0x20, 5000);
    QVERIFY(setReg(PushRegister, 0x00));
    click(centre(bell));
    QTRY_COMPARE_WITH_TIMEOUT(reg(PushRegister) & 0xff, 0x20, 5000);
    // A touch while the bit is still set leaves 0x20 over two polls.
    click(centre(bell));
    LinkRelay pollsRelay(&NCoreApp::instance()->controler());
    QSignalSpy polls(&pollsRelay, &LinkRelay::ReadyUpdateControls);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 2, 5000);
    QCOMPARE(reg(PushRegister) & 0xff, 0x20);
}

void TestRoomForm::saveWithoutAMinisceneSendsNothing()
{
    ExtToolWidget *save = m_page->scenesBar()->button(ExtScenesWidget::Save);
    QVERIFY(save->isVisible());
    // Baseline for the light command area's writes.
    const int before = writes(LightCommandRegister);
    click(centre(save));
    SaveSceneDialog *dialog = m_page->saveSceneDialog();
    QVERIFY(dialog && dialog->isVisible());
    // The dialog opens at miniscene 0.
    QCOMPARE(dialog->miniScene(), 0);
    click(centre(dialog->saveButton()));
    QVERIFY(!dialog->isVisible());
    LinkRelay alertsRelay(&NCoreApp::instance()->controler());
    QSignalSpy alerts(&alertsRelay, &LinkRelay::ReadyUpdateAlerts);
    // Three alert ticks with no command written.
    QTRY_VERIFY_WITH_TIMEOUT(alerts.count() >= 3, 5000);
    QCOMPARE(writes(LightCommandRegister), before);

    // The same dialog with a miniscene chosen does reach the command area.
    click(centre(save));
    NComboTextWidget *mini = dialog->miniCombo();
    click(mini->mapToScene(mini->rightButtonRect().center()));
    QCOMPARE(dialog->miniScene(), 1);
    click(centre(dialog->saveButton()));
    // Exactly one more write once a miniscene is chosen.
    QTRY_COMPARE_WITH_TIMEOUT(writes(LightCommandRegister), before + 1, 5000);
}

void TestRoomForm::switchAndSensorTouchesDriveTheirLamps()
{
    const int room = m_page->room()->number();
    // Lamp 1 off, on switch 1 and sensor 1; lamp 2 on, on neither; both in this room.
    QVERIFY(setReg(lampRegister(1, 0), 0x0100));
    QVERIFY(setReg(lampRegister(1, 1), 0));
    QVERIFY(setReg(lampRegister(1, 2), room << 8 | 1));
    QVERIFY(setReg(lampRegister(1, 3), 0));
    // Lamp 2 is on, with no switch, no sensor and no scene switch, in the same room.
    QVERIFY(setReg(lampRegister(2, 0), 0x0001));
    QVERIFY(setReg(lampRegister(2, 1), 0));
    QVERIFY(setReg(lampRegister(2, 2), room << 8));
    QVERIFY(setReg(lampRegister(2, 3), 0));
    auto *wall = widget<ExtSwitchWidget>("wall");
    auto *motion = widget<ExtSensorWidget>("motion");
    auto *switchRecord = static_cast<SwitchControlV1 *>(m_page->room()->controlAt(2));
    expectUnder(wall);
    expectUnder(motion);
    QTRY_VERIFY_WITH_TIMEOUT(lamp(0)->linkSwitch1() == 1 && lamp(0)->offFlag() == 1 && switchRecord->state() == 0,
                             5000);

    // The switch turns its lamps on when all are off, off when any is on; other lamps stay as they are.
    click(centre(wall));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x01, 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(0)->offFlag(), 0, 5000);
    click(centre(wall));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x01, 0, 5000);
    // Lamp 2, on neither link, keeps 0x01.
    QCOMPARE(reg(lampRegister(2, 0)) & 0xff, 0x01);

    // The sensor does the same with the sensor bit of its lamps.
    click(centre(motion));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x02, 0x02, 5000);
    auto *motionRecord = static_cast<SensorControlV1 *>(m_page->room()->controlAt(3));
    // With bit 1 set, the sensor record reports state 0.
    QTRY_COMPARE_WITH_TIMEOUT(motionRecord->state(), 0, 5000);
    click(centre(motion));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x02, 0, 5000);
    // The sensor touches never touched lamp 1's on bit.
    QCOMPARE(reg(lampRegister(1, 0)) & 0x01, 0);

    // Lamp 2 makes the wall switch run room scene 4 (never saved: everything off) instead of switching lamps.
    QVERIFY(setReg(lampRegister(1, 0), 0x0001));
    // 0x0401 puts switch 1 in byte 6 and scene 4 in byte 7 of lamp 2.
    QVERIFY(setReg(lampRegister(2, 3), 0x0401));
    // The switch record now reports a scene switch with link value 4.
    QTRY_VERIFY_WITH_TIMEOUT(switchRecord->state() == 1 && switchRecord->linkValue() == 4 &&
                                 lamp(0)->offFlag() == 0 && lamp(0)->linkSwitch1() == 0,
                             5000);
    const int commands = writes(LightCommandRegister);
    click(centre(wall));
    // The touch writes exactly one light command instead of switching lamps.
    QTRY_COMPARE_WITH_TIMEOUT(writes(LightCommandRegister), commands + 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x01, 0, 5000);
    QCOMPARE(reg(lampRegister(2, 0)) & 0x01, 0);

    // The scene switch is removed so the switch goes back to state 0.
    QVERIFY(setReg(lampRegister(2, 3), 0));
    QTRY_COMPARE_WITH_TIMEOUT(switchRecord->state(), 0, 5000);
}

void TestRoomForm::byteControlAndValueButtonWriteTheirValues()
{
    auto *level = widget<ExtByteControl>("level");
    auto *boost = widget<ExtByteButton>("boost");
    QVERIFY(level && boost);
    // The level control's editor and the boost button are checked for overlap first.
    expectUnder(level->editor());
    expectUnder(boost);
    // Raw 51 of 255 shows as 20 on the 0..100 range.
    QVERIFY(setReg(ByteRegister, 51));
    QTRY_COMPARE_WITH_TIMEOUT(level->value(), 20.0, 5000);
    NComboNumericWidget *editor = level->editor();
    click(editor->mapToScene(editor->rightButtonRect().center()));
    // 21 of 100 goes back as 54 of 255.
    QTRY_COMPARE_WITH_TIMEOUT(reg(ByteRegister) & 0xff, 54, 5000);
    QCOMPARE(reg(ByteRegister) >> 8, 0);
    QTRY_COMPARE_WITH_TIMEOUT(level->value(), 21.0, 5000);

    // The value button writes its value on every touch and shows "on" while the controller holds its own.
    const QImage on = ControlImages::image(QStringLiteral("img/lighton.png"));
    const QImage off = ControlImages::image(QStringLiteral("img/lightoff.png"));
    // 5 is the button's val, so it shows on.
    QVERIFY(setReg(ValueButtonRegister, 5));
    QTRY_COMPARE_WITH_TIMEOUT(boost->image(), on, 5000);
    click(centre(boost));
    // The touch writes 7, and the image turns off because 7 is not 5.
    QTRY_COMPARE_WITH_TIMEOUT(reg(ValueButtonRegister) & 0xff, 7, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(boost->image(), off, 5000);
    // From 0, a touch still writes 7.
    QVERIFY(setReg(ValueButtonRegister, 0));
    click(centre(boost));
    QTRY_COMPARE_WITH_TIMEOUT(reg(ValueButtonRegister) & 0xff, 7, 5000);
}

void TestRoomForm::allOnAndOffActOnTheRoomOrTheHouse()
{
    const int room = m_page->room()->number();
    // Lamp 1 in this room, lamp 2 in another one; both on.
    QVERIFY(setReg(lampRegister(1, 0), 0x01));
    QVERIFY(setReg(lampRegister(1, 2), room << 8));
    QVERIFY(setReg(lampRegister(2, 0), 0x01));
    // room + 1 in byte 5 puts lamp 2 in another room.
    QVERIFY(setReg(lampRegister(2, 2), (room + 1) << 8));
    // No scene switches to get in the way.
    QVERIFY(setReg(lampRegister(1, 3), 0));
    QVERIFY(setReg(lampRegister(2, 3), 0));
    ExtScenesWidget *bar = m_page->scenesBar();
    click(centre(bar->button(ExtScenesWidget::AllOff)));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x01, 0, 5000);
    // The room's all off leaves lamp 2, which belongs to the other room.
    QCOMPARE(reg(lampRegister(2, 0)) & 0x01, 1);
    click(centre(bar->button(ExtScenesWidget::AllOn)));
    QTRY_COMPARE_WITH_TIMEOUT(reg(lampRegister(1, 0)) & 0x01, 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(lamp(0)->offFlag(), 0, 5000);

    // The lighting overview acts on every lamp of the house.
    int rootIndex = -1;
    // The lighting overview is the light page's root.
    RoomFormV1 *root = pageCalled(QStringLiteral("Lighting"), &rootIndex);
    QVERIFY(root);
    NStackWidget *stack = m_window->contentPage()->pageStack();
    stack->setCurrentIndex(rootIndex);
    QVERIFY(root->isLive());
    QCOMPARE(root->scenesBar()->button(ExtScenesWidget::Scene1)->caption(), QStringLiteral("Bright house"));
    // The overview's bar has no save button.
    QVERIFY(!root->scenesBar()->button(ExtScenesWidget::Save)->isVisible());
    click(centre(root->scenesBar()->button(ExtScenesWidget::AllOff)));
    QTRY_VERIFY_WITH_TIMEOUT((reg(lampRegister(1, 0)) & 0x01) == 0 && (reg(lampRegister(2, 0)) & 0x01) == 0, 5000);
    click(centre(root->scenesBar()->button(ExtScenesWidget::AllOn)));
    QTRY_VERIFY_WITH_TIMEOUT((reg(lampRegister(1, 0)) & 0x01) == 1 && (reg(lampRegister(2, 0)) & 0x01) == 1, 5000);
    // Back to the room page.
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->isLive());
}

void TestRoomForm::tilesLeadToTheirPages()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    int floorIndex = -1;
    RoomFormV1 *floor = pageCalled(QStringLiteral("Ground floor"), &floorIndex);
    QVERIFY(floor);
    stack->setCurrentIndex(floorIndex);
    NIconWidget *tile = nullptr;
    // Keeps the last tile captioned "Living room".
    for (NIconWidget *candidate : floor->tiles()) {
        if (candidate->caption() == QLatin1String("Living room"))
            tile = candidate;
    }
    QVERIFY(tile);
    expectUnder(tile);
    click(centre(tile));
    // The tile touch makes the room page current; the floor stops being live.
    QTRY_COMPARE_WITH_TIMEOUT(stack->currentIndex(), m_pageIndex, 5000);
    QVERIFY(m_page->isLive());
    QVERIFY(!floor->isLive());

    // The home page's system tile opens the lighting overview.
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    // The home page is a RoomFormV1 whose first tile is the lighting system tile.
    auto *home = qobject_cast<RoomFormV1 *>(stack->currentWidget());
    QVERIFY(home && !home->tiles().isEmpty());
    click(centre(home->tiles().first()));
    QTRY_VERIFY_WITH_TIMEOUT(stack->currentWidget() != home, 5000);
    auto *shown = qobject_cast<RoomFormV1 *>(stack->currentWidget());
    QVERIFY(shown);
    QCOMPARE(shown->caption(), QStringLiteral("Lighting"));
    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->isLive());
}

void TestRoomForm::statusIconTurnsAfterTenSecondsWithoutController()
{
    auto *online = widget<ExtStatusWidget>("online");
    QVERIFY(online);
    // Image 0 (imageOn) while the controller answers.
    QCOMPARE(online->shownImage(), 0);
    QCOMPARE(online->image(), ControlImages::image(QStringLiteral("img/piron.png")));
    // Stops the simulator for good, which is why this test runs last.
    m_sim.stop();
    QTRY_VERIFY_WITH_TIMEOUT(online->isTimerRunning(), 5000);
    // Still the first image until ten seconds have passed without a connection.
    QTest::qWait(ExtStatusWidget::AwayDelayMs / 2);
    QCOMPARE(online->shownImage(), 0);
    // It switches to image 1 within another full delay.
    QTRY_COMPARE_WITH_TIMEOUT(online->shownImage(), 1, ExtStatusWidget::AwayDelayMs);
    QCOMPARE(online->image(), ControlImages::image(QStringLiteral("img/piroff.png")));
}

void TestRoomForm::leavingTheScenesPageStopsTheScenesPolls()
{
    ControlerData *link = &NCoreApp::instance()->controler();
    NStackWidget *stack = m_window->contentPage()->pageStack();
    // Asked in the link's thread: the request list is the link's own.
    const auto linkHasRoom = [link] {
        bool has = false;
        ThreadCall::run(link, [link, &has] { has = !link->getRequest().isEmpty(); });
        return has;
    };
    // The room page's requests have to be in the link first.
    QTRY_VERIFY_WITH_TIMEOUT(linkHasRoom(), 5000);
    int scenes = 0;
    QObject context;
    // Counts scene updates in the test thread; context disconnects the lambda when the test
    // returns.
    connect(link, &ControlerData::ReadyUpdateScenes, &context, [&scenes] { ++scenes; }, Qt::QueuedConnection);
    LinkRelay relay(link);
    QSignalSpy ticks(&relay, &LinkRelay::ReadyUpdateAlerts);

    // Showing the scenes page starts scene updates.
    stack->setCurrentIndex(RoomConstantsV1::scenes);
    QTRY_VERIFY_WITH_TIMEOUT(scenes > 0, 5000);
    // The scenes page took the room page's place in the link: no control is polled.
    QVERIFY(!linkHasRoom());

    // Another page that is not a room: once the close has reached the link (a tick later), no tick reads the
    // scenes area any more.
    stack->setCurrentIndex(RoomConstantsV1::info);
    ticks.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 5000);
    const int afterClose = scenes;
    ticks.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 4, 5000);
    QCOMPARE(scenes, afterClose);
    QVERIFY(!linkHasRoom());

    stack->setCurrentIndex(m_pageIndex);
    QVERIFY(m_page->isLive());
    // Back on the room page, its requests return to the link.
    QTRY_VERIFY_WITH_TIMEOUT(linkHasRoom(), 5000);
}

void TestRoomForm::acknowledgementForAControlTakenOffThePageIsIgnored()
{
    // 784 / 2 = 392.
    constexpr int ExtraRegister = 392; // byte address 784
    ControlerData *link = &NCoreApp::instance()->controler();
    BaseRoomV1 *room = m_page->room();
    QVERIFY(setReg(ExtraRegister, 0));
    // Adds a byte control at 80, 10 at byte 784; reloadRoom then builds its widget.
    ByteControlV1 *extra = room->addByteCnt(QStringLiteral("extra"), QStringLiteral("Extra"), 80, 10);
    extra->setByteAddress(784);
    m_page->reloadRoom();
    auto *extraWidget = qobject_cast<ExtByteControl *>(m_page->widgetOf(extra));
    QVERIFY(extraWidget);
    const QString uid = extra->uid();
    // Fresh and authorised, so the write is neither held back nor refused.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isStale() && link->isAuthorized(), 5000);
    int acknowledged = 0;
    QObject context;
    connect(
        link, &ControlerData::ControlDataWriten, &context,
        [&](const QString &written) { acknowledged += written == uid ? 1 : 0; }, Qt::QueuedConnection);

    // The value goes out and the control is taken off the page before its acknowledgement comes back.
    emit extraWidget->ValueChange(42);
    QVERIFY(extra->dataValid());
    // Removed and reloaded before the acknowledgement arrives.
    extra->setIsRemoved(true);
    m_page->reloadRoom();
    QVERIFY(!m_page->widgetOf(uid));
    // Exactly one acknowledgement for the removed control's uid.
    QTRY_COMPARE_WITH_TIMEOUT(acknowledged, 1, 5000);
    // The command reached the controller where the control was; its acknowledgement changed nothing on the page.
    QTRY_COMPARE_WITH_TIMEOUT(reg(ExtraRegister) & 0xff, 42, 5000);
    // No live control is still marked, and every shown widget is at full opacity.
    for (BaseControlV1 *control : room->controls()) {
        if (control->isRemoved())
            continue;
        if (control->isLive())
            QVERIFY2(!static_cast<DynamicControlV1 *>(control)->dataValid(), qPrintable(control->name()));
        if (NGraphicsWidget *shown = m_page->widgetOf(control))
            QCOMPARE(shown->opacity(), 1.0);
    }
    // Nor does one for a uid the page never had.
    m_page->ControlDataWriten(QStringLiteral("never-on-this-page"));
    m_page->ControlDataWriten(QString());

    // The page goes on working: a touch is marked, written and released as before.
    auto *level = widget<ExtByteControl>("level");
    QVERIFY(setReg(ByteRegister, 51));
    QTRY_COMPARE_WITH_TIMEOUT(level->value(), 20.0, 5000);
    // A normal write: marked at once, written, then released.
    emit level->ValueChange(60);
    // The widget's objectName is its control's uid, which controlByUid looks up.
    QVERIFY(static_cast<DynamicControlV1 *>(room->controlByUid(level->objectName()))->dataValid());
    QTRY_COMPARE_WITH_TIMEOUT(reg(ByteRegister) & 0xff, 60, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!static_cast<DynamicControlV1 *>(room->controlByUid(level->objectName()))->dataValid(),
                             5000);
    QTRY_COMPARE_WITH_TIMEOUT(level->opacity(), 1.0, 5000);
}

// Creates the application and runs the slots in their declared order.
QTEST_MAIN(TestRoomForm)
#include "tst_roomform.moc"
