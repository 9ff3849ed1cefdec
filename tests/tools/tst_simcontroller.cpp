/*
 * Drives the simulated controller directly through its SimMemory image, its written and tick entry
 * points and its text command interface, with no network link. The project fixture sets the base
 * register and the lamp and heating areas, and lists three lamps, one heating circuit, two
 * messages and one scene name; most tests build a fresh SimController from it. panelWrites stands
 * in for a panel write request: it puts bytes into memory, tells the controller which registers
 * changed, and the checks then read back what the controller rewrote in reaction. Other tests load
 * project folders from disk, decode records with the panel's own control classes and check the
 * replies to operator commands.
 */
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "lightcontrolv1.h"
#include "palettecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomsv1.h"
#include "scenecontrolv1.h"
#include "simcontroller.h"
#include "simmemory.h"
#include "simproject.h"
#include "vslidercontrolv1.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The simulated controller's behaviour on its memory, without a socket: what the link tests rely on.
class TestSimController : public QObject
{
    Q_OBJECT

private slots:
    void memoryKeepsImageByteOrderAndTracksChanges();
    void projectFolderDescribesTheController();
    void accessKeyShowsOnlyAfterThePassWord();
    void houseCommandsSwitchAllLampsAndAreTakenOnce_data();
    void houseCommandsSwitchAllLampsAndAreTakenOnce();
    void roomCommandsFollowTheRoomMarkAndScenes();
    void heatingDriftsTowardsTheSetPoint();
    void heatingLevelFollowsTheGapToTheSetPoint();
    void recordsReadAsThePanelDecodesThem_data();
    void recordsReadAsThePanelDecodesThem();
    void messagesComeAndGoAndAlarmsAreCounted();
    void operatorCommandsAreCheckedAndAnswered_data();
    void operatorCommandsAreCheckedAndAnswered();
    void alarmWritesKeepThePanelsChoicesAndReportThem_data();
    void alarmWritesKeepThePanelsChoicesAndReportThem();
    void messagesStayPutWithoutRotation();
    void securityCodeArmsAndDisarms();
    void defaultSceneRecordsAreValidAndProjectRecordsWin();

private:
    static SimProject project();
    static void panelWrites(SimController &sim, int byte, const QByteArray &bytes);
};

SimProject TestSimController::project()
{
    SimProject p;
    // Base register 0x20: byte address b lies in register 0x20 + b / 2.
    p.offset = 0x20;
    p.lightStart = 200;
    p.heatStart = 160;
    p.lamps = {1, 2, 3};
    p.heatCircuits = {1};
    for (int id : {1, 2}) {
        AlertStruct m;
        m.id = quint8(id);
        p.messages.append(m);
    }
    p.sceneNames = {qMakePair(quint8(1), QStringLiteral("Morning light"))};
    return p;
}

// As a function-16 write of the panel: the bytes land in memory, then the controller reacts.
void TestSimController::panelWrites(SimController &sim, int byte, const QByteArray &bytes)
{
    sim.memory().setBytes(byte, bytes);
    // The bytes are stored before written is called, so the controller sees the new values when it
    // reacts. The register count rounds up, so 4 bytes give 2 registers and 3 bytes also give 2.
    // The last argument is the wall time of the write, which the clock check in
    // messagesComeAndGoAndAlarmsAreCounted counts from.
    sim.written(sim.memory().offset() + byte / 2, (bytes.size() + 1) / 2, 1000);
}

