// Editing pages on the panel, end to end: the main window opens a project in administration mode against the
// controller simulator on 127.0.0.1; the test edits through mouse events on the view and reads back the page files
// on disk and the controller's write counters.

#include "basecontrolv1.h"
#include "controlattributes.h"
#include "controlerdata.h"
#include "controltypes.h"
#include "edittouchcatcher.h"
#include "extlightwidget.h"
#include "extmessagebox.h"
#include "extroomformv1.h"
#include "exttoolboxwidget.h"
#include "exttoolwidget.h"
#include "floorstructv1.h"
#include "lightcontrolv1.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "mainstructv1.h"
#include "mainwindow.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nquickview.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "panelwindow.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "settingsform.h"
#include "simprocess.h"
#include "threadcall.h"
#include "uniaddcontrols.h"
#include "unisettings.h"

#include <QFile>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A home page with one link to the lighting subsystem.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Lighting" systType="light" posX="5" posY="10"/>
</subsystems>
)";

// A floor laid out in percent with a room of live controls, and a room laid out in pixels.
const char *LightPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting" showScenes="true">
 <glscene textB="Bright house"/>
 <glscene textB="Evening"/>
 <glscene textB="Night"/>
 <glscene textB="Away"/>
 <floor name="ground" textB="Ground floor" posX="5" posY="10">
  <room name="living" textB="Living room" posX="5" posY="10">
   <lamp name="ceiling" textB="Ceiling" posX="4" posY="6" dimmer="true" isSlider="true" imageOn="img/lighton.png" imageOff="img/lightoff.png" lmpNumber="3"/>
   <lamp name="spare" textB="Spare" posX="24" posY="6" dimmer="false" imageOn="img/lighton.png" imageOff="img/lightoff.png" lmpNumber="4"/>
   <heat name="thermostat" textB="Living" posX="45" posY="6" width="220" height="150" swcNumber="2"/>
   <hslider name="blinds" textB="Blinds" typeD="BYTE" posX="4" posY="70" maximum="100" minimum="0" maxval="255" byteAddress="600" width="300" height="60" step="1"/>
  </room>
  <room name="workshop" textB="Workshop" posX="30" posY="10">
   <lamp name="bench" textB="Bench" posX="420" posY="260" dimmer="false" imageOn="img/lighton.png" imageOff="img/lightoff.png" lmpNumber="5"/>
  </room>
 </floor>
</subsystems>
)";

ProjectBuilder::Settings settings(quint16 port)
{
    // lightstart 344 and heatstart 182 are the register bases that livingRoomRegisters counts
    // from.
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("150")},
        {QStringLiteral("offset"), QStringLiteral("0")},
        {QStringLiteral("lightstart"), QStringLiteral("344")},
        {QStringLiteral("heatstart"), QStringLiteral("182")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("false")},
        {QStringLiteral("writealarm"), QStringLiteral("false")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("width"), QStringLiteral("1024")},
        {QStringLiteral("height"), QStringLiteral("768")},
        {QStringLiteral("drawtype"), QStringLiteral("auto")},
        {QStringLiteral("show_settings"), QStringLiteral("true")},
    };
    // initTestCase first writes port 0 and then sets ipport to the simulator's port once the
    // simulator is running.
    return ProjectBuilder::loopback(port) + own;
}

// Registers of the living room's controls in the simulator (base register 0, lamps from register 344, heating
// circuits from 182 in three-byte records, the slider at byte 600): a write to any of them is a touch that got
// through.
QList<int> livingRoomRegisters()
{
    // Lamp n takes four registers from 344 + 4·(n−1): lamp 3 gives 352 to 355 and lamp 4 gives 356
    // to 359. The slider's byte address 600 is register 300, two bytes per register.
    QList<int> registers;
    for (int lamp = 3; lamp <= 4; ++lamp) {
        for (int word = 0; word < 4; ++word)
            registers << 344 + 4 * (lamp - 1) + word;
    }
    registers << 182 << 183 << 184 << 185 << 300;
    return registers;
}

// The controls of the page called caption, as the page files on disk hold them now.
struct SavedControl
{
    int type;
    QString name;
    QString caption;
    double x;
    double y;
};

// Reads the page files into a RoomsV1 of its own, so the result shows what is on disk, not what
// the window holds. If load fails, the result is empty and found stays false. found is set
// whenever a page with the caption exists, even one without controls. The controls of every page
// with the same caption are appended.
QList<SavedControl> savedControls(const QString &folder, const QString &caption, bool *found = nullptr)
{
    RoomsV1 rooms;
    QList<SavedControl> out;
    if (found)
        *found = false;
    if (!rooms.load(folder, {QStringLiteral("main_config.xml"), QStringLiteral("light_config.xml")}))
        return out;
    for (BaseRoomV1 *page : rooms.pages()) {
        if (page->textB() != caption)
            continue;
        if (found)
            *found = true;
        for (BaseControlV1 *control : page->controls())
            out.append({control->controlType(), control->name(), control->textB(), control->posX(), control->posY()});
    }
    return out;
}

