// The two dialogs of the room page on their own: what their choosers hold for a page and the values they report.

#include "baseroomv1.h"
#include "exttoolwidget.h"
#include "floorstructv1.h"
#include "mainstructv1.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "savescenedialog.h"
#include "switchtypedialog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its dialogs fresh. The two save-scene tests load the shared rooms tree of
// NCoreApp and clear it again at the end.
class TestRoomDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void switchTypeDialogShowsTheCurrentSetting_data();
    void switchTypeDialogShowsTheCurrentSetting();
    void switchTypeDialogReportsTheChosenEntry_data();
    void switchTypeDialogReportsTheChosenEntry();
    void saveSceneDialogOnALightRoomNeedsAMiniscene();
    void saveSceneDialogOnAHeatingPageChoosesTheGlobalSceneAlone();
    void buttonsEmitTheirSignals();

private:
    // The lighting and heating overview pages whose scene names the save dialog offers.
    bool loadTrees(RoomsV1 &rooms);
    QTemporaryDir m_dir;
    // Looks up the en_US text with this id. Expected lists are built from it, so the tests follow
    // the language files rather than fixed wording.
    static QString text(int id) { return NCoreApp::instance()->locale().text(id); }
};

void TestRoomDialogs::initTestCase()
{
    NResources::init();
    NCoreApp::instance()->loadLanguage(QStringLiteral("en_US"));
    // A non-empty text shows that the language actually loaded.
    QVERIFY(!text(61150).isEmpty());
}

bool TestRoomDialogs::loadTrees(RoomsV1 &rooms)
{
    const QByteArray light = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting"><glscene textB="House bright"/><glscene textB="House night"/></subsystems>
)";
    const QByteArray heat = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="heating" textB="Heating"><glscene textB="Warm"/><glscene textB="Eco"/><glscene textB="Frost"/><glscene textB="Away"/></subsystems>
)";
    for (const auto &file :
         {qMakePair(QStringLiteral("light_config.xml"), light), qMakePair(QStringLiteral("heat_config.xml"), heat)}) {
        QFile out(m_dir.filePath(file.first));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
            return false;
    }
    return rooms.load(m_dir.path(), {QStringLiteral("light_config.xml"), QStringLiteral("heat_config.xml")}) &&
           rooms.lightProject() && rooms.heatProject();
}

void TestRoomDialogs::switchTypeDialogShowsTheCurrentSetting_data()
{
    // Type 0 disables the scene chooser. Codes 1 to n select the scene with that index. With four
    // scenes the list is [none, four scenes, all on, all off], so 100 maps to index 5 and 101 to
    // index 6. An unknown code such as 57 falls back to index 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("sceneEnabled");
    QTest::addColumn<int>("sceneIndex");
    QTest::newRow("lamps") << 0 << 3 << false << 0;
    QTest::newRow("miniscene 2") << 1 << 2 << true << 2;
    QTest::newRow("all on") << 1 << 100 << true << 5;
    QTest::newRow("all off") << 1 << 101 << true << 6;
    QTest::newRow("unknown code") << 1 << 57 << true << 0;
}

void TestRoomDialogs::switchTypeDialogShowsTheCurrentSetting()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(bool, sceneEnabled);
    QFETCH(int, sceneIndex);
    SwitchTypeDialog dialog;
    dialog.setData({"Bright", "Cosy", "Night", "Off"}, type, code);
    QCOMPARE(dialog.typeCombo()->list(), QStringList({text(61211), text(61212)}));
    QCOMPARE(dialog.sceneCombo()->list(),
             QStringList({text(61150), "Bright", "Cosy", "Night", "Off", text(61141), text(61142)}));
    QCOMPARE(dialog.typeCombo()->currentIndex(), type);
    QCOMPARE(dialog.sceneCombo()->isEnabled(), sceneEnabled);
    QCOMPARE(dialog.sceneCombo()->currentIndex(), sceneIndex);
}

void TestRoomDialogs::switchTypeDialogReportsTheChosenEntry_data()
{
    // With two scenes the list is [none, Bright, Cosy, all on, all off], so index 1 reports code
    // 1, index 3 reports 100 and index 4 reports 101.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::newRow("no") << 0 << 0;
    QTest::newRow("first miniscene") << 1 << 1;
    QTest::newRow("enable all") << 3 << 100;
    QTest::newRow("disable all") << 4 << 101;
}