void TestSimController::memoryKeepsImageByteOrderAndTracksChanges()
{
    // Register 0x10 holds bytes 0 and 1, so byte address b belongs to register 0x10 + b / 2.
    SimMemory memory(0x10);
    int first = 0, end = 0;
    QVERIFY(!memory.takeDirty(&first, &end));
    // Within a register the low half sits at the even byte: word 0x1234 at byte 2 fills register
    // 0x11, and byte 2 reads 0x34.
    memory.setWord(2, 0x1234);
    QCOMPARE(memory.reg(0x11), quint16(0x1234));
    QCOMPARE(memory.byte(2), quint8(0x34));
    // An odd byte is the high half, so 0xAB at byte 7 makes register 0x13 read 0xAB00.
    memory.setByte(7, 0xAB);
    QCOMPARE(memory.reg(0x13), quint16(0xAB00));
    // Double words are stored little-endian across four bytes.
    memory.setDword(40, 0xA1B2C3D4);
    QCOMPARE(memory.bytes(40, 4).toHex(), QByteArray("d4c3b2a1"));
    // takeDirty reports the span of changed registers with an exclusive end, then resets it. Bytes
    // 2 to 43 cover registers 0x11 to 0x10 + 21, so the end is 0x10 + 22 and a second call finds
    // nothing.
    QVERIFY(memory.takeDirty(&first, &end));
    QCOMPARE(first, 0x11);
    QCOMPARE(end, 0x10 + 22);
    QVERIFY(!memory.takeDirty(&first, &end));
    // Outside the register range: reads 0, writes ignored.
    QCOMPARE(memory.byte(-1), quint8(0));
    memory.setReg(70000, 1);
    QCOMPARE(memory.reg(70000), quint16(0));
}

void TestSimController::projectFolderDescribesTheController()
{
    SimProject p;
    QString error;
    // QFINDTESTDATA locates the shared project's config.xml, and load is given the folder that
    // holds it.
    QVERIFY(p.load(QFileInfo(QFINDTESTDATA("../shared/data/simhouse.hrp/config.xml")).absolutePath(), &error));
    QCOMPARE(p.offset, 0x1A);
    QCOMPARE(p.lightStart, 200);
    QCOMPARE(p.heatStart, 160);
    QCOMPARE(p.keyX, quint16(4660));
    QCOMPARE(p.passKey, quint16(22136));
    QCOMPARE(p.request, quint16(4097));
    QCOMPARE(p.lamps, (QList<int>{1, 2, 3}));
    QCOMPARE(p.heatCircuits, (QList<int>{1, 2}));
    QCOMPARE(p.messages.size(), 3);
    QCOMPARE(p.others.size(), 1);
    QCOMPARE(p.others.first().byteAddress, 500);
    // A missing folder fails, and the error text names config.xml.
    QVERIFY(!p.load(QStringLiteral("/nonexistent/project"), &error));
    QVERIFY(error.contains("config.xml"));
}

void TestSimController::accessKeyShowsOnlyAfterThePassWord()
{
    SimController sim(project());
    QCOMPARE(sim.memory().word(36), quint16(24680));
    QCOMPARE(sim.memory().word(38), quint16(0));
    panelWrites(sim, 36, QByteArray::fromHex("0100")); // a wrong word
    QVERIFY(!sim.authorized());
    QCOMPARE(sim.memory().word(38), quint16(0));
    panelWrites(sim, 36, QByteArray::fromHex("c023")); // 9152
    QVERIFY(sim.authorized());
    // After the right word, word 38 shows 6407. The lock command then withdraws authorization and
    // puts 24680 back at word 36.
    QCOMPARE(sim.memory().word(38), quint16(6407));
    QCOMPARE(sim.command("lock"), QString("ok"));
    QVERIFY(!sim.authorized());
    QCOMPARE(sim.memory().word(36), quint16(24680));
}

void TestSimController::houseCommandsSwitchAllLampsAndAreTakenOnce_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("lampByte0");
    QTest::newRow("all on") << 100 << 0x81;
    QTest::newRow("all off") << 101 << 0x80;
    QTest::newRow("scene never saved switches off") << 2 << 0x80;
}