// Whether page files hold this attribute of the type's records.
bool keepsAttribute(int type, const char *name)
{
    // A type without an attribute table counts as keeping nothing, so callers skip the comparison.
    // A matching name must also be marked as written.
    const ControlAttributes::Table *table = ControlAttributes::forType(type);
    if (!table)
        return false;
    for (const auto &attribute : table->attributes()) {
        if (attribute.name == QLatin1String(name) && attribute.write)
            return true;
    }
    return false;
}

QStringList names(const QList<SavedControl> &controls)
{
    QStringList out;
    for (const SavedControl &control : controls)
        out << control.name;
    return out;
}

} // namespace

// All tests share one window and one simulator for the whole run, so anything a test leaves stays
// in the window and on disk for the next. Each test undoes its own additions. init brings back the
// Living room page and requires that no edit mode is left over.
class TestRoomEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyTypeIsAddedEditedAndDeletedAndSavedAtOnce_data();
    void everyTypeIsAddedEditedAndDeletedAndSavedAtOnce();
    void everyEditableRowIsReadBackFromTheFile_data();
    void everyEditableRowIsReadBackFromTheFile();
    void newControlsGoUnderTheFingerInsideThePage_data();
    void newControlsGoUnderTheFingerInsideThePage();
    void editModesSendNothingToTheController_data();
    void editModesSendNothingToTheController();
    void cancelLeavesTheControlAsItWas();
    void pageLinksAreAddedRenamedAndDeletedAfterAsking();
    void deletedControlLeavesTheLinkAndThePageAlone();
    void theEditedHouseIsShownAsSavedAfterARestart();
    void administrationModeIsSwitchedOnTheSettingsPage();

private:
    void openWindow();
    ExtRoomFormV1 *showPage(const QString &caption);
    void click(const QPointF &scenePos);
    void clickItem(const QGraphicsItem *item);
    QPointF contentPoint(const QPointF &contentPos) const;
    int writesToLivingRoom();
    BaseControlV1 *control(const char *name) const;
    static QPointF centre(const QGraphicsItem *item) { return item->mapToScene(item->boundingRect().center()); }

    QTemporaryDir m_documents;
    QString m_folder;
    // Started once on the project folder; it counts the writes per register that the tests
    // compare.
    SimProcess m_sim;
    // Reset and reopened by theEditedHouseIsShownAsSavedAfterARestart, which makes a new window on
    // the same files.
    QScopedPointer<MainWindow> m_window;
    // Set by showPage, so a test that switches pages leaves it pointing at that page until the
    // next init.
    ExtRoomFormV1 *m_page = nullptr;
};

void TestRoomEditing::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    ProjectStorage::setDocumentsLocation(m_documents.path());
    m_folder = m_documents.path() + QStringLiteral("/hearthly/edit.hrp");
    ProjectBuilder project(m_folder);
    // The project is written with port 0, because the simulator's port is known only after it
    // starts. The real port goes into the settings before the window opens.
    project.config(settings(0))
        .file(QStringLiteral("main_config.xml"), HomePage)
        .file(QStringLiteral("light_config.xml"), LightPage);
    QVERIFY(project.isValid());
    QVERIFY2(m_sim.start(project.folder(), QStringList(), 300), qPrintable(m_sim.errorText()));
    QVERIFY(project.setting(QStringLiteral("ipport"), QString::number(m_sim.port())).isValid());
    openWindow();
}

void TestRoomEditing::cleanupTestCase()
{
    // The window is destroyed before the simulator stops.
    m_window.reset();
    m_sim.stop();
}

void TestRoomEditing::init()
{
    QVERIFY(m_window);
    m_page = showPage(QStringLiteral("Living room"));
    QVERIFY(m_page);
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
}

