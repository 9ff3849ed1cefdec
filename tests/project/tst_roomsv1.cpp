/*
 * Exercises the room-tree model end to end. RoomsV1::load reads project XML files written by
 * ProjectBuilder into one flat, numbered list of pages, and each page holds controls whose
 * register addresses come from a ControlAddressing. saveModified writes back only the files whose
 * trees changed, and applyBlocks copies register blocks read from the controller into the
 * controls. Smaller tests drive RoomStructV1, FloorStructV1 and MainStructV1 directly, with no
 * files, to pin down lookups, clamping rules and data-valid marks. Pages carry a projectKind: 1
 * for the light file, 2 for heat, 4 for main and 3 for any other file.
 */
#include "boolcontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "floorstructv1.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "nappsettings.h"
#include "projectbuilder.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"

#include <QtTest>

namespace {

// Returns the XML body of floorCount floor elements, each holding roomsPerFloor empty room
// elements. Names join the prefix, floor index and room index, so floors("L", 2, 1) gives floors
// LF0 and LF1 with rooms LF0R0 and LF1R0. With roomsPerFloor 0 the floors are empty; with
// floorCount 0 the result is an empty string.
QString floors(const QString &prefix, int floorCount, int roomsPerFloor)
{
    QString body;
    for (int f = 0; f < floorCount; ++f) {
        body += QString("<floor name=\"%1F%2\">").arg(prefix).arg(f);
        for (int r = 0; r < roomsPerFloor; ++r)
            body += QString("<room name=\"%1F%2R%3\"/>").arg(prefix).arg(f).arg(r);
        body += "</floor>";
    }
    return body;
}

// Lists page names in index order, so one comparison checks both which pages were loaded and their
// order.
QStringList pageNames(const RoomsV1 &rooms)
{
    QStringList names;
    for (int i = 0; i < rooms.pageCount(); ++i)
        names << rooms.pageAt(i)->name();
    return names;
}

} // namespace

class TestRoomsV1 : public QObject
{
    Q_OBJECT

private slots:

    void loadNumbersLightThenHeatThenMainThenOthers();
    void loadKeepsOnlyTheLastTreeOfAWellKnownFile();
    void unreadableFilesGiveEmptyRootsOfTheirKind_data();
    void unreadableFilesGiveEmptyRootsOfTheirKind();
    void pagesAndControlsGetDistinctUids();
    void loadUsesTheAddressingOfTheSettings();
    void addressingFollowsTheSettingsKeys_data();
    void addressingFollowsTheSettingsKeys();
    void lookupsReturnNullOrMinusOneOutOfRange();
    void lookupsByNumberAndLinks();
    void addControlOperationsPlaceEachType();
    void pageAttributeRules();
    void uniqueNameAppendsDigitsOnlyWhenTaken();
    void addPageAndKindQueries();
    void dataValidMarksFollowTheTypeRanges();
    void saveModifiedWritesOnlyTreesWithModifiedPages();
    void saveModifiedSkipsRemovedPagesAndControls();
    void saveModifiedNeverCreatesAMissingFile();
    void applyBlocksStoresAndDecodesEachRecord();
    void applyBlocksHandlesSplitShortAndOverrunBlocks();
    void applyBlocksDrivesSwitchesAndSensorsFromLamps();
    void applyBlocksIgnoresRemovedAndUnboundRecords();
};