void TestSimController::houseCommandsSwitchAllLampsAndAreTakenOnce()
{
    QFETCH(int, command);
    QFETCH(int, lampByte0);
    SimController sim(project());
    // Lamps start in the other state, at level 8.
    for (int lamp : {1, 2, 3})
        sim.memory().setByte(sim.lampByte(lamp), command == 100 ? 0x80 : 0x81);
    QByteArray area(4, '\0');
    area[0] = char(command);
    // The house command sits in byte 16. The controller acts on it and zeroes the four-byte
    // command area, which the final dword check proves.
    panelWrites(sim, 16, area);
    // Bit 0 is the on bit, as the room test reads it with & 1: 0x81 is on and 0x80 is off.
    for (int lamp : {1, 2, 3})
        QCOMPARE(int(sim.memory().byte(sim.lampByte(lamp))), lampByte0);
    QCOMPARE(sim.memory().dword(16), quint32(0));
}

void TestSimController::roomCommandsFollowTheRoomMarkAndScenes()
{
    SimController sim(project());
    // Byte 5 of a lamp's area holds its room mark: lamps 1 and 2 are in room 7, lamp 3 in room 8.
    sim.memory().setByte(sim.lampByte(1) + 5, 7);
    sim.memory().setByte(sim.lampByte(2) + 5, 7);
    sim.memory().setByte(sim.lampByte(3) + 5, 8);
    // Room commands put the command in byte 18 and the room in byte 19, after house command bytes
    // 16 and 17. 0x64 and 0x65 are the same 100 and 101 as the house commands.
    panelWrites(sim, 16, QByteArray::fromHex("00006407")); // room 7 on
    QCOMPARE(sim.memory().byte(sim.lampByte(1)) & 1, 1);
    QCOMPARE(sim.memory().byte(sim.lampByte(2)) & 1, 1);
    QCOMPARE(sim.memory().byte(sim.lampByte(3)) & 1, 0);
    panelWrites(sim, 16, QByteArray::fromHex("00001607")); // save as mini-scene 2 of room 7
    panelWrites(sim, 16, QByteArray::fromHex("00006507")); // room 7 off
    QCOMPARE(sim.memory().byte(sim.lampByte(1)) & 1, 0);
    // Recalling mini-scene 2 restores the state saved while room 7 was on; lamp 3, outside the
    // room, stays off.
    panelWrites(sim, 16, QByteArray::fromHex("00000207")); // mini-scene 2
    QCOMPARE(sim.memory().byte(sim.lampByte(1)) & 1, 1);
    QCOMPARE(sim.memory().byte(sim.lampByte(3)) & 1, 0);
}

void TestSimController::heatingDriftsTowardsTheSetPoint()
{
    SimController sim(project());
    // Byte at holds the temperature and at + 1 the set-point, both in steps of 0.2 °C as the
    // comments below read them, so 100 is 20 °C.
    const int at = sim.heatByte(1);
    QCOMPARE(sim.memory().byte(at), quint8(100));
    panelWrites(sim, at, QByteArray::fromHex("6466")); // set-point 102
    // Each tick moves the temperature one step towards the set-point, 100 to 101 at tick 0 and 101
    // to 102 at tick 1, and it then holds at 102 without overshooting.
    sim.tick(0);
    sim.tick(1);
    QCOMPARE(sim.memory().byte(at), quint8(102));
    sim.tick(2);
    QCOMPARE(sim.memory().byte(at), quint8(102));
    // The command written to byte 20 is taken and cleared at once, and the circuit then cools one
    // step per tick.
    panelWrites(sim, 20, QByteArray::fromHex("6500")); // heating off: cools towards 15 °C
    QCOMPARE(sim.memory().byte(20), quint8(0));
    sim.tick(3);
    QCOMPARE(sim.memory().byte(at), quint8(101));
    QCOMPARE(sim.memory().byte(at + 3), quint8(0)); // no heating level while off
}