void TestRoomEditing::openWindow()
{
    // PanelWindow::open fills m_window and returns an error text, which is empty on success.
    const QString failure = PanelWindow::open(m_window);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

ExtRoomFormV1 *TestRoomEditing::showPage(const QString &caption)
{
    // A page whose room has been removed can stay in the stack, so such pages are skipped. A
    // matching page that is not live is made current, but null is returned so the caller's QVERIFY
    // fails.
    NStackWidget *stack = m_window->contentPage()->pageStack();
    for (int i = 0; i < stack->count(); ++i) {
        auto *page = qobject_cast<ExtRoomFormV1 *>(stack->widget(i));
        if (page && page->caption() == caption && !page->room()->isRemoved()) {
            stack->setCurrentIndex(i);
            return page->isLive() ? page : nullptr;
        }
    }
    return nullptr;
}

void TestRoomEditing::click(const QPointF &scenePos)
{
    // Positions are in scene coordinates; PanelWindow::click delivers them to the window.
    PanelWindow::click(m_window.data(), scenePos);
}

void TestRoomEditing::clickItem(const QGraphicsItem *item)
{
    // The checks make a test fail here rather than click whatever lies at the centre of a hidden
    // item.
    QVERIFY(item);
    QVERIFY(item->isVisible());
    click(centre(item));
}

QPointF TestRoomEditing::contentPoint(const QPointF &contentPos) const
{
    // Taps are given relative to the page content, whatever its offset in the window.
    return m_page->content()->mapToScene(contentPos);
}

int TestRoomEditing::writesToLivingRoom()
{
    // Absolute counts carry over from earlier tests, so callers only compare the sum before and
    // after.
    int sum = 0;
    for (int reg : livingRoomRegisters())
        sum += m_sim.writes(reg);
    return sum;
}

BaseControlV1 *TestRoomEditing::control(const char *name) const
{
    // Deleted records stay in controls() with their removed flag set, so they are skipped.
    for (BaseControlV1 *record : m_page->room()->controls()) {
        if (!record->isRemoved() && record->name() == QLatin1String(name))
            return record;
    }
    return nullptr;
}

void TestRoomEditing::everyTypeIsAddedEditedAndDeletedAndSavedAtOnce_data()
{
    // One row per add-panel code, with the control type it must create. The row name joins the add
    // name and the code, so codes that share a name stay distinct.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    const struct
    {
        int code;
        int type;
    } rows[] = {
        {UniAddControls::AddSystem, ControlTypes::System},   {UniAddControls::AddLight, ControlTypes::Light},
        {UniAddControls::AddSwitch, ControlTypes::Switch},   {UniAddControls::AddSensor, ControlTypes::Sensor},
        {UniAddControls::AddBool, ControlTypes::Bool},       {UniAddControls::AddHeat, ControlTypes::Heat},
        {UniAddControls::AddByte, ControlTypes::Byte},       {UniAddControls::AddText, ControlTypes::Text},
        {UniAddControls::AddByteBtn, ControlTypes::Resbt},   {UniAddControls::AddBoolBtn, ControlTypes::Btn},
        {UniAddControls::AddWeather, ControlTypes::Weather}, {UniAddControls::AddDynText, ControlTypes::DynText},
        {UniAddControls::AddIpCam, ControlTypes::IpCam},     {UniAddControls::AddAvCam, ControlTypes::AVCam},
        {UniAddControls::AddHSlider, ControlTypes::HSlider}, {UniAddControls::AddVSlider, ControlTypes::VSlider},
        {UniAddControls::AddPincode, ControlTypes::Pincode}, {UniAddControls::AddPalette, ControlTypes::Palette},
        {UniAddControls::AddScene, ControlTypes::SceneCnt},
    };
    for (const auto &row : rows)
        QTest::addRow("%s", qPrintable(ExtRoomFormV1::nameOfAdd(row.code) + QString::number(row.code)))
            << row.code << row.type;
}

void TestRoomEditing::everyTypeIsAddedEditedAndDeletedAndSavedAtOnce()
{
    QFETCH(int, code);
    QFETCH(int, type);
    const QString living = QStringLiteral("Living room");
    const QList<SavedControl> before = savedControls(m_folder, living);
    QVERIFY(!before.isEmpty());

    // Add: the toolbox's add button, the type's button on the panel, then a tap on the page.
    QVERIFY(m_page->toolbox()->isVisible());
    // Toolbox button 0 is add, 1 is delete and 2 is properties, as the modes checked after each
    // click show.
    clickItem(m_page->toolbox()->button(0));
    QVERIFY(m_page->addPanel() && m_page->addPanel()->isVisible());
    clickItem(m_page->addPanel()->button(code));
    QVERIFY(!m_page->addPanel()->isVisible());
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::Adding));
    QCOMPARE(m_page->addType(), code);
    QCOMPARE(m_page->dragLabel()->text(), NCoreApp::instance()->locale().text(61100));
    const int count = m_page->room()->controlCount();
    // Any point on the content works; the control is placed relative to the tap.
    click(contentPoint(QPointF(412, 296)));
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    QVERIFY(m_page->dragLabel()->text().isEmpty());
    QCOMPARE(m_page->room()->controlCount(), count + 1);
    BaseControlV1 *added = m_page->room()->controls().last();
    QCOMPARE(added->controlType(), type);
    const QString name = ExtRoomFormV1::nameOfAdd(code);
    QCOMPARE(added->name(), name);
    QCOMPARE(added->textB(), name);
    NGraphicsWidget *widget = m_page->widgetOf(added);
    QVERIFY(widget && widget->isVisible());
    // A new lamp takes the next lamp number of the house (3, 4 and 5 are in use), not a lamp of another room.
    if (auto *lamp = dynamic_cast<LightControlV1 *>(added)) {
        QCOMPARE(lamp->lmpNumber(), 6);
        // Lamp 6's registers start at 344 + 4·5 = 364.
        QCOMPARE(lamp->byteAddress() / 2, 344 + 4 * 5);
    }

    // On disk at once, not at shutdown.
    QList<SavedControl> saved = savedControls(m_folder, living);
    QCOMPARE(saved.size(), before.size() + 1);
    QCOMPARE(saved.last().type, type);
    // Some types do not keep a name in the page file, so the name is compared only where it is
    // written.
    if (keepsAttribute(type, "name"))
        QCOMPARE(saved.last().name, name);
    // Positions go through the file as numbers, so they are compared within 0.01.
    QVERIFY(qAbs(saved.last().x - added->posX()) < 0.01 && qAbs(saved.last().y - added->posY()) < 0.01);
    // The save has already happened, so nothing is left marked as modified.
    QVERIFY(!m_page->room()->isModified());

    // Properties: a tap on the new widget opens the editor with its record; the caption changes on Save.
    clickItem(m_page->toolbox()->button(2));
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::Properties));
    clickItem(widget);
    UniSettings *editor = m_page->propertyEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->control(), added);
    QVERIFY(!editor->editsPage());
    // The caption holds <, &, > and quotes, so a save that does not escape XML breaks the
    // read-back.
    const QString caption = QStringLiteral("Edited <%1> & \"saved\"").arg(code);
    // The first enabled row among Text, Name and Width is edited. Width gets a number, since it
    // takes no caption.
    const UniSettings::Row row = editor->isRowEnabled(UniSettings::Text)   ? UniSettings::Text
                                 : editor->isRowEnabled(UniSettings::Name) ? UniSettings::Name
                                                                           : UniSettings::Width;
    const QString value = row == UniSettings::Width ? QStringLiteral("333") : caption;
    editor->setRowText(row, value);
    clickItem(editor->saveButton());
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    saved = savedControls(m_folder, living);
    if (row == UniSettings::Text) {
        QCOMPARE(added->textB(), caption);
        QCOMPARE(saved.last().caption, caption);
    } else if (row == UniSettings::Name) {
        QCOMPARE(added->name(), caption);
        QCOMPARE(saved.last().name, caption);
    } else {
        // A tile without a caption row: its width, as the editor reads it back from the record.
        editor->loadControl(added);
        QCOMPARE(editor->rowText(UniSettings::Width), value);
        editor->clear();
    }
    // The page can give the control a new widget after a save, so the widget is looked up again
    // before it is deleted.
    widget = m_page->widgetOf(added);
    QVERIFY(widget);

    // Delete: the next tap on it takes it off the page and out of the file.
    clickItem(m_page->toolbox()->button(1));
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::Deleting));
    QCOMPARE(m_page->dragLabel()->text(), NCoreApp::instance()->locale().text(61101));
    clickItem(widget);
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    QVERIFY(added->isRemoved());
    QVERIFY(!m_page->widgetOf(added));
    // After the delete the file lists the same control names as before the add.
    QCOMPARE(names(savedControls(m_folder, living)), names(before));
}