void TestRoomsV1::loadNumbersLightThenHeatThenMainThenOthers()
{
    ProjectBuilder project;
    // The files are added, and later passed to load, in an order that differs from the expected
    // numbering. load puts the light, heat and main files first, in that order, and keeps the
    // remaining files in argument order (zeta before alpha).
    project.page("main_config.xml", floors("M", 1, 2), "name=\"M\"")
        .page("zeta.xml", floors("Z", 1, 0), "name=\"Z\"")
        .page("heat_config.xml", floors("H", 1, 1), "name=\"H\"")
        .page("alpha.xml", "", "name=\"A\"")
        .page("light_config.xml", floors("L", 2, 1), "name=\"L\"");
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(),
                       {"main_config.xml", "zeta.xml", "heat_config.xml", "alpha.xml", "light_config.xml"}));
    // Each tree contributes its root page followed, depth first, by every floor and that floor's
    // rooms. alpha.xml has no floors, so it contributes only its root A.
    QCOMPARE(pageNames(rooms), (QStringList{"L", "LF0", "LF0R0", "LF1", "LF1R0", "H", "HF0", "HF0R0", "M", "MF0",
                                            "MF0R0", "MF0R1", "Z", "ZF0", "A"}));
    // Page numbers are one-based positions in this list.
    for (int i = 0; i < rooms.pageCount(); ++i)
        QCOMPARE(rooms.pageAt(i)->number(), i + 1);
    QCOMPARE(rooms.lightProject()->projectKind(), 1);
    QCOMPARE(rooms.heatProject()->projectKind(), 2);
    QCOMPARE(rooms.mainProject()->projectKind(), 4);
    // Only the two files without a well-known name land in otherProjects, in argument order.
    QCOMPARE(rooms.otherProjects().size(), 2);
    QCOMPARE(rooms.otherProjects().at(0)->fileName(), QString("zeta.xml"));
    QCOMPARE(rooms.otherProjects().at(0)->projectKind(), 3);
    // Every page takes the kind of the file it was read from, down to the rooms.
    QCOMPARE(rooms.lightProject()->floors().at(1)->rooms().at(0)->projectKind(), 1);
    QCOMPARE(rooms.mainProject()->floors().at(0)->projectKind(), 4);
    // Kind 3 pages are the roots Z and A plus floor ZF0.
    QCOMPARE(rooms.pagesOfKind(3).size(), 3);
    QCOMPARE(rooms.rootOfKind(2), static_cast<BaseRoomV1 *>(rooms.heatProject()));
    // rootOfKind finds only the light, heat and main roots; other files have kind 3 but yield no
    // root.
    QCOMPARE(rooms.rootOfKind(3), nullptr);
    // Indices out of range on either side give null.
    QCOMPARE(rooms.pageAt(-1), nullptr);
    QCOMPARE(rooms.pageAt(rooms.pageCount()), nullptr);

    // Loading again replaces everything.
    QVERIFY(rooms.load(project.folder(), {"alpha.xml"}));
    // The second load, with only alpha.xml, leaves no trace of the first: the list holds one page
    // and the main root is gone.
    QCOMPARE(pageNames(rooms), QStringList{"A"});
    QCOMPARE(rooms.mainProject(), nullptr);
}

void TestRoomsV1::loadKeepsOnlyTheLastTreeOfAWellKnownFile()
{
    ProjectBuilder project;
    project.page("main_config.xml", floors("M", 1, 1), "name=\"M\"");
    RoomsV1 rooms;
    // Naming main_config.xml twice still yields one tree: 3 pages (root, floor, room) rather than
    // 6.
    rooms.load(project.folder(), {"main_config.xml", "main_config.xml"});
    QCOMPARE(rooms.pageCount(), 3);
    QCOMPARE(pageNames(rooms), (QStringList{"M", "MF0", "MF0R0"}));
}

void TestRoomsV1::unreadableFilesGiveEmptyRootsOfTheirKind_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<int>("kind");
    // Each row is a file that load cannot parse: absent, a wrong root element, unclosed elements,
    // binary bytes, or no bytes at all. The kind follows the file name, so other.xml gives 3.
    QTest::newRow("missing main") << "main_config.xml" << QByteArray() << 4;
    QTest::newRow("wrong root") << "light_config.xml" << QByteArray("<config name=\"x\"><floor/></config>") << 1;
    QTest::newRow("truncated") << "heat_config.xml" << QByteArray("<subsystems name=\"x\"><floor name=\"f\">") << 2;
    QTest::newRow("binary") << "other.xml" << QByteArray("\x00\xff\xfe<<>>", 7) << 3;
    QTest::newRow("empty") << "other.xml" << QByteArray("") << 3;
}

void TestRoomsV1::unreadableFilesGiveEmptyRootsOfTheirKind()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    ProjectBuilder project;
    // A null content means the file is never created, unlike the empty row, whose file exists with
    // zero bytes.
    if (!content.isNull())
        project.file(fileName, content);
    project.page("alpha.xml", "<floor name=\"F\"/>", "name=\"A\"");
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), {fileName, "alpha.xml"}));
    // The unreadable file still takes page 0 as an empty root, followed by alpha's root and its
    // floor F. So load returns true and reports 3 pages.
    QCOMPARE(rooms.pageCount(), 3);
    BaseRoomV1 *empty = rooms.pageAt(0);
    QTEST(empty->projectKind(), "kind");
    QVERIFY(empty->name().isEmpty());
    // The test treats the empty root as a MainStructV1 whatever its kind: it has no floors and
    // keeps the file name it was read from.
    QCOMPARE(static_cast<MainStructV1 *>(empty)->floors().size(), 0);
    QCOMPARE(empty->controlCount(), 0);
    QCOMPARE(static_cast<MainStructV1 *>(empty)->fileName(), fileName);
    QCOMPARE(rooms.pageAt(1)->name(), QString("A"));
}