void TestSimController::heatingLevelFollowsTheGapToTheSetPoint()
{
    // Byte 3 is the heating level in percent, the bar the panel shows; byte 2 is left to others.
    SimController sim(project());
    const int at = sim.heatByte(1);
    QCOMPARE(sim.memory().byte(at + 1), quint8(110)); // 22 °C against 20 °C: full power
    QCOMPARE(sim.memory().byte(at + 3), quint8(100));
    panelWrites(sim, at, QByteArray::fromHex("6466")); // set-point 20.4 °C
    sim.tick(0);
    QCOMPARE(sim.memory().byte(at), quint8(101));
    // One step below the set-point the level reads 28, at the set-point 10, and with the room
    // above the set-point 0.
    QCOMPARE(sim.memory().byte(at + 3), quint8(10 + 18));
    sim.tick(1);
    QCOMPARE(sim.memory().byte(at + 3), quint8(10));   // holding the set-point
    panelWrites(sim, at, QByteArray::fromHex("6460")); // set-point 19.2 °C, below the room
    sim.tick(2);
    QCOMPARE(sim.memory().byte(at + 3), quint8(0));
    // Byte 2, set by hand, comes through the next tick untouched.
    sim.memory().setByte(at + 2, 0x5A);
    sim.tick(3);
    QCOMPARE(sim.memory().byte(at + 2), quint8(0x5A));
}

void TestSimController::recordsReadAsThePanelDecodesThem_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("shown");
    // Each row is one control on a page of a project whose base register and lamp and heating areas are not
    // the defaults; "shown" is the live value the panel's own record decodes from the simulator's bytes.
    QTest::newRow("lamp") << R"(<lamp name="c" lmpNumber="2"/>)"
                          << "off, level 8";
    QTest::newRow("heating circuit") << R"(<heat name="c" swcNumber="2"/>)"
                                     << "20 °C, set-point 115, level 100";
    QTest::newRow("bit") << R"(<boolcnt name="c" byteAddress="301" bitNumber="6"/>)"
                         << "1";
    QTest::newRow("push bit starts released") << R"(<btncnt name="c" byteAddress="303" bitNumber="3"/>)"
                                              << "0";
    QTest::newRow("byte at an odd address") << R"(<bytecnt name="c" byteAddress="305" maxval="200"/>)"
                                            << "133";
    QTest::newRow("word") << R"(<bytecnt name="c" byteAddress="308" typeD="WORD" maxval="1000"/>)"
                          << "666";
    // A one-byte record reads at most 255, even though maxval allows 1000.
    QTest::newRow("byte with a scale past its width") << R"(<bytecnt name="c" byteAddress="310" maxval="1000"/>)"
                                                      << "255";
    QTest::newRow("value button") << R"(<resbt name="c" byteAddress="312" typeD="WORD" val="517" writeval="9"/>)"
                                  << "517";
    // maximum 12 cuts the text to its first 12 characters.
    QTest::newRow("text cut to its length") << R"(<dyntextcnt name="c" byteAddress="316" maximum="12"/>)"
                                            << "Controller o";
    QTest::newRow("text of the default length") << R"(<dyntextcnt name="c" byteAddress="331"/>)"
                                                << "Controller online";
    QTest::newRow("horizontal slider") << R"(<hslider name="c" byteAddress="352" maxval="200"/>)"
                                       << "100";
    QTest::newRow("vertical slider, double word")
        << R"(<vslider name="c" byteAddress="357" typeD="DWORD" maxval="100000"/>)"
        << "50000";
    QTest::newRow("colour of its own") << R"(<palette name="c" byteAddress="364"/>)"
                                       << "#f2b134";
    QTest::newRow("colour on four lamps") << R"(<palette name="c" lmpNumber="5"/>)"
                                          << "#c8c8c8";
    QTest::newRow("scene chooser")
        << R"(<scenecnt name="c" byteAddress="369"><scene val="4" text="a"/><scene val="9" text="b"/></scenecnt>)"
        << "9";
}