void TestRoomDialogs::switchTypeDialogReportsTheChosenEntry()
{
    QFETCH(int, index);
    QFETCH(int, code);
    SwitchTypeDialog dialog;
    dialog.setData({"Bright", "Cosy"}, 1, 0);
    dialog.sceneCombo()->setValue(index);
    // Choosing a scene does not change the switch type.
    QCOMPARE(dialog.switchType(), 1);
    QCOMPARE(dialog.sceneCode(), code);
    // Type 0 disables the scene chooser and type 1 enables it again.
    dialog.changeType(0);
    QVERIFY(!dialog.sceneCombo()->isEnabled());
    dialog.changeType(1);
    QVERIFY(dialog.sceneCombo()->isEnabled());
}

void TestRoomDialogs::saveSceneDialogOnALightRoomNeedsAMiniscene()
{
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    QVERIFY(loadTrees(rooms));
    RoomStructV1 room(QStringLiteral("living"), QStringLiteral("Living"), 0, 0);
    room.setProjectKind(BaseRoomV1::LIGHT);
    // The mini chooser lists these room scenes; the global chooser lists the lighting page's scene
    // captions.
    room.setScenes({"Bright", "Cosy", "Night"});

    SaveSceneDialog dialog;
    dialog.setRoom(&room);
    QVERIFY(dialog.miniCombo()->isEnabled());
    QCOMPARE(dialog.miniCombo()->list(), QStringList({text(61150), "Bright", "Cosy", "Night"}));
    QCOMPARE(dialog.globalCombo()->list(), QStringList({text(61150), "House bright", "House night"}));
    // The global scene is offered only once a miniscene other than "no" is chosen.
    QVERIFY(!dialog.globalCombo()->isEnabled());
    QCOMPARE(dialog.miniScene(), 0);
    QCOMPARE(dialog.globalScene(), 0);
    dialog.miniCombo()->setValue(3);
    // The change handler is called by hand after setValue, the way the chooser's change would
    // reach it.
    dialog.scenesMiniChanged(3);
    QVERIFY(dialog.globalCombo()->isEnabled());
    dialog.globalCombo()->setValue(2);
    QCOMPARE(dialog.miniScene(), 3);
    QCOMPARE(dialog.globalScene(), 2);
    // Back to "no": the global scene is no longer offered and reads as none.
    dialog.miniCombo()->setValue(0);
    dialog.scenesMiniChanged(0);
    QCOMPARE(dialog.globalScene(), 0);
    // Clearing the shared tree lets the next test load it fresh.
    rooms.clear();
}

void TestRoomDialogs::saveSceneDialogOnAHeatingPageChoosesTheGlobalSceneAlone()
{
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    QVERIFY(loadTrees(rooms));
    FloorStructV1 floor(QStringLiteral("ground"), QStringLiteral("Ground"), 0, 0);
    // On a heating page no miniscene is offered, and the global chooser holds the heating page's
    // four scenes.
    floor.setProjectKind(BaseRoomV1::HEAT);

    SaveSceneDialog dialog;
    dialog.setRoom(&floor);
    QVERIFY(!dialog.miniCombo()->isEnabled());
    QCOMPARE(dialog.globalCombo()->list(), QStringList({text(61150), "Warm", "Eco", "Frost", "Away"}));
    QVERIFY(dialog.globalCombo()->isEnabled());
    dialog.globalCombo()->setValue(3);
    QCOMPARE(dialog.globalScene(), 3);
    // miniScene stays 0 because the mini chooser is disabled.
    QCOMPARE(dialog.miniScene(), 0);
    rooms.clear();
}

void TestRoomDialogs::buttonsEmitTheirSignals()
{
    // Each dialog forwards its Save and Close buttons' clicked signals as SaveClicked and
    // CloseClicked, once each.
    SaveSceneDialog save;
    QSignalSpy saved(&save, &SaveSceneDialog::SaveClicked);
    QSignalSpy closed(&save, &SaveSceneDialog::CloseClicked);
    emit save.saveButton()->clicked();
    emit save.closeButton()->clicked();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(closed.count(), 1);

    SwitchTypeDialog type;
    QSignalSpy typeSaved(&type, &SwitchTypeDialog::SaveClicked);
    QSignalSpy typeClosed(&type, &SwitchTypeDialog::CloseClicked);
    emit type.saveButton()->clicked();
    emit type.closeButton()->clicked();
    QCOMPARE(typeSaved.count(), 1);
    QCOMPARE(typeClosed.count(), 1);
}

QTEST_MAIN(TestRoomDialogs)
#include "tst_roomdialogs.moc"