void TestRoomsV1::pagesAndControlsGetDistinctUids()
{
    ProjectBuilder project;
    // One root, one floor and one room make three pages; the lamp, switch, sensor and byte counter
    // make four controls, so seven objects in all.
    project.page("main_config.xml", "<lamp/><switch/><floor><room><sensor/><bytecnt/></room></floor>");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    QSet<QString> uids;
    int objects = 0;
    for (BaseRoomV1 *page : rooms.pages()) {
        uids.insert(page->uid());
        ++objects;
        for (BaseControlV1 *control : page->controls()) {
            uids.insert(control->uid());
            ++objects;
        }
    }
    QCOMPARE(objects, 7);
    // An equal set size and object count means no two objects share a uid.
    QCOMPARE(uids.size(), objects);
    for (const QString &uid : uids)
        QVERIFY(uid.startsWith("rst"));
}

void TestRoomsV1::loadUsesTheAddressingOfTheSettings()
{
    ProjectBuilder project;
    project.page("light_config.xml", "<lamp lmpNumber=\"2\"/><heat swcNumber=\"3\"/>");
    // Two projects open in one process, each read with its own settings: neither sees the other's.
    RoomsV1 rooms;
    // Both RoomsV1 objects read the same file and only the addressing differs, so every address
    // difference below comes from the addressing.
    rooms.load(project.folder(), project.pageFiles(), ControlAddressing(100, 50));
    RoomsV1 other;
    other.load(project.folder(), project.pageFiles(), ControlAddressing(400, 230));
    auto *lamp = dynamic_cast<LightControlV1 *>(rooms.pageAt(0)->controlAt(0));
    auto *heat = dynamic_cast<HeatControlV1 *>(rooms.pageAt(0)->controlAt(1));
    auto *otherLamp = dynamic_cast<LightControlV1 *>(other.pageAt(0)->controlAt(0));
    auto *otherHeat = dynamic_cast<HeatControlV1 *>(other.pageAt(0)->controlAt(1));
    QVERIFY(lamp && heat && otherLamp && otherHeat);
    // Light registers start at lightStart and take four per lamp number: 2 * (100 + 4 * (2 - 1)) =
    // 208. Heat registers take two per switch number from heatStart: 2 * (50 + 2 * (3 - 1)) = 108.
    // With (400, 230) the same rules give 808 and 468, and in each case byteAddress is twice the
    // register.
    QCOMPARE(lamp->byteAddress(), 208);
    QCOMPARE(heat->byteAddress(), 108);
    QCOMPARE(otherLamp->byteAddress(), 808);
    QCOMPARE(otherHeat->byteAddress(), 468);
    QCOMPARE(other.addressing(), ControlAddressing(400, 230));

    // A lamp added to a page later (editing) takes the project's registers, and so does a new number.
    LightControlV1 *added = other.pageAt(0)->addLamp("new", "New", 0, 0);
    added->setLmpNumber(6);
    // Lamp 6 sits at register 400 + 4 * (6 - 1) = 420, so byte address 840.
    QCOMPARE(added->byteAddress(), 2 * (400 + 4 * 5));
    // A room appended to a floor that carries an addressing uses it for controls added afterwards:
    // the new heat control sits at register 230, byte 460.
    auto *room = new RoomStructV1;
    QScopedPointer<FloorStructV1> floor(new FloorStructV1);
    floor->setAddressing(ControlAddressing(400, 230));
    floor->appendRoom(room);
    QCOMPARE(room->addHeat("h", "H", 0, 0)->byteAddress(), 2 * 230);
}

void TestRoomsV1::addressingFollowsTheSettingsKeys_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("light");
    QTest::addColumn<int>("heat");
    // The lightstart and heatstart keys set the two starts; without them the defaults are 310 and
    // 150.
    QTest::newRow("both set") << QByteArray("<config version=\"2\"><lightstart value=\"400\"/><heatstart value=\"230\"/></config>") << 400 << 230;
    QTest::newRow("neither: defaults") << QByteArray("<config version=\"2\"/>") << 310 << 150;
    // "4x" does not parse and keeps the light default, while the surrounding spaces in " 77 " are
    // accepted.
    QTest::newRow("garbage keeps the default") << QByteArray("<config version=\"2\"><lightstart value=\"4x\"/><heatstart value=\" 77 \"/></config>") << 310 << 77;
}