void TestSimController::recordsReadAsThePanelDecodesThem()
{
    QFETCH(QString, element);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // write fails both when the file cannot be opened and when nothing gets written.
    auto write = [&dir](const QString &name, const QString &text) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    QVERIFY(write("config.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <offset value="3C"/>
 <lightstart value="420"/>
 <heatstart value="230"/>
</config>
)"));
    QVERIFY(write("light_config.xml", QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting"><floor name="f" textB="F"><room name="r" textB="R">%1</room></floor></subsystems>
)")
                                          .arg(element)));
    SimProject project;
    QString error;
    QVERIFY2(project.load(dir.path(), &error), qPrintable(error));
    // The offset value is read as hexadecimal, so 3C gives 0x3C.
    QCOMPARE(project.offset, 0x3C);
    SimController sim(project);

    RoomsV1 rooms;
    // Only the light page file exists, and the element under test is its only control named c.
    QVERIFY(rooms.load(dir.path(), {"light_config.xml"}));
    DynamicControlV1 *record = nullptr;
    for (BaseRoomV1 *page : rooms.pages()) {
        for (BaseControlV1 *control : page->controls()) {
            if (control->name() == QLatin1String("c"))
                record = dynamic_cast<DynamicControlV1 *>(control);
        }
    }
    // Fails for a control that is not a DynamicControlV1, because the dynamic_cast then gives
    // null.
    QVERIFY(record);
    // Numbered records take their place from the simulator's areas, as the settings would give it.
    if (auto *lamp = dynamic_cast<LightControlV1 *>(record))
        lamp->setByteAddress(sim.lampByte(lamp->lmpNumber()));
    if (auto *heat = dynamic_cast<HeatControlV1 *>(record))
        heat->setByteAddress(sim.heatByte(heat->swcNumber()));
    // A palette with a lamp number is placed on that lamp; one without keeps its own byteAddress,
    // as in the colour-of-its-own row.
    if (auto *palette = dynamic_cast<PaletteControlV1 *>(record); palette && palette->lmpNumber() >= 1)
        palette->setByteAddress(sim.lampByte(palette->lmpNumber()));

    // The registers the link would read, as the image it would hand over.
    record->setData(sim.memory().bytes(record->byteAddress() - record->dataOffset(), record->readLength()));
    // applyData reports whether decoding worked, and only the push button may report false, as the
    // check at the end allows.
    const bool decodes = record->applyData();
    QString got;
    switch (record->controlType()) {
    case ControlTypes::Light: {
        auto *lamp = static_cast<LightControlV1 *>(record);
        got = QStringLiteral("%1, level %2").arg(lamp->offFlag() ? "off" : "on").arg(lamp->level());
        break;
    }
    case ControlTypes::Heat: {
        auto *heat = static_cast<HeatControlV1 *>(record);
        got = QStringLiteral("%1 °C, set-point %2, level %3")
                  .arg(heat->temperature())
                  .arg(heat->rawByte1())
                  .arg(heat->rawByte3());
        break;
    }
    case ControlTypes::Bool:
        got = QString::number(static_cast<BoolControlV1 *>(record)->value() ? 1 : 0);
        break;
    case ControlTypes::Btn: {
        // Its widget reads the bit from the value bytes itself.
        auto *button = static_cast<BtnControlV1 *>(record);
        QVERIFY(!record->valueBytes().isEmpty());
        // Shifting by the bit number brings that bit down to bit 0; for example, bit 3 of 0x08
        // gives 1.
        got = QString::number((quint8(record->valueBytes().at(0)) >> button->bitNumber()) & 1);
        break;
    }
    case ControlTypes::Byte:
        got = QString::number(static_cast<ByteControlV1 *>(record)->value());
        break;
    case ControlTypes::Resbt:
        got = QString::number(static_cast<ResbtControlV1 *>(record)->value());
        break;
    case ControlTypes::DynText:
        got = static_cast<DynTextControlV1 *>(record)->text();
        break;
    case ControlTypes::HSlider:
        got = QString::number(static_cast<HSliderControlV1 *>(record)->value());
        break;
    case ControlTypes::VSlider:
        got = QString::number(static_cast<VSliderControlV1 *>(record)->value());
        break;
    case ControlTypes::Palette:
        got = static_cast<PaletteControlV1 *>(record)->color().name();
        break;
    case ControlTypes::SceneCnt:
        got = QString::number(static_cast<SceneControlV1 *>(record)->value());
        break;
    // A record type without a branch here fails the row instead of comparing an empty string.
    default:
        QFAIL("no decoding for this type");
    }
    QVERIFY(decodes || record->controlType() == ControlTypes::Btn);
    QCOMPARE(got, shown);
}