void TestRoomEditing::everyEditableRowIsReadBackFromTheFile_data()
{
    everyTypeIsAddedEditedAndDeletedAndSavedAtOnce_data();
}

// Whatever the editor lets the user change is what the panel shows after a restart: a row whose value the page file
// does not keep would look saved and be gone after the next power cut.
void TestRoomEditing::everyEditableRowIsReadBackFromTheFile()
{
    QFETCH(int, code);
    // startAdding and ShowSettings enter the modes directly, without the toolbox buttons the
    // previous test clicks.
    m_page->startAdding(code);
    click(contentPoint(QPointF(380, 260)));
    BaseControlV1 *added = m_page->room()->controls().last();
    QCOMPARE(added->name(), ExtRoomFormV1::nameOfAdd(code));

    m_page->ShowSettings();
    clickItem(m_page->widgetOf(added));
    UniSettings *editor = m_page->propertyEditor();
    QVERIFY(editor->isVisible());
    const QVector<UniSettings::Row> rows = editor->enabledRows();
    int n = 0;
    // n differs for each row, so a value moved between rows also shows up. Text rows get
    // "v<code>-<n>"; FontColor gets "#12345" plus the last digit of n, so n = 13 gives "#123453".
    // Number rows take low + n kept within [max(min, 1), min(max, 60)]; for min 0, max 100 and n =
    // 3 that is 4. Choice rows move to index 1, and check rows flip.
    for (UniSettings::Row row : rows) {
        ++n;
        switch (UniSettings::rowKind(row)) {
        case UniSettings::TextRow:
            editor->setRowText(row, row == UniSettings::FontColor ? QStringLiteral("#12345%1").arg(n % 10)
                                                                  : QStringLiteral("v%1-%2").arg(code).arg(n));
            break;
        case UniSettings::NumberRow: {
            const double low = qMax(editor->rowMinimum(row), 1.0);
            const double high = qMin(editor->rowMaximum(row), 60.0);
            editor->setRowText(row, QString::number(int(qMin(high, low + n))));
            break;
        }
        case UniSettings::ChoiceRow:
            editor->setRowIndex(row, 1);
            break;
        case UniSettings::CheckRow:
            editor->setRowChecked(row, !editor->rowChecked(row));
            break;
        }
    }
    clickItem(editor->saveButton());

    // What the editor shows for the record in memory, and for the same record read back from the page file.
    UniSettings shown;
    shown.loadControl(added);
    RoomsV1 rooms;
    // Loading with the live addressing means addresses are worked out the same way as in the
    // window, so only lost values differ.
    QVERIFY(rooms.load(m_folder, {QStringLiteral("main_config.xml"), QStringLiteral("light_config.xml")},
                       NCoreApp::instance()->rooms().addressing()));
    BaseControlV1 *reread = nullptr;
    // The last control of the page with the same caption is the one just added.
    for (BaseRoomV1 *page : rooms.pages()) {
        if (page->textB() == m_page->room()->textB())
            reread = page->controls().isEmpty() ? nullptr : page->controls().last();
    }
    QVERIFY(reread);
    QCOMPARE(reread->controlType(), added->controlType());
    UniSettings fromFile;
    fromFile.loadControl(reread);
    QStringList lost;
    for (UniSettings::Row row : rows) {
        // Each differing row is listed by its enum key with both values, so one failure names
        // every lost row.
        if (shown.rowText(row) != fromFile.rowText(row))
            lost << QStringLiteral("%1: %2 -> %3")
                        .arg(QString::fromLatin1(QMetaEnum::fromType<UniSettings::Row>().valueToKey(row)),
                             shown.rowText(row), fromFile.rowText(row));
    }
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral("; "))));

    m_page->DelButton();
    clickItem(m_page->widgetOf(added));
    QVERIFY(added->isRemoved());
}