void TestRoomsV1::addressingFollowsTheSettingsKeys()
{
    QFETCH(QByteArray, config);
    ProjectBuilder project;
    project.file("config.xml", config);
    NAppSettings settings;
    QVERIFY(settings.load(project.path("config.xml")));
    const ControlAddressing addressing = ControlAddressing::fromSettings(settings);
    QTEST(addressing.lightStart(), "light");
    QTEST(addressing.heatStart(), "heat");
}

void TestRoomsV1::lookupsReturnNullOrMinusOneOutOfRange()
{
    RoomStructV1 room;
    LightControlV1 *lamp = room.addLamp("l", "L", 1, 2);
    // controlAt accepts only 0 .. controlCount() - 1; with one control here, -1 and 1 both give
    // null.
    QCOMPARE(room.controlAt(-1), nullptr);
    QCOMPARE(room.controlAt(1), nullptr);
    QCOMPARE(room.controlAt(0), static_cast<BaseControlV1 *>(lamp));
    // Unknown uids give -1 from indexOfUid and null from controlByUid.
    QCOMPARE(room.indexOfUid("rst-none"), -1);
    QCOMPARE(room.controlByUid("rst-none"), nullptr);
    QCOMPARE(room.indexOfUid(lamp->uid()), 0);
    QCOMPARE(room.controlByUid(lamp->uid()), static_cast<BaseControlV1 *>(lamp));
    // Appending null is refused with -1 instead of an index.
    QCOMPARE(room.appendControl(nullptr), -1);

    MainStructV1 root;
    FloorStructV1 *floor = root.addFloor("f", "F", 0, 0);
    RoomStructV1 *r = floor->addRoom("r", "R", 0, 0);
    r->setUid("rst77");
    floor->setUid("rst78");
    QCOMPARE(floor->roomByUid("rst77"), r);
    // roomByUid searches only the floor's rooms, so the floor's own uid is not found.
    QCOMPARE(floor->roomByUid("rst78"), nullptr);
    QCOMPARE(root.floorByUid("rst78"), floor);
    // appendRoom returns the new room's index, which is 1 after the room added above; createPage
    // clamps the negative x position to 0.
    QCOMPARE(floor->appendRoom(createPage<RoomStructV1>("x", "X", -3, 4)), 1);
    QCOMPARE(floor->rooms().at(1)->posX(), 0.0);
    // structKind gives the tree level: 3 for the root, 2 for a floor, 1 for a room and 0 for a
    // bare BaseRoomV1.
    QCOMPARE(root.structKind(), 3);
    QCOMPARE(floor->structKind(), 2);
    QCOMPARE(r->structKind(), 1);
    QCOMPARE(BaseRoomV1().structKind(), 0);
}

void TestRoomsV1::lookupsByNumberAndLinks()
{
    RoomStructV1 room;
    // Two switches share number 5, which shows that switchByNumber returns the first one in
    // control order.
    room.addSwitch("s1", "", 0, 0)->setSwcNumber(4);
    SwitchControlV1 *s2 = room.addSwitch("s2", "", 0, 0);
    s2->setSwcNumber(5);
    room.addSwitch("s3", "", 0, 0)->setSwcNumber(5);
    SensorControlV1 *p = room.addSensor("p", "", 0, 0);
    p->setSnrNumber(9);
    LightControlV1 *a = room.addLamp("a", "", 0, 0);
    LightControlV1 *b = room.addLamp("b", "", 0, 0);
    a->setLinkSwitch3(5);
    a->setLinkSensor(9);
    b->setLinkSwitch1(4);
    QCOMPARE(room.switches().size(), 3);
    QCOMPARE(room.switchByNumber(5), s2);
    QCOMPARE(room.switchByNumber(6), nullptr);
    QCOMPARE(room.sensorByNumber(9), p);
    QCOMPARE(room.sensorByNumber(1), nullptr);
    // A lamp counts as linked when any of its switch link slots names the number: a through
    // linkSwitch3, b through linkSwitch1.
    QCOMPARE(room.lampsLinkedToSwitch(5), QList<LightControlV1 *>{a});
    QCOMPARE(room.lampsLinkedToSwitch(4), QList<LightControlV1 *>{b});
    QCOMPARE(room.lampsLinkedToSensor(9), QList<LightControlV1 *>{a});
    // No lamp links to sensor 3, so the result is an empty list.
    QVERIFY(room.lampsLinkedToSensor(3).isEmpty());
}