void TestSimController::messagesComeAndGoAndAlarmsAreCounted()
{
    SimController sim(project());
    // Byte 0 counts active alarms and reads 0xFF when there are none.
    QCOMPARE(sim.memory().byte(0), quint8(0xFF));
    // With rotation on, ten ticks bring message 1 into the header: its id at byte 5, its flags at
    // byte 6 and the time of the last tick, 1010, at byte 8.
    for (int t = 1; t <= 10; ++t)
        sim.tick(1000 + t);
    QCOMPARE(sim.memory().byte(5), quint8(1));
    QCOMPARE(sim.memory().byte(6) & 0x0C, 0x0C); // active alarm
    QCOMPARE(sim.memory().dword(8), quint32(1010));
    QCOMPARE(sim.memory().byte(0), quint8(1));
    // Writing message id 1 to word 12 acknowledges it: bit 0x04 clears, the count returns to 0xFF
    // and word 12 is zeroed again.
    panelWrites(sim, 12, QByteArray::fromHex("0100")); // the panel acknowledges alarm 1
    QCOMPARE(sim.memory().byte(6) & 0x04, 0);
    QCOMPARE(sim.memory().byte(0), quint8(0xFF));
    QCOMPARE(sim.memory().word(12), quint16(0));
    // The clock runs on from what the panel set.
    panelWrites(sim, 40, QByteArray::fromHex("10270000")); // 10000 at wall time 1000
    // Five seconds of wall time after the write at 1000, the clock has run from 10000 to 10005.
    sim.tick(1005);
    QCOMPARE(sim.memory().dword(40), quint32(10005));
    // Scene 1's name sits in an 8-byte slot at byte 60, cut to seven characters and a NUL.
    QCOMPARE(sim.memory().bytes(60, 8), QByteArray("Morning") + QByteArray(1, '\0')); // slot of scene 1
}

void TestSimController::operatorCommandsAreCheckedAndAnswered_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");
    QTest::newRow("sound") << "sound 3"
                           << "ok";
    QTest::newRow("hexadecimal value") << "set 0x100 0x1234"
                                       << "ok";
    QTest::newRow("unknown message") << "alarm 9"
                                     << "error: no message 9";
    QTest::newRow("not a number") << "page x"
                                  << "error: not a number: x";
    // A known command with a missing value gets the same answer as an unknown one, followed by the
    // full command list.
    QTest::newRow("missing value") << "set 5"
                                   << "error: unknown command: set 5 (sound N, page N, secure N, alarm ID, "
                                      "clear, lock, set REG VALUE, get REG, writes REG, message ID FLAGS VALUE [TIME], "
                                      "flags ID, rotate 0|1, status, quit)";
    QTest::newRow("blank line") << "   "
                                << "";
    QTest::newRow("writes") << "writes 0x101"
                            << "writes 257 = 0";
    // The arguments give message ID FLAGS VALUE TIME as 2, 0x1C, 200 and 5000, which the header
    // checks below read back.
    QTest::newRow("message") << "message 2 0x1C 200 5000"
                             << "ok";
    QTest::newRow("message not configured") << "message 7 4 1"
                                            << "error: no message 7";
}