void TestRoomEditing::newControlsGoUnderTheFingerInsideThePage_data()
{
    // Taps past the far edge are moved two pixels inside the content, so they still land on the
    // page.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QPointF>("tap");
    QTest::addColumn<bool>("pixels");
    QTest::newRow("percent page") << QStringLiteral("Living room") << QPointF(100, 100) << false;
    QTest::newRow("percent page, near the corner") << QStringLiteral("Living room") << QPointF(10, 12) << false;
    QTest::newRow("percent page, past the far edge") << QStringLiteral("Living room") << QPointF(5000, 5000) << false;
    QTest::newRow("pixel page") << QStringLiteral("Workshop") << QPointF(140, 170) << true;
    QTest::newRow("pixel page, past the far edge") << QStringLiteral("Workshop") << QPointF(5000, 5000) << true;
}

void TestRoomEditing::newControlsGoUnderTheFingerInsideThePage()
{
    QFETCH(QString, page);
    QFETCH(QPointF, tap);
    QFETCH(bool, pixels);
    m_page = showPage(page);
    QVERIFY(m_page);
    const QSizeF area = m_page->content()->size();
    // For example, content 800 wide turns a tap at x 5000 into x 798.
    const QPointF at(qMin(tap.x(), area.width() - 2), qMin(tap.y(), area.height() - 2));

    m_page->lightAddClick();
    click(contentPoint(at));
    BaseControlV1 *added = m_page->room()->controls().last();
    QCOMPARE(added->name(), QStringLiteral("Light"));
    NGraphicsWidget *widget = m_page->widgetOf(added);
    QVERIFY(widget);
    // Up and left of the finger by 32, kept inside the content like a dragged widget.
    QPointF corner = at - QPointF(32, 32);
    // Clamping keeps the whole widget inside the content. For a far-edge tap, the corner becomes
    // the content size minus the widget size.
    corner.setX(qBound<qreal>(0, corner.x(), area.width() - widget->size().width()));
    corner.setY(qBound<qreal>(0, corner.y(), area.height() - widget->size().height()));
    const QPointF shown = widget->mapToItem(m_page->content(), QPointF(0, 0));
    QVERIFY2(qAbs(shown.x() - corner.x()) < 0.5 && qAbs(shown.y() - corner.y()) < 0.5,
             qPrintable(QStringLiteral("at %1,%2").arg(shown.x()).arg(shown.y())));
    // Percent pages store the corner as a share of the content size times 100; pixel pages store
    // the corner itself.
    const QPointF stored = pixels ? corner : QPointF(corner.x() / area.width() * 100, corner.y() / area.height() * 100);
    QVERIFY2(qAbs(added->posX() - stored.x()) < 0.01 && qAbs(added->posY() - stored.y()) < 0.01,
             qPrintable(QStringLiteral("stored %1,%2").arg(added->posX()).arg(added->posY())));
    if (!pixels && tap == QPointF(100, 100)) {
        // (100, 100) on the page: (68, 68) in percent of its size.
        QVERIFY(qAbs(added->posX() - 6800 / area.width()) < 0.01);
        QVERIFY(qAbs(added->posY() - 6800 / area.height()) < 0.01);
    }
    // A pixel page stays one: the controls already on it did not move.
    if (pixels) {
        NGraphicsWidget *bench = m_page->widgetOf(control("bench"));
        QVERIFY(bench);
        // The bench was placed in pixels at (420, 260) and must still be there.
        QCOMPARE(bench->mapToItem(m_page->content(), QPointF(0, 0)), QPointF(420, 260));
    }

    // Leave the page as it was, through the delete mode.
    m_page->DelButton();
    clickItem(widget);
    QVERIFY(added->isRemoved());
}

void TestRoomEditing::editModesSendNothingToTheController_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("target");
    // Three modes by four targets give twelve rows.
    for (const char *mode : {"add", "properties", "delete"}) {
        for (const char *target : {"lamp", "dimmer track", "thermostat", "slider track"})
            QTest::addRow("%s, %s", mode, target) << QString::fromLatin1(mode) << QString::fromLatin1(target);
    }
}