void TestRoomsV1::addControlOperationsPlaceEachType()
{
    RoomStructV1 room;
    int added = 0;
    // Every type in ControlTypes::recordTypes except Status builds a control through addControl;
    // Status yields null.
    for (int type : ControlTypes::recordTypes()) {
        BaseControlV1 *control = room.addControl(type, "n", "t", 5, 6);
        if (type == ControlTypes::Status) {
            QCOMPARE(control, nullptr);
            continue;
        }
        ++added;
        QVERIFY(control);
        QCOMPARE(control->controlType(), type);
        QCOMPARE(control->name(), QString("n"));
        QCOMPARE(control->textB(), QString("t"));
        QCOMPARE(control->posX(), 5.0);
        QCOMPARE(control->posY(), 6.0);
        // Each new control goes to the end of the list.
        QCOMPARE(room.controls().last(), control);
    }
    QCOMPARE(room.controlCount(), added);
    // 19 record types produce a control, which pins the number of types addControl builds.
    QCOMPARE(added, 19);
    // addControl builds nothing for Base or for type 2, so both give null and the count stays as
    // it was.
    QCOMPARE(room.addControl(ControlTypes::Base, "", "", 0, 0), nullptr);
    QCOMPARE(room.addControl(2, "", "", 0, 0), nullptr);
    // Negative positions are clamped to 0 for controls, just as for pages.
    QCOMPARE(room.addLamp("l", "", -5, 0)->posX(), 0.0);
}

void TestRoomsV1::pageAttributeRules()
{
    RoomStructV1 room;
    // A new page has z index 1, width 64, font colour #000 and the image forward.png.
    QCOMPARE(room.zIndex(), 1.0);
    QCOMPARE(room.width(), 64);
    QCOMPARE(room.fontColor(), QString("#000"));
    // setPosX clamps -5 to 0.
    room.setPosX(-5);
    QCOMPARE(room.posX(), 0.0);
    // setZIndex ignores values outside 0 .. 1: 1.5 leaves 1.0, 0.2 is taken, and then -1 leaves
    // 0.2.
    room.setZIndex(1.5);
    QCOMPARE(room.zIndex(), 1.0);
    room.setZIndex(0.2);
    room.setZIndex(-1);
    QCOMPARE(room.zIndex(), 0.2);
    QCOMPARE(room.cont_image(), QString("forward.png"));
    room.setCont_image("img/door.png");
    QCOMPARE(room.cont_image(), QString("img/door.png"));
}

void TestRoomsV1::uniqueNameAppendsDigitsOnlyWhenTaken()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"Kitchen\"/>", "name=\"Home\"");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    // A name that no page uses comes back unchanged.
    QCOMPARE(rooms.uniqueName("Hall"), QString("Hall"));
    // The floor already uses Kitchen, so each call must append a non-negative number. The call is
    // repeated because the test fixes only the form of the suffix, not its digits.
    for (int i = 0; i < 20; ++i) {
        const QString name = rooms.uniqueName("Kitchen");
        QVERIFY(name.startsWith("Kitchen"));
        QVERIFY(name.size() > 7);
        bool ok = false;
        // mid(7) drops the seven letters of Kitchen, and the rest must parse as a whole number.
        QVERIFY(name.mid(7).toLongLong(&ok) >= 0);
        QVERIFY(ok);
    }
}

void TestRoomsV1::addPageAndKindQueries()
{
    ProjectBuilder project;
    project.page("light_config.xml", "<floor name=\"F\"/>");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    FloorStructV1 *floor = rooms.lightProject()->floors().first();
    RoomStructV1 *room = floor->addRoom("new", "", 0, 0);
    // The kind is set by hand before addPage, so pagesOfKind(1) then counts the root, the floor
    // and the new room.
    room->setProjectKind(1);
    // addPage appends the page to the flat list and gives it a fresh rst uid that differs from the
    // floor's.
    rooms.addPage(room);
    QCOMPARE(rooms.pageCount(), 3);
    QVERIFY(room->uid().startsWith("rst"));
    QVERIFY(room->uid() != floor->uid());
    QCOMPARE(rooms.pagesOfKind(1).size(), 3);
    QVERIFY(rooms.pagesOfKind(2).isEmpty());
    QCOMPARE(rooms.rootOfKind(1), static_cast<BaseRoomV1 *>(rooms.lightProject()));
    // Only a light file was loaded, so there is no main root.
    QCOMPARE(rooms.rootOfKind(4), nullptr);
    // clear empties the list and forgets the light root.
    rooms.clear();
    QCOMPARE(rooms.pageCount(), 0);
    QCOMPARE(rooms.lightProject(), nullptr);
}