void TestSimController::operatorCommandsAreCheckedAndAnswered()
{
    QFETCH(QString, line);
    QFETCH(QString, reply);
    SimController sim(project());
    QCOMPARE(sim.command(line), reply);
    // The configured message 2 goes straight into the header, which the checks read at bytes 5 to
    // 11.
    if (line.startsWith(QLatin1String("message 2"))) {
        QCOMPARE(sim.memory().byte(5), quint8(2));
        QCOMPARE(sim.memory().byte(6), quint8(0x1C));
        QCOMPARE(sim.memory().byte(7), quint8(200));
        QCOMPARE(sim.memory().dword(8), quint32(5000));
        QCOMPARE(sim.memory().byte(0), quint8(1)); // an active alarm (bits 2 and 3) is counted
    }
    // sound N lands in word 14.
    if (line == QLatin1String("sound 3"))
        QCOMPARE(sim.memory().word(14), quint16(3));
    if (line.startsWith(QLatin1String("set 0x")))
        QCOMPARE(sim.command("get 256"), QString("reg 256 = 4660"));
    if (line.startsWith(QLatin1String("writes"))) {
        // Counted per register a write request covered; the operator's own "set" is no request.
        sim.command("set 257 1");
        // For the fixture's base 0x20, register 256 lies at byte (256 - 0x20) * 2 = 448.
        const int byte = (256 - sim.memory().offset()) * 2;
        // Four bytes from byte 448 cover registers 256 and 257, and two bytes from byte 450 cover
        // register 257 again, giving counts of 1, 2 and 0 for 256, 257 and 258.
        panelWrites(sim, byte, QByteArray(4, '\1'));
        panelWrites(sim, byte + 2, QByteArray(2, '\1'));
        QCOMPARE(sim.command("writes 256"), QString("writes 256 = 1"));
        QCOMPARE(sim.command("writes 257"), QString("writes 257 = 2"));
        QCOMPARE(sim.command("writes 258"), QString("writes 258 = 0"));
    }
}

void TestSimController::alarmWritesKeepThePanelsChoicesAndReportThem_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("kept");
    // Bits 0x10 and 0x20 follow what the panel writes, so its SMS and siren choices are kept.
    QTest::newRow("SMS ticked") << 0x0C << 0x1C << 0x1C;
    QTest::newRow("siren ticked after SMS") << 0x1C << 0x3C << 0x3C;
    // The panel may clear 0x04 to deactivate the alarm, and its other choices stay.
    QTest::newRow("deactivated, choices kept") << 0x3C << 0x38 << 0x38;
    // The panel cannot set 0x04 on a message held without it, so the held 0x08 stays.
    QTest::newRow("never raised by the panel") << 0x08 << 0x0C << 0x08;
    // An attempt to clear 0x08 is ignored, and that bit stays as the controller set it.
    QTest::newRow("type stays the controller's") << 0x0C << 0x04 << 0x0C;
    // 0x80 written by the panel is kept.
    QTest::newRow("notified mark") << 0x0C << 0x8C << 0x8C;
}

void TestSimController::alarmWritesKeepThePanelsChoicesAndReportThem()
{
    QFETCH(int, held);
    QFETCH(int, written);
    QFETCH(int, kept);
    SimController sim(project());
    // Without rotation the header changes only through commands and panel writes, so its contents
    // can be checked exactly.
    sim.setRotation(false);
    QCOMPARE(sim.command(QStringLiteral("message 2 %1 77 4000").arg(held)), QString("ok"));
    QCOMPARE(sim.command("message 1 0x0C 10 3000"), QString("ok")); // the header now reports message 1
    // The panel writes the message id at byte 12 and the new flags at byte 13.
    panelWrites(sim, 12, QByteArray::fromHex("02") + QByteArray(1, char(written)));
    QCOMPARE(int(sim.messageFlags(2)), kept);
    // Reported back at once, with its value and time.
    QCOMPARE(sim.memory().byte(5), quint8(2));
    QCOMPARE(int(sim.memory().byte(6)), kept);
    QCOMPARE(sim.memory().byte(7), quint8(77));
    QCOMPARE(sim.memory().dword(8), quint32(4000));
    // The acknowledgement word is cleared, and message 1, which the write did not name, keeps its
    // flags.
    QCOMPARE(sim.memory().word(12), quint16(0));
    QCOMPARE(int(sim.messageFlags(1)), 0x0C);
    QCOMPARE(sim.command("flags 2"), QStringLiteral("flags 2 = %1").arg(kept));
}