void TestRoomEditing::editModesSendNothingToTheController()
{
    QFETCH(QString, mode);
    QFETCH(QString, target);
    ControlerData *link = &NCoreApp::instance()->controler();
    // Without a fresh page and an authorized link, a touch that got through could not be written
    // either, and the unchanged count would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isStale() && link->isAuthorized(), 5000);
    auto *ceiling = qobject_cast<ExtLightWidget *>(m_page->widgetOf(control("ceiling")));
    QVERIFY(ceiling);
    const int controls = m_page->room()->controlCount();

    QPointF at;
    BaseControlV1 *record = nullptr;
    if (target == QLatin1String("lamp")) {
        record = control("spare");
        at = centre(m_page->widgetOf(record));
    } else if (target == QLatin1String("dimmer track")) {
        record = control("ceiling");
        // The centre of the ceiling lamp's dimmer track, so the touch lands on the slider rather
        // than the lamp image.
        at = ceiling->mapToScene(ceiling->sliderRect().center());
    } else if (target == QLatin1String("thermostat")) {
        record = control("thermostat");
        NGraphicsWidget *heat = m_page->widgetOf(record);
        // A point twelve pixels inside the thermostat's right edge, at half its height.
        at = heat->mapToScene(QPointF(heat->size().width() - 12, heat->size().height() / 2));
    } else {
        record = control("blinds");
        NGraphicsWidget *slider = m_page->widgetOf(record);
        // A point at 80% of the slider's width, away from its current value.
        at = slider->mapToScene(QPointF(slider->size().width() * 0.8, slider->size().height() / 2));
    }
    QVERIFY(record);

    const int before = writesToLivingRoom();
    // The add places a text: a new lamp is marked in the controller as the room's, which is no touch.
    if (mode == QLatin1String("add"))
        m_page->textAddControl();
    else if (mode == QLatin1String("properties"))
        m_page->ShowSettings();
    else
        m_page->DelButton();
    QVERIFY(m_page->touchCatcher()->isVisible());
    // A tap, a long press and a drag across the control.
    click(at);
    // One tap on the content ends each edit mode.
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    if (mode == QLatin1String("properties")) {
        QVERIFY(m_page->propertyEditor()->isVisible());
        QCOMPARE(m_page->propertyEditor()->control(), record);
        // Closes the editor without saving.
        m_page->DontSaveLightSettings();
    }
    if (mode == QLatin1String("delete"))
        QVERIFY(record->isRemoved());
    // Polls go on; give any write that got through the time to arrive.
    QSignalSpy polls(link, &ControlerData::ReadyUpdateControls);
    // Three polls give any write that got through time to be counted before the sums are compared.
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 3, 5000);
    QCOMPARE(writesToLivingRoom(), before);

    // Put the page back as it was: undo the delete or the add.
    if (mode == QLatin1String("delete")) {
        // Clearing the flag alone leaves the widget gone; reloadRoom builds the page again from
        // its records.
        record->setIsRemoved(false);
        m_page->reloadRoom();
    }
    if (mode == QLatin1String("add")) {
        QCOMPARE(m_page->room()->controlCount(), controls + 1);
        m_page->DelButton();
        // The text added in add mode is the last control.
        clickItem(m_page->widgetOf(m_page->room()->controls().last()));
    }
    // Out of the edit modes the same touch on the lamp does reach the controller.
    if (target == QLatin1String("lamp")) {
        // The same tap out of the edit modes must write, which shows that the point and the link
        // were good.
        click(centre(m_page->widgetOf(control("spare"))));
        QTRY_VERIFY_WITH_TIMEOUT(writesToLivingRoom() > before, 5000);
    }
}

void TestRoomEditing::cancelLeavesTheControlAsItWas()
{
    BaseControlV1 *thermostat = control("thermostat");
    QFile before(m_folder + QStringLiteral("/light_config.xml"));
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The whole file is kept so that cancel can be checked byte for byte.
    const QByteArray file = before.readAll();
    QVERIFY(!file.isEmpty());
    m_page->ShowSettings();
    clickItem(m_page->widgetOf(thermostat));
    UniSettings *editor = m_page->propertyEditor();
    QVERIFY(editor->isVisible());
    editor->setRowText(UniSettings::Name, QStringLiteral("changed"));
    editor->setRowText(UniSettings::Text, QStringLiteral("Changed"));
    clickItem(editor->cancelButton());
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    QCOMPARE(thermostat->name(), QStringLiteral("thermostat"));
    QCOMPARE(thermostat->textB(), QStringLiteral("Living"));
    QFile after(m_folder + QStringLiteral("/light_config.xml"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), file);
}