void TestRoomsV1::dataValidMarksFollowTheTypeRanges()
{
    RoomStructV1 room;
    BoolControlV1 *boolcnt = room.addBoolCnt("", "", 0, 0); // 100
    LightControlV1 *lamp = room.addLamp("", "", 0, 0);      // 105
    // Types 112 and 113 are built by number through addControl, and both are cast to
    // DynamicControlV1.
    auto *palette = static_cast<DynamicControlV1 *>(room.addControl(112, "", "", 0, 0));
    auto *scene = static_cast<DynamicControlV1 *>(room.addControl(113, "", "", 0, 0));
    room.addSwitch("", "", 0, 0);
    LightControlV1 *removed = room.addLamp("", "", 0, 0);
    removed->setIsRemoved(true);

    // Marking every index shows which controls accept the mark: types 100, 105 and 112 do, while
    // 113 and the removed lamp do not.
    for (int i = 0; i < room.controlCount(); ++i)
        room.setDataValid(i, true);
    // Indices -1 and 99 are out of range and must be ignored.
    room.setDataValid(-1, true);
    room.setDataValid(99, true);
    QVERIFY(boolcnt->dataValid());
    QVERIFY(lamp->dataValid());
    QVERIFY(palette->dataValid());
    QVERIFY(!scene->dataValid());
    QVERIFY(!removed->dataValid());

    // clearDataValid resets types 100 and 105 but leaves 112 set.
    room.clearDataValid();
    QVERIFY(!boolcnt->dataValid());
    QVERIFY(!lamp->dataValid());
    QVERIFY(palette->dataValid()); // 112 is outside the cleared range
    // setDataValid with false on index 1, the lamp, keeps it unset.
    room.setDataValid(1, false);
    QVERIFY(!lamp->dataValid());
}

void TestRoomsV1::saveModifiedWritesOnlyTreesWithModifiedPages()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"MF\"/>", "name=\"M\"")
        .page("light_config.xml", "<floor name=\"LF\"><room name=\"LR\"/></floor>", "name=\"L\"")
        .page("a.xml", "", "name=\"A\"")
        .page("b.xml", "", "name=\"B\"");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    // Snapshots taken before any save let later comparisons prove byte for byte that a file was
    // not rewritten.
    const QByteArray mainBefore = project.read("main_config.xml");
    const QByteArray aBefore = project.read("a.xml");
    // Nothing is modified yet, so saveModified returns false.
    QVERIFY(!rooms.saveModified(project.folder()));
    // The test uses the absence of cont_image as the sign that light_config.xml was not rewritten.
    QCOMPARE(project.read("light_config.xml").contains("cont_image"), false);

    BaseRoomV1 *lightRoom = rooms.lightProject()->floors().at(0)->rooms().at(0);
    // Marking one room modified is enough to rewrite its whole tree with the new textB, while
    // main_config.xml and a.xml stay byte-identical.
    lightRoom->setIsModified(true);
    lightRoom->setTextB("Changed");
    QVERIFY(rooms.saveModified(project.folder()));
    QVERIFY(project.read("light_config.xml").contains("textB=\"Changed\""));
    QCOMPARE(project.read("main_config.xml"), mainBefore);
    QCOMPARE(project.read("a.xml"), aBefore);

    // otherProjects().at(1) is b.xml; modifying its root rewrites only b.xml, although a.xml has
    // the same kind.
    rooms.otherProjects().at(1)->setIsModified(true);
    rooms.otherProjects().at(1)->setTextB("Bee");
    QVERIFY(rooms.saveModified(project.folder()));
    QVERIFY(project.read("b.xml").contains("textB=\"Bee\""));
    // The other trees of the same kind are not written with it.
    QCOMPARE(project.read("a.xml"), aBefore);
    QCOMPARE(project.read("main_config.xml"), mainBefore);
}

void TestRoomsV1::saveModifiedSkipsRemovedPagesAndControls()
{
    ProjectBuilder project;
    project.page(
        "main_config.xml",
        "<lamp name=\"keep\"/><lamp name=\"drop\"/><floor name=\"F1\"/><floor name=\"F2\"><room name=\"R\"/></floor>");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    MainStructV1 *root = rooms.mainProject();
    // The second lamp and floor F2, with its room, are marked removed, and the root is then marked
    // modified so that the tree is written.
    root->controlAt(1)->setIsRemoved(true);
    root->floors().at(1)->setIsRemoved(true);
    root->setIsModified(true);
    QVERIFY(rooms.saveModified(project.folder()));
    // Reloading shows what was written: the unnamed root and F1 remain, F2 and R are gone, and
    // only the lamp named keep survives.
    rooms.load(project.folder(), project.pageFiles());
    QCOMPARE(pageNames(rooms), (QStringList{"", "F1"}));
    QCOMPARE(rooms.mainProject()->controlCount(), 1);
    QCOMPARE(rooms.mainProject()->controlAt(0)->name(), QString("keep"));
}