void TestSimController::messagesStayPutWithoutRotation()
{
    SimController sim(project());
    sim.setRotation(false);
    // Thirty ticks without rotation leave the header at 0 with no alarm counted. Turning rotation
    // on by command brings message 1 in within ten ticks.
    for (int t = 1; t <= 30; ++t)
        sim.tick(1000 + t);
    QCOMPARE(sim.memory().byte(5), quint8(0));
    QCOMPARE(sim.memory().byte(0), quint8(0xFF));
    QCOMPARE(sim.command("rotate 1"), QString("ok"));
    for (int t = 31; t <= 40; ++t)
        sim.tick(1000 + t);
    QCOMPARE(sim.memory().byte(5), quint8(1));
}

void TestSimController::securityCodeArmsAndDisarms()
{
    SimController sim(project());
    sim.setSecureCode(482913);
    // The code goes little-endian into the four bytes from byte 26, and byte 30 reports the
    // resulting state.
    const auto enter = [&](quint32 code) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(code, bytes.data());
        panelWrites(sim, 26, bytes);
        return int(sim.memory().byte(30));
    };
    QCOMPARE(int(sim.memory().byte(30)), int(SimController::Disarmed));
    // The right code switches between Armed and Disarmed. A wrong code leaves the armed state as
    // it was and reports it as WrongCodeArmed or WrongCodeDisarmed.
    QCOMPARE(enter(482913), int(SimController::Armed));
    QCOMPARE(enter(1234), int(SimController::WrongCodeArmed));
    QCOMPARE(enter(482913), int(SimController::Disarmed));
    QCOMPARE(enter(0), int(SimController::WrongCodeDisarmed));
    QVERIFY(sim.command("status").endsWith(QLatin1String("password 0 secure 2")));
}

void TestSimController::defaultSceneRecordsAreValidAndProjectRecordsWin()
{
    SimProject p = project();
    SimScene own;
    own.number = 5;
    own.hasSms = true;
    own.sms = QStringLiteral("Gate open");
    // The project's own record for scene 5 must appear unchanged in place of the default record.
    own.record = QByteArray::fromHex("64650203000f1e068155");
    p.scenes.append(own);
    SimController sim(p);
    // Eight scene records of ten bytes start at byte 220, record k at 220 + 10 * k, so scene 5 is
    // at 270.
    for (int k = 0; k < 8; ++k) {
        const QByteArray record = sim.memory().bytes(220 + 10 * k, 10);
        if (k == 5) {
            QCOMPARE(record, own.record);
            continue;
        }
        // Each default record has bytes 0 and 1 in 1 to 4, bytes 4 and 7 zero, byte 5 below 24 and
        // byte 6 below 60.
        QVERIFY(quint8(record.at(0)) >= 1 && quint8(record.at(0)) <= 4);
        QVERIFY(quint8(record.at(1)) >= 1 && quint8(record.at(1)) <= 4);
        QCOMPARE(int(record.at(4)), 0);
        QVERIFY(quint8(record.at(5)) < 24 && quint8(record.at(6)) < 60);
        QCOMPARE(int(record.at(7)), 0);
    }
    // The scene's SMS text is stored cut to seven characters and a NUL.
    QCOMPARE(sim.memory().bytes(60 + 16 * 5, 8), QByteArray("Gate op") + QByteArray(1, '\0'));
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, so the controller is
// driven only by the direct calls above.
QTEST_APPLESS_MAIN(TestSimController)
#include "tst_simcontroller.moc"