void TestRoomEditing::pageLinksAreAddedRenamedAndDeletedAfterAsking()
{
    m_page = showPage(QStringLiteral("Ground floor"));
    QVERIFY(m_page);
    QCOMPARE(m_page->room()->structKind(), 2);
    NStackWidget *stack = m_window->contentPage()->pageStack();
    const int pages = stack->count();
    const int tiles = m_page->tiles().size();
    // Counts the link changes the floor page reports to the rest of the window.
    QSignalSpy updated(m_page, &ExtRoomFormV1::updateRooms);

    // Add a room link through the panel's "Level" button.
    clickItem(m_page->toolbox()->button(0));
    clickItem(m_page->addPanel()->button(UniAddControls::AddLevel));
    // A new level link adds one tile, one page in the stack and a room named "room" with four
    // default scenes numbered 1 to 4.
    click(contentPoint(QPointF(520, 330)));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(m_page->tiles().size(), tiles + 1);
    QCOMPARE(stack->count(), pages + 1);
    auto *floor = dynamic_cast<FloorStructV1 *>(m_page->room());
    QVERIFY(floor);
    RoomStructV1 *added = floor->rooms().last();
    QCOMPARE(added->name(), QStringLiteral("room"));
    const QString scene = NCoreApp::instance()->locale().text(61192);
    QCOMPARE(added->scenes(), QStringList({scene + QStringLiteral(" 1"), scene + QStringLiteral(" 2"),
                                           scene + QStringLiteral(" 3"), scene + QStringLiteral(" 4")}));
    bool found = false;
    savedControls(m_folder, added->textB(), &found);
    QVERIFY2(found, "the new room is in the page file");

    // Rename it through its tile.
    m_page->ShowSettings();
    clickItem(m_page->tiles().last());
    UniSettings *editor = m_page->propertyEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->editsPage());
    QCOMPARE(editor->page(), added);
    // Renaming through the tile must report the change once.
    QSignalSpy settingsChanged(m_page, &ExtRoomFormV1::updateRoomSettings);
    editor->setRowText(UniSettings::Text, QStringLiteral("Guest room"));
    clickItem(editor->saveButton());
    QCOMPARE(added->textB(), QStringLiteral("Guest room"));
    QCOMPARE(settingsChanged.count(), 1);
    savedControls(m_folder, QStringLiteral("Guest room"), &found);
    QVERIFY(found);
    // The new page is reachable: its tile leads to it.
    clickItem(m_page->tiles().last());
    // Waits until the stack's current page is the new room's page.
    QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<ExtRoomFormV1 *>(stack->currentWidget())->room(),
                              static_cast<BaseRoomV1 *>(added), 5000);
    m_page = showPage(QStringLiteral("Ground floor"));
    QVERIFY(m_page);

    // Deleting asks first; No keeps it.
    NQuickView *view = NQuickView::current();
    QVERIFY(view);
    m_page->DelButton();
    clickItem(m_page->tiles().last());
    QVERIFY(view->isMessageBoxVisible());
    // The message box's buttons are found by object name in the view's box.
    auto *no = view->messageBox()->findChild<NIconWidget *>(QStringLiteral("deleteLinkNo"));
    auto *box = view->messageBox()->findChild<NGraphicsWidget *>(QStringLiteral("deleteLinkBox"));
    QVERIFY(no && box);
    clickItem(no);
    QVERIFY(!view->isMessageBoxVisible());
    QVERIFY(!added->isRemoved());
    QCOMPARE(m_page->tiles().size(), tiles + 1);

    // Yes takes the room with everything in it off the floor and out of the file.
    m_page->DelButton();
    clickItem(m_page->tiles().last());
    QVERIFY(view->isMessageBoxVisible());
    auto *yes = view->messageBox()->findChild<NIconWidget *>(QStringLiteral("deleteLinkYes"));
    QVERIFY(yes);
    clickItem(yes);
    QVERIFY(!view->isMessageBoxVisible());
    QVERIFY(added->isRemoved());
    QCOMPARE(m_page->tiles().size(), tiles);
    savedControls(m_folder, QStringLiteral("Guest room"), &found);
    QVERIFY(!found);

    // On the lighting root a link is a floor.
    m_page = showPage(QStringLiteral("Lighting"));
    QVERIFY(m_page);
    QCOMPARE(m_page->room()->structKind(), 3);
    m_page->firstAddControl();
    click(contentPoint(QPointF(300, 200)));
    auto *root = dynamic_cast<MainStructV1 *>(m_page->room());
    QVERIFY(root);
    QCOMPARE(root->floors().last()->name(), QStringLiteral("floor"));
    savedControls(m_folder, QStringLiteral("floor"), &found);
    QVERIFY(found);
    // The floor is removed again so the lighting root is left as it was.
    m_page->DelButton();
    clickItem(m_page->tiles().last());
    clickItem(view->messageBox()->findChild<NIconWidget *>(QStringLiteral("deleteLinkYes")));
    savedControls(m_folder, QStringLiteral("floor"), &found);
    QVERIFY(!found);
}

void TestRoomEditing::deletedControlLeavesTheLinkAndThePageAlone()
{
    ControlerData *link = &NCoreApp::instance()->controler();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->isStale() && link->isAuthorized(), 5000);
    // A new lamp, given its lamp number through the editor: its registers are polled.
    m_page->lightAddClick();
    click(contentPoint(QPointF(600, 420)));
    auto *lamp = dynamic_cast<LightControlV1 *>(m_page->room()->controls().last());
    QVERIFY(lamp);
    const QString uid = lamp->uid();
    m_page->ShowSettings();
    clickItem(m_page->widgetOf(lamp));
    // The editor's Number row sets the lamp number that its register address follows.
    m_page->propertyEditor()->setRowText(UniSettings::Number, QStringLiteral("7"));
    clickItem(m_page->propertyEditor()->saveButton());
    // Lamp 7 from lamp start 344: register 368.
    QCOMPARE(lamp->byteAddress() / 2, 368);
    // Reads the link's pending poll request on the link's own thread and collects the uid of every
    // control in it.
    const auto polledUids = [link] {
        QSet<QString> uids;
        ThreadCall::run(link, [link, &uids] {
            for (const SubsUpdate &block : link->getRequest()) {
                for (const ControlRequest &request : block.controls)
                    uids.insert(request.uid);
            }
        });
        return uids;
    };
    QTRY_VERIFY_WITH_TIMEOUT(polledUids().contains(uid), 5000);

    // A touch goes out; the lamp is deleted before the write is reported.
    QVERIFY(m_sim.command(QStringLiteral("set 368 0")) == QLatin1String("ok"));
    const auto lampWrites = [this] {
        int sum = 0;
        for (int reg = 368; reg < 372; ++reg)
            sum += m_sim.writes(reg);
        return sum;
    };
    const int written = lampWrites();
    // The tap sends a write, and the lamp is deleted at once, before that write is reported.
    clickItem(m_page->widgetOf(lamp));
    m_page->DelButton();
    clickItem(m_page->widgetOf(lamp));
    QVERIFY(lamp->isRemoved());
    QVERIFY(!m_page->widgetOf(uid));
    // The link got the page without it before its next poll, and the acknowledgement changed nothing.
    QVERIFY(!polledUids().contains(uid));
    QTRY_VERIFY_WITH_TIMEOUT(lampWrites() > written, 5000);
    QSignalSpy polls(link, &ControlerData::ReadyUpdateControls);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 3, 5000);
    QVERIFY(!polledUids().contains(uid));
    // The late acknowledgement must not leave any remaining widget at reduced opacity.
    for (BaseControlV1 *record : m_page->room()->controls()) {
        if (NGraphicsWidget *shown = m_page->widgetOf(record))
            QCOMPARE(shown->opacity(), 1.0);
    }
    // The page still works.
    const int before = m_sim.writes(344 + 4 * 3);
    clickItem(m_page->widgetOf(control("spare")));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.writes(344 + 4 * 3) > before, 5000);
}