void TestRoomsV1::saveModifiedNeverCreatesAMissingFile()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"F\"/>");
    RoomsV1 rooms;
    rooms.load(project.folder(), project.pageFiles());
    // The file is deleted after loading, and its floor (page 1) is then marked modified.
    QVERIFY(QFile::remove(project.path("main_config.xml")));
    rooms.pageAt(1)->setIsModified(true);
    // saveModified still reports true, yet the file is not recreated.
    QVERIFY(rooms.saveModified(project.folder()));
    QVERIFY(!QFile::exists(project.path("main_config.xml")));
}

void TestRoomsV1::applyBlocksStoresAndDecodesEachRecord()
{
    RoomStructV1 room;
    auto *byte = room.addByteCnt("", "", 0, 0);
    byte->setByteAddress(20); // register 10 + base 100
    auto *odd = room.addByteCnt("", "", 0, 0);
    odd->setByteAddress(25); // register 12, high byte
    // Fourteen bytes cover the seven registers 110 .. 117; byte 0 is 7 and byte 5 is set to 0x2a.
    QByteArray bytes = QByteArray::fromHex("0700000000000000000000000000");
    bytes[5] = char(0x2a);
    // With base 100, the first control's register 10 maps to block register 110 at byte offset 0,
    // and the second's register 12 maps to 112 at byte offset 4.
    room.applyBlocks({RegisterBlock(110, 117, bytes)}, 100);
    // The first control keeps four bytes from its offset and decodes 7. The odd address takes six
    // bytes from offset 4 and decodes 42 from byte 5, the high byte of its register.
    QCOMPARE(byte->data(), bytes.left(4));
    QCOMPARE(byte->value(), 7.0);
    QCOMPARE(odd->data(), bytes.mid(4, 6));
    QCOMPARE(odd->value(), 42.0);

    // No blocks: nothing changes, not even the switches.
    byte->setValue(1);
    // An empty block list must leave earlier values in place.
    room.applyBlocks({}, 100);
    QCOMPARE(byte->value(), 1.0);
}

void TestRoomsV1::applyBlocksHandlesSplitShortAndOverrunBlocks()
{
    RoomStructV1 room;
    auto *first = room.addByteCnt("", "", 0, 0);
    first->setByteAddress(0);
    auto *atEnd = room.addByteCnt("", "", 0, 0);
    atEnd->setByteAddress(6); // register 3, needs registers 3 and 4
    auto *second = room.addByteCnt("", "", 0, 0);
    second->setByteAddress(20); // register 10: in the second block
    auto *shortRead = room.addByteCnt("", "", 0, 0);
    shortRead->setByteAddress(24); // register 12: beyond what the short read delivered
    auto *outside = room.addByteCnt("", "", 0, 0);
    outside->setByteAddress(1000);
    outside->setData("old");

    const QList<RegisterBlock> blocks = {
        RegisterBlock(0, 4, QByteArray::fromHex("0100000000000200")), // register 3 only half covered
        RegisterBlock(10, 14, QByteArray::fromHex("05000000")),       // short: 2 of 4 registers
        RegisterBlock(50, 60, QByteArray()),                          // failed read
    };
    // With base 0, half the byte address is the block register directly.
    room.applyBlocks(blocks, 0);
    // first reads byte 0 of block one, giving 1. atEnd gets the two bytes left at offset 6, too
    // few to decode. second reads the start of block two, giving 5. shortRead, at offset 4 of
    // block two, finds no bytes and ends empty. outside, at register 500, lies in no block and
    // keeps "old".
    QCOMPARE(first->value(), 1.0);
    QCOMPARE(atEnd->data(), QByteArray::fromHex("0200"));
    QCOMPARE(atEnd->value(), 0.0); // too few bytes: not decoded
    QCOMPARE(second->value(), 5.0);
    QCOMPARE(shortRead->data(), QByteArray());
    QCOMPARE(shortRead->value(), 0.0);
    QCOMPARE(outside->data(), QByteArray("old"));

    // A block whose end lies far beyond its bytes never reads past them.
    room.applyBlocks({RegisterBlock(0, 1000000, QByteArray::fromHex("0900"))}, 0);
    // The two available bytes go to first. outside now lies inside the block's register range but
    // past its bytes, so its data is cleared to empty instead of kept.
    QCOMPARE(first->data(), QByteArray::fromHex("0900"));
    QCOMPARE(outside->data(), QByteArray());
}