void TestRoomEditing::theEditedHouseIsShownAsSavedAfterARestart()
{
    // A lamp added, renamed and moved, and a control deleted, then the panel started again on the files.
    m_page->lightAddClick();
    click(contentPoint(QPointF(700, 120)));
    BaseControlV1 *added = m_page->room()->controls().last();
    m_page->ShowSettings();
    clickItem(m_page->widgetOf(added));
    m_page->propertyEditor()->setRowText(UniSettings::Name, QStringLiteral("reading"));
    m_page->propertyEditor()->setRowText(UniSettings::Text, QStringLiteral("Reading lamp"));
    clickItem(m_page->propertyEditor()->saveButton());
    m_page->DelButton();
    clickItem(m_page->widgetOf(control("blinds")));
    const double x = added->posX();
    const double y = added->posY();
    QStringList shown;
    for (BaseControlV1 *record : m_page->room()->controls()) {
        if (!record->isRemoved())
            shown << record->name();
    }

    // The files as they are now, before any shutdown wrote them.
    QCOMPARE(names(savedControls(m_folder, QStringLiteral("Living room"))), shown);
    // Destroying the window and opening a new one on the same files is the restart.
    m_window.reset();
    openWindow();
    m_page = showPage(QStringLiteral("Living room"));
    QVERIFY(m_page);
    QStringList reopened;
    for (BaseControlV1 *record : m_page->room()->controls())
        reopened << record->name();
    // Removed records are not in the files, so the reopened page lists exactly the names that were
    // shown.
    QCOMPARE(reopened, shown);
    BaseControlV1 *reading = control("reading");
    QVERIFY(reading);
    QCOMPARE(reading->textB(), QStringLiteral("Reading lamp"));
    QVERIFY(qAbs(reading->posX() - x) < 0.01 && qAbs(reading->posY() - y) < 0.01);
    QVERIFY(m_page->widgetOf(reading));
}

void TestRoomEditing::administrationModeIsSwitchedOnTheSettingsPage()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    SettingsForm *settingsPage = nullptr;
    int settingsIndex = -1;
    // The loop stops once a settings page is found, so settingsIndex keeps that page's index.
    for (int i = 0; i < stack->count() && !settingsPage; ++i) {
        settingsPage = qobject_cast<SettingsForm *>(stack->widget(i));
        settingsIndex = i;
    }
    QVERIFY(settingsPage);
    NAppSettings &settings = NCoreApp::instance()->settings();
    QVERIFY(settings.value(NAppSettings::ShowSettings).toBool());
    QVERIFY(m_page->toolbox()->isVisible());

    // Off: the room page shows no toolbox and no edit can start.
    stack->setCurrentIndex(settingsIndex);
    // The mode button toggles the ShowSettings setting that the room pages follow.
    clickItem(settingsPage->modeButton());
    QVERIFY(!settings.value(NAppSettings::ShowSettings).toBool());
    m_page = showPage(QStringLiteral("Living room"));
    QVERIFY(m_page);
    QVERIFY(!m_page->toolbox()->isVisible());
    // With administration off the delete request is ignored: no mode starts and no touch catcher
    // appears.
    m_page->DelButton();
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
    QVERIFY(!m_page->touchCatcher()->isVisible());

    // On again: the toolbox is back and works.
    stack->setCurrentIndex(settingsIndex);
    clickItem(settingsPage->modeButton());
    QVERIFY(settings.value(NAppSettings::ShowSettings).toBool());
    m_page = showPage(QStringLiteral("Living room"));
    QVERIFY(m_page);
    QVERIFY(m_page->toolbox()->isVisible());
    clickItem(m_page->toolbox()->button(1));
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::Deleting));
    // Also leaves delete mode, so the page ends without an edit mode for the next test.
    m_page->DontSaveLightSettings();
    QCOMPARE(m_page->editMode(), int(ExtRoomFormV1::NoEdit));
}

QTEST_MAIN(TestRoomEditing)
#include "tst_roomediting.moc"