void TestRoomsV1::applyBlocksDrivesSwitchesAndSensorsFromLamps()
{
    RoomStructV1 room;
    // With lightStart 0, lamp n occupies registers 4 * (n - 1) .. 4 * n - 1, so the eight bytes
    // cover lamps 1 and 2.
    room.setAddressing(ControlAddressing(0, ControlAddressing::DefaultHeatStart));
    SwitchControlV1 *sw = room.addSwitch("", "", 0, 0);
    sw->setSwcNumber(6);
    SwitchControlV1 *other = room.addSwitch("", "", 0, 0);
    other->setSwcNumber(1);
    // The switch is set on beforehand, so a reset by applyBlocks is visible.
    other->setState(1);
    SensorControlV1 *sensor = room.addSensor("", "", 0, 0);
    sensor->setSnrNumber(4);
    SensorControlV1 *lonely = room.addSensor("", "", 0, 0);
    lonely->setSnrNumber(8);
    LightControlV1 *lamp = room.addLamp("", "", 0, 0);
    lamp->setLmpNumber(1); // registers 0..3
    LightControlV1 *lamp2 = room.addLamp("", "", 0, 0);
    lamp2->setLmpNumber(2); // registers 4..7

    // Lamp 1: on, sensor 4 active (bit 1 clear), scene switch 6 with value 0x33.
    // Lamp 2: sensor 4 inactive (bit 1 set), the same scene switch with 0x44.
    const QByteArray bytes = QByteArray::fromHex("0100000004000633"
                                                 "0300000004000644");
    // One block of eight registers covers both lamps.
    room.applyBlocks({RegisterBlock(0, 8, bytes)}, 0);
    QCOMPARE(lamp->offFlag(), 0);
    QCOMPARE(sw->state(), 1);
    QCOMPARE(sw->linkValue(), 0x33); // the first lamp to name the switch wins
    QCOMPARE(other->state(), 0);     // reset at the start of the cycle
    QCOMPARE(sensor->state(), 0);    // the last lamp linked to the sensor decides
    QCOMPARE(lonely->state(), 3);    // no lamp names it
}

void TestRoomsV1::applyBlocksIgnoresRemovedAndUnboundRecords()
{
    RoomStructV1 room;
    // Each control here must be left alone or limited by applyBlocks: a removed one, addresses
    // below zero and at the int limit, and a text control whose maximum is far above what may be
    // stored.
    auto *removed = room.addByteCnt("", "", 0, 0);
    removed->setIsRemoved(true);
    auto *negative = room.addByteCnt("", "", 0, 0);
    negative->setByteAddress(-2);
    auto *huge = room.addByteCnt("", "", 0, 0);
    huge->setByteAddress(std::numeric_limits<int>::max());
    auto *text = room.addDynTextCnt("", "", 0, 0);
    text->setMaximum(2000000000);
    text->setByteAddress(0);
    const QByteArray bytes = QByteArray::fromHex("0900") + QByteArray("Hello") + QByteArray(300, '\0');
    room.applyBlocks({RegisterBlock(0, 200, bytes)}, 0);
    QVERIFY(removed->data().isEmpty());
    QVERIFY(negative->data().isEmpty());
    QVERIFY(huge->data().isEmpty());
    // The text control's data comes out at exactly MaxDataLength, not at its maximum of
    // 2000000000.
    QCOMPARE(text->data().size(), DynamicControlV1::MaxDataLength);
    // After a second pass with base -1, the text data still has MaxDataLength bytes.
    room.applyBlocks({RegisterBlock(0, 200, bytes)}, -1);
    QCOMPARE(text->data().size(), DynamicControlV1::MaxDataLength);
    // A base register near the top of the range must not wrap into a block.
    huge->setByteAddress(std::numeric_limits<int>::max() - 1);
    // The block spans the whole int range, and adding the base int max to the register (about int
    // max / 2) would overflow. The control must still get nothing.
    room.applyBlocks({RegisterBlock(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), bytes)},
                     std::numeric_limits<int>::max());
    QVERIFY(huge->data().isEmpty());
}

// Runs the test class with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRoomsV1)
#include "tst_roomsv1.moc"
