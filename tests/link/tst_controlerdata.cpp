/*
 * Tests ControlerData, the polling link built on the Modbus TCP base, against a FakeModbusServer
 * whose header starts at register Offset. It covers how a room's controls are grouped into read
 * blocks, how each tick's header read is decoded, and how each command edits lamp records, header
 * areas and control bytes on the controller. init gives every test a server whose header already
 * shows the access key, and startLink configures and starts a link and waits for its first alerts
 * signal. The link's queued signals fill the lists alerts, updates, scenes, written and answers,
 * and waitTicks counts ticks by alerts. Commands run in the link thread through inLink, which
 * returns only after them, so the server image can be checked right away.
 */
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
#include "controlerdata.h"
#include "dyntextcontrolv1.h"
#include "fakemodbusserver.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "modbusframe.h"
#include "palettecontrolv1.h"
#include "threadcall.h"

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// Register of the controller's header; the header read takes 30 registers from here, and the lamp,
// scenes and command areas are placed at register distances from it.
constexpr int Offset = 0x100;
constexpr int LightStart = 100; // lamp n at register Offset + 100 + 4(n - 1)
// Access key for header bytes 38..39; while the header shows it, the link counts as authorized.
constexpr quint16 KeyX = 6407;
// RequestCode shown in header bytes 36..37 asks for access, and the link answers by writing
// PassKey into the same register.
constexpr quint16 PassKey = 9152;
constexpr quint16 RequestCode = 24680;

int lampRegister(int n)
{
    // Each lamp record is 8 bytes, four registers: lamp 2 sits at 0x100 + 100 + 4 = 360.
    return Offset + LightStart + 4 * (n - 1);
}

bool isHeaderRead(const QByteArray &frame)
{
    // Matches only the exact 60-byte header read with transaction 0 and function 3, so block reads
    // are never taken for one.
    return frame == ModbusFrame::readRequest(0, 3, Offset, 30);
}

bool isWrite(const QByteArray &frame)
{
    // Byte 7 of a Modbus TCP frame is the function code, and 16 is Write Multiple Registers.
    return frame.size() > 7 && frame.at(7) == 16;
}

// Builds the controls of a room from a spec like "dyn:20:8 bool:24 byte:400 lamp:2".
void fillRoom(BaseRoomV1 *room, const QString &spec)
{
    // Lamp records start at LightStart, heating at the built-in heat start.
    room->setAddressing(ControlAddressing(LightStart, ControlAddressing::DefaultHeatStart));
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        const QString kind = f.at(0);
        // A missing or non-numeric field gives 0, so "switch" leaves a at 0; kinds not listed
        // below add nothing.
        const int a = f.value(1).toInt();
        if (kind == QLatin1String("lamp")) {
            // setLmpNumber places the record, so lamp a reads from lampRegister(a).
            room->addLamp(item, item, 0, 0)->setLmpNumber(a);
        } else if (kind == QLatin1String("dyn")) {
            DynTextControlV1 *text = room->addDynTextCnt(item, item, 0, 0);
            text->setMaximum(f.value(2).toInt());
            text->setByteAddress(a);
        } else if (kind == QLatin1String("bool")) {
            room->addBoolCnt(item, item, 0, 0)->setByteAddress(a);
        } else if (kind == QLatin1String("byte")) {
            room->addByteCnt(item, item, 0, 0)->setByteAddress(a);
        } else if (kind == QLatin1String("removed")) {
            // Added and then flagged removed, for the block builder to skip.
            ByteControlV1 *byte = room->addByteCnt(item, item, 0, 0);
            byte->setByteAddress(a);
            byte->setIsRemoved(true);
        } else if (kind == QLatin1String("switch")) {
            room->addSwitch(item, item, 0, 0);
        }
    }
}

// Renders each block as start-end/count[indices], register start and end, byte count and the room
// indices of its controls, so a whole block list compares as one string.
QString describe(const QList<SubsUpdate> &blocks)
{
    QStringList out;
    for (const SubsUpdate &b : blocks) {
        QStringList indices;
        for (const ControlRequest &c : b.controls)
            indices.append(QString::number(c.index));
        out.append(QStringLiteral("%1-%2/%3[%4]").arg(b.start).arg(b.end).arg(b.count).arg(indices.join(',')));
    }
    return out.join(' ');
}

} // namespace

class TestControlerData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blocksGroupControlsIntoReadsOfAtMost248Bytes_data();
    void blocksGroupControlsIntoReadsOfAtMost248Bytes();
    void activatorRecordMapsToValueBytes();
    void tickCostsHeaderPlusOneReadPerBlock_data();
    void tickCostsHeaderPlusOneReadPerBlock();
    void headerIsDecoded();
    void accessRequestIsAnsweredInTheSameTick();
    void commandsWaitForTheAccessKey();
    void lampCommandsRewriteTheRecord_data();
    void lampCommandsRewriteTheRecord();
    void paletteChannelsTakeLevelAndOnBit();
    void houseAndRoomCommandsSetTheirArea_data();
    void houseAndRoomCommandsSetTheirArea();
    void switchLightClickTurnsAllBoundLampsTheSameWay();
    void lightPageMarksItsLampsWithThePageNumber();
    void shortBlockReadIsStillEmitted();
    void scenesAreaIsDecodedAndWritten();
    void acknowledgedAlarmWriteBecomesTheMessageState_data();
    void acknowledgedAlarmWriteBecomesTheMessageState();
    void readOnlyBoolIsNotWrittenButReleased();
    void failedRecordReadWritesNothingButReleases();
    void byteControlWritesTheWidthOfItsType_data();
    void byteControlWritesTheWidthOfItsType();
    void textControlWritesItsFixedLength_data();
    void textControlWritesItsFixedLength();
    void roomLampCommandsEditTheLastReadRecords_data();
    void roomLampCommandsEditTheLastReadRecords();
    void roomIsPolledOnlyOnceConnected();
    void pollingPeriodSetBeforeTheThreadStartsIsKept();
    void controllerThatStopsAnsweringIsReported_data();
    void controllerThatStopsAnsweringIsReported();
    void everyBusyMarkIsReleased_data();
    void everyBusyMarkIsReleased();
    void linkPollsItsCopyOfThePageNotTheModel();
    void handOversTakeEffectInTheOrderTheyWereMade_data();
    void handOversTakeEffectInTheOrderTheyWereMade();

private:
    void startLink(int periodMs = 100);
    // Runs f in the link thread between two ticks and waits for it.
    void inLink(const std::function<void()> &f);
    void waitTicks(int ticks);
    void setHeaderWord(int byte, quint16 value);
    void setLampRecord(int n, const QByteArray &record) { server->setImage(lampRegister(n), record); }
    QByteArray lampRecord(int n) const { return server->image(lampRegister(n), 8); }

    FakeModbusServer *server = nullptr;
    ControlerData *link = nullptr;
    BaseRoomV1 *room = nullptr;
    // Header decodes, one a tick, also serving waitTicks as its tick clock.
    QList<ReservVariables> alerts;
    // The block list of each room poll, in arrival order.
    QList<QList<SubsUpdate>> updates;
    QList<ScenesStruct> scenes;
    // Room indices acknowledged by ControlDataWriten, -1 for an empty uid.
    QList<int> written;
    // Each controlerAnswering value in order, so a drop and a recovery show as false then true.
    QList<bool> answers;
};


void TestControlerData::init()
{
    server = new FakeModbusServer;
    QVERIFY(server->listen());
    room = new BaseRoomV1;
    alerts.clear();
    updates.clear();
    scenes.clear();
    written.clear();
    answers.clear();
    // The key is in place from the start, so every link begins authorized unless a test changes
    // word 38.
    setHeaderWord(38, KeyX);
}

void TestControlerData::cleanup()
{
    if (link) {
        // Queued to the link's own thread ahead of stopThread, so its loop is told to end there
        // before the thread is waited for.
        QMetaObject::invokeMethod(link, [l = link] { l->terminateMainThread(); }, Qt::QueuedConnection);
        QVERIFY(link->stopThread(10000));
        delete link;
        link = nullptr;
        // Signals the old link queued before it ended must not reach the next test.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }
    delete room;
    room = nullptr;
    delete server;
    server = nullptr;
}

void TestControlerData::startLink(int periodMs)
{
    link = new ControlerData;
    // Before the thread exists, as the application configures it.
    link->SetUpdateTimeout(periodMs);
    // Loopback before the thread exists: the built-in controller addresses are never tried.
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), server->port());
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    // 300 ms reply wait and a counted minute of 60000 ms.
    link->setTimingsForTesting(300, 60000);
    // Offset, key, password and request code match the constants the server image is built with.
    link->SetControlerOffset(Offset);
    link->SetControlerKeyX(short(KeyX));
    link->SetControlerPassword(short(PassKey));
    link->SetControlerRequest(short(RequestCode));
    connect(
        link, &ControlerData::ReadyUpdateAlerts, this, [this](const ReservVariables &v) { alerts.append(v); },
        Qt::QueuedConnection);
    connect(
        link, &ControlerData::ReadyUpdateControls, this,
        [this](const QList<SubsUpdate> &blocks, int) { updates.append(blocks); }, Qt::QueuedConnection);
    connect(
        link, &ControlerData::ReadyUpdateScenes, this, [this](const ScenesStruct &s) { scenes.append(s); },
        Qt::QueuedConnection);
    connect(
        link, &ControlerData::ControlDataWriten, this,
        [this](const QString &uid) { written.append(uid.isEmpty() ? -1 : room->indexOfUid(uid)); },
        Qt::QueuedConnection);
    connect(
        link, &ControlerData::controlerAnswering, this, [this](bool answering) { answers.append(answering); },
        Qt::QueuedConnection);
    link->start();
    // The first alerts signal shows a full tick has run on a live connection.
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 5000);
}

void TestControlerData::inLink(const std::function<void()> &f)
{
    ThreadCall::run(link, f);
}

void TestControlerData::waitTicks(int ticks)
{
    // Counts on from the alerts already seen, so that many more header decodes must come within
    // ten seconds.
    const int target = alerts.size() + ticks;
    QTRY_VERIFY_WITH_TIMEOUT(alerts.size() >= target, 10000);
}

void TestControlerData::setHeaderWord(int byte, quint16 value)
{
    QByteArray image;
    // Low byte first: setHeaderWord(38, 6407) puts 07 19 at header bytes 38 and 39, register
    // Offset + 19.
    image.append(char(value & 0xFF));
    image.append(char(value >> 8));
    server->setImage(Offset + byte / 2, image);
}

void TestControlerData::blocksGroupControlsIntoReadsOfAtMost248Bytes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("blocks");
    // The text at byte 20 for 8 bytes takes registers 10..14 and swallows the bool at byte 24,
    // register 12; the byte control at register 200 is too far for one 248-byte block and gets its
    // own.
    QTest::newRow("registers 10, 12 and 200 give two blocks") << 0 << "dyn:20:8 bool:24 byte:400"
                                                              << "10-14/8[0,1] 200-202/4[2]";
    QTest::newRow("sorted by address, offset added") << 0x100 << "byte:400 bool:24"
                                                     << "268-269/2[1] 456-458/4[0]";
    // Byte 21 is odd, so the read starts at byte 20 and must reach byte 269: 250 bytes, past the
    // 248 limit.
    QTest::newRow("a record of 250 bytes is never polled") << 0 << "dyn:21:248 bool:24"
                                                           << "12-13/2[1]";
    // byte:244 reads bytes 244..247 and ends exactly at 248.
    QTest::newRow("248 bytes still fit one block") << 0 << "byte:0 byte:244"
                                                   << "0-124/248[0,1]";
    // byte:246 would end at byte 250, so it opens a block at register 123.
    QTest::newRow("one byte more opens the next") << 0 << "byte:0 byte:246"
                                                  << "0-2/4[0] 123-125/4[1]";
    QTest::newRow("removed and static controls are skipped") << 0 << "removed:40 switch byte:80"
                                                             << "40-42/4[2]";
    // Bytes 7..10 need bytes 6..11, registers 3..5, six bytes.
    QTest::newRow("odd address reads from the register below") << 0 << "dyn:7:4"
                                                               << "3-6/6[0]";
    // Lamp 1 at 356 and lamp 2 at 360 form one block of two 8-byte records, index 1 first as it
    // has the lower address.
    QTest::newRow("lamps by number") << Offset << "lamp:2 lamp:1"
                                     << "356-364/16[1,0]";
}

void TestControlerData::blocksGroupControlsIntoReadsOfAtMost248Bytes()
{
    QFETCH(int, offset);
    QFETCH(QString, controls);
    QFETCH(QString, blocks);
    fillRoom(room, controls);
    const QList<SubsUpdate> built = ControlerData::buildRequestList(room, offset);
    QCOMPARE(describe(built), blocks);
    // Each request names its record: the page finds it by uid whatever its position when the poll arrives.
    for (const SubsUpdate &block : built) {
        for (const ControlRequest &request : block.controls)
            QCOMPARE(request.uid, room->controlAt(request.index)->uid());
    }
}

void TestControlerData::activatorRecordMapsToValueBytes()
{
    const QByteArray record = QByteArray::fromHex("00010203040506070809");
    const GActivators value = GActivators::fromRecord(record);
    // Value bytes 7, 8, 9 come from record bytes 8, 9, 7.
    QCOMPARE(value.valueBytes().toHex(), QByteArray("00010203040506080907"));
    // bits takes value bytes 0..7 low first, the eighth being record byte 8; extra takes value
    // bytes 8..9 low first.
    QCOMPARE(value.bits, Q_UINT64_C(0x0806050403020100));
    QCOMPARE(value.extra, quint16(0x0709));
    QCOMPARE(value.toRecord().toHex(), record.toHex());
    // A nine-byte record is not decoded: it gives the default value.
    QCOMPARE(GActivators::fromRecord(QByteArray(9, 1)), GActivators());
}

void TestControlerData::tickCostsHeaderPlusOneReadPerBlock_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<bool>("scenesPage");
    QTest::addColumn<int>("exchanges");
    // With no room handed over, a tick is the header read alone.
    QTest::newRow("no page: header only") << QString() << false << 1;
    QTest::newRow("one block") << "lamp:1 lamp:2 byte:40" << false << 2;
    // Lamp 1 at register 356 and the byte control at 556 are 200 registers apart: two blocks,
    // three exchanges.
    QTest::newRow("room of two blocks") << "lamp:1 byte:600" << false << 3;
    // Byte controls at registers 0, 150, 300 and 450, no two close enough to share a block.
    QTest::newRow("room of four blocks") << "byte:0 byte:300 byte:600 byte:900" << false << 5;
    QTest::newRow("scenes page") << "lamp:1" << true << 2;
}

void TestControlerData::tickCostsHeaderPlusOneReadPerBlock()
{
    QFETCH(QString, controls);
    QFETCH(bool, scenesPage);
    QFETCH(int, exchanges);
    fillRoom(room, controls);
    startLink();
    if (!controls.isEmpty())
        link->setRoom(room);
    if (scenesPage)
        QMetaObject::invokeMethod(link, [l = link] { l->SetCurrentScenesRoom(); }, Qt::QueuedConnection);
    // Two ticks let setRoom and SetCurrentScenesRoom take effect before counting starts.
    waitTicks(2);
    server->clearRequests();
    waitTicks(3);
    // Exchanges between two header reads are one tick's.
    QList<int> perTick;
    int current = -1;
    for (const QByteArray &frame : server->requests()) {
        // Exchanges before the first header read belong to a tick already under way and are not
        // counted; the last tick, not closed by another header read, is left out too.
        if (isHeaderRead(frame)) {
            if (current >= 0)
                perTick.append(current);
            current = 1;
        } else if (current >= 0) {
            ++current;
        }
    }
    QVERIFY(perTick.size() >= 2);
    for (int n : qAsConst(perTick))
        QCOMPARE(n, exchanges);
    if (scenesPage)
        QVERIFY(!scenes.isEmpty());
    else if (!controls.isEmpty())
        QCOMPARE(updates.last().size(), exchanges - 1);
}

void TestControlerData::headerIsDecoded()
{
    // Byte 0 alarm state, 5 message id, 6 and 7 its flags and value, 8..11 its time low byte
    // first, 14..15 sound number, 30 secure state, 32 page request, 38..39 key, 40..43 controller
    // time in seconds, 44..59 archive values.
    QByteArray header(60, '\0');
    header[0] = char(3);
    header[5] = char(4);
    header[6] = char(0x0C);
    header[7] = char(200);
    header.replace(8, 4, QByteArray::fromHex("78563412"));
    header.replace(14, 2, QByteArray::fromHex("0500"));
    header[30] = char(2);
    header[32] = char(9);
    header.replace(38, 2, QByteArray::fromHex("0719")); // 6407
    header.replace(40, 4, QByteArray::fromHex("00e1f505"));
    for (int i = 0; i < 16; ++i)
        header[44 + i] = char(0xA0 + i);
    server->setImage(Offset, header);

    QList<AlertStruct> messages;
    // Message 4 is listed twice to check that only the first entry with an id is updated.
    for (int id : {3, 4, 4}) {
        AlertStruct m;
        m.id = quint8(id);
        messages.append(m);
    }
    QList<ArchiveStruct> parameters;
    // Parameters 1 and 16 take archive bytes 0 and 15; ids 17 and 0 fall outside the 16 bytes and
    // keep their value 7.
    for (int id : {1, 16, 17, 0}) {
        ArchiveStruct p;
        p.id = quint8(id);
        p.value = 7;
        parameters.append(p);
    }
    startLink();
    link->setMessParameters(messages, parameters);
    waitTicks(2);
    const ReservVariables v = alerts.last();
    QCOMPARE(v.alarmState, quint8(3));
    QCOMPARE(v.messageId, quint8(4));
    QCOMPARE(v.soundNumber, quint16(5));
    QVERIFY(v.soundUnchanged);
    QCOMPARE(v.secureState, quint8(2));
    QCOMPARE(v.pageRequest, quint8(9));
    QCOMPARE(v.controlerTime.toSecsSinceEpoch(), qint64(100000000));
    QCOMPARE(v.archiveValues, header.mid(44, 16));
    QCOMPARE(v.messages.size(), 3);
    QVERIFY(!v.messages.at(0).active);
    QVERIFY(v.messages.at(1).active);
    QCOMPARE(v.messages.at(1).flags, quint8(0x0C));
    QCOMPARE(v.messages.at(1).value, quint8(200));
    QCOMPARE(v.messages.at(1).time, quint32(0x12345678));
    QVERIFY(!v.messages.at(2).active); // the same id twice: only the first is updated
    QCOMPARE(v.parameters.at(0).value, quint8(0xA0));
    QCOMPARE(v.parameters.at(1).value, quint8(0xAF));
    QCOMPARE(v.parameters.at(2).value, quint8(7));
    QCOMPARE(v.parameters.at(3).value, quint8(7));
    QVERIFY(link->isAuthorized());
    // The first tick saw the sound number change from nothing.
    QVERIFY(!alerts.first().soundUnchanged);
}

void TestControlerData::accessRequestIsAnsweredInTheSameTick()
{
    // Key word cleared, so the link starts unauthorized.
    setHeaderWord(38, 0);
    startLink();
    QVERIFY(!link->isAuthorized());
    server->clearRequests();
    setHeaderWord(36, RequestCode);
    // PassKey lands in register Offset + 18, header bytes 36..37, where the request was shown.
    QTRY_COMPARE(server->registerAt(Offset + 18), PassKey);
    const QList<QByteArray> requests = server->requests();
    int header = -1;
    // Remembers the latest header read and stops at the first write, which must come straight
    // after it.
    for (int i = 0; i < requests.size(); ++i)
        if (isWrite(requests.at(i))) {
            QCOMPARE(requests.at(i).toHex(),
                     ModbusFrame::writeRequest(0, Offset + 18, QByteArray::fromHex("c023")).toHex());
            QVERIFY(header >= 0 && isHeaderRead(requests.at(header)));
            QCOMPARE(i, header + 1); // answered by the tick that saw the request
            break;
        } else if (isHeaderRead(requests.at(i))) {
            header = i;
        }
    // Shown again, answered again.
    setHeaderWord(36, RequestCode);
    QTRY_COMPARE(server->registerAt(Offset + 18), PassKey);
}

void TestControlerData::commandsWaitForTheAccessKey()
{
    // KeyX + 1 is not the key, so the link is not authorized.
    setHeaderWord(38, KeyX + 1);
    fillRoom(room, "lamp:1");
    setLampRecord(1, QByteArray::fromHex("0001000000000000"));
    startLink();
    link->setRoom(room);
    waitTicks(2);
    QVERIFY(!link->isAuthorized());
    server->clearRequests();
    // Commands of five kinds, all to be held back while the key is wrong.
    inLink([this] {
        link->EnableLight(0);
        link->AddSwitchToLamp(0, 5);
        link->GlobalOnActivate();
        link->SwitchLightClick(1);
        link->WritePassword(1234);
    });
    // Even held back, the lamp's busy mark is released, once.
    QTRY_COMPARE(written, QList<int>{0});
    for (const QByteArray &frame : server->requests())
        QVERIFY2(!isWrite(frame), frame.toHex().constData());
    QCOMPARE(lampRecord(1).toHex(), QByteArray("0001000000000000"));
    // The key shows again: the same command goes through.
    setHeaderWord(38, KeyX);
    QTRY_VERIFY(link->isAuthorized());
    inLink([this] { link->EnableLight(0); });
    // inLink has returned, so the write is already on the server: bit 0 of byte 0 is now set.
    QCOMPARE(lampRecord(1).toHex(), QByteArray("0101000000000000"));
    QTRY_COMPARE(written, (QList<int>{0, 0}));
}

void TestControlerData::lampCommandsRewriteTheRecord_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("signalled");
    // Bit 0 of byte 0 is the on bit; every other bit and byte is kept.
    QTest::newRow("EnableLight") << "EnableLight" << -1 << QByteArray("f2000000000000ff")
                                 << QByteArray("f3000000000000ff") << true;
    QTest::newRow("DisableLight") << "DisableLight" << -1 << QByteArray("f3000000000000ff")
                                  << QByteArray("f2000000000000ff") << true;
    // Brightness 20 becomes level 4 in the high nibble, and the low nibble 7 stays.
    QTest::newRow("brightness 20 stores level 4, keeps low bits")
        << "ChangeLightBright" << 20 << QByteArray("f70000000000000f") << QByteArray("470000000000000f") << true;
    // Switch numbers are held in bytes 1 to 3 of the record.
    QTest::newRow("switch already in byte 2 moves to free byte 1")
        << "AddSwitchToLamp" << 5 << QByteArray("0100050000000000") << QByteArray("0105000000000000") << false;
    QTest::newRow("all three taken: nothing written")
        << "AddSwitchToLamp" << 5 << QByteArray("0101020300000000") << QByteArray("0101020300000000") << false;
    QTest::newRow("switch removed wherever it is")
        << "DelSwitchFromLamp" << 5 << QByteArray("0105000500000000") << QByteArray("0100000000000000") << false;
}

void TestControlerData::lampCommandsRewriteTheRecord()
{
    QFETCH(QString, command);
    QFETCH(int, argument);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, signalled);
    // byte:0 comes first so the lamp is index 1, the index each command is given.
    fillRoom(room, "byte:0 lamp:2");
    setLampRecord(2, QByteArray::fromHex(before));
    startLink();
    link->setRoom(room);
    // One tick so the room has been polled before the command.
    waitTicks(1);
    server->clearRequests();
    inLink([&] {
        // Commands are looked up by name, so each must be invocable through the meta-object
        // system; DirectConnection runs them in the link thread inLink is already in.
        if (argument < 0)
            QMetaObject::invokeMethod(link, command.toLatin1().constData(), Qt::DirectConnection, Q_ARG(int, 1));
        else
            QMetaObject::invokeMethod(link, command.toLatin1().constData(), Qt::DirectConnection, Q_ARG(int, 1),
                                      Q_ARG(int, argument));
    });
    QCOMPARE(lampRecord(2).toHex(), after);
    int writes = 0;
    for (const QByteArray &frame : server->requests())
        if (isWrite(frame)) {
            ++writes;
            QCOMPARE(frame.toHex(), ModbusFrame::writeRequest(0, lampRegister(2), QByteArray::fromHex(after)).toHex());
        }
    // A command that leaves the record unchanged writes nothing.
    QCOMPARE(writes, before == after ? 0 : 1);
    // Gives a queued ControlDataWriten time to arrive before checking that only the light commands
    // sent one.
    QTest::qWait(50);
    QCOMPARE(written, signalled ? QList<int>{1} : QList<int>());
}

void TestControlerData::paletteChannelsTakeLevelAndOnBit()
{
    room->setAddressing(ControlAddressing(LightStart, ControlAddressing::DefaultHeatStart));
    PaletteControlV1 *palette = room->addPalette("p", "p", 0, 0);
    // The palette spans four lamp records, 32 bytes from lamp 3's register, with one channel at
    // the first byte of each.
    palette->setLmpNumber(3);
    QByteArray record(32, '\0');
    record[0] = char(0xF1);
    record[8] = char(0x0C);
    record[24] = char(0x31);
    server->setImage(lampRegister(3), record);
    startLink();
    link->setRoom(room);
    // Levels 0, 1, 15 and 16 for the red, green, blue and white channels of control 0.
    inLink([this] { link->ChangePaletteBright(0, 0, 1, 15, 16); });
    const QByteArray result = server->image(lampRegister(3), 32);
    QCOMPARE(quint8(result.at(0)), quint8(0x00));  // red off, level 0
    QCOMPARE(quint8(result.at(8)), quint8(0x1D));  // green on at level 1, bits 2..3 kept
    QCOMPARE(quint8(result.at(16)), quint8(0xF1)); // blue on at level 15
    QCOMPARE(quint8(result.at(24)), quint8(0x01)); // white on at level 0 (16 keeps only bits 0..3)
    QTRY_COMPARE(written, QList<int>{0});
}

void TestControlerData::houseAndRoomCommandsSetTheirArea_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("arguments");
    QTest::addColumn<QByteArray>("area"); // header bytes 16..21 afterwards, from 0a0b0c0d0e0f
    QTest::newRow("all lights on") << "GlobalOnActivate" << QList<int>() << QByteArray("640b0c0d0e0f");
    QTest::newRow("all lights off") << "GlobalOffActivate" << QList<int>() << QByteArray("650b0c0d0e0f");
    QTest::newRow("house scene 3") << "GlobalScene3Activate" << QList<int>() << QByteArray("030b0c0d0e0f");
    // Room commands fill bytes 18 and 19 with the command and the room number.
    QTest::newRow("room on") << "LightOnInRoom" << QList<int>{5} << QByteArray("0a0b64050e0f");
    QTest::newRow("room mini-scene 2") << "Miniscene2InRoom" << QList<int>{7} << QByteArray("0a0b02070e0f");
    // Arguments are global scene, mini-scene and room: mini-scene 2 of room 5 gives 0x16 and 5, a
    // non-zero global scene also goes to byte 17, and mini-scene 0 changes nothing.
    QTest::newRow("save mini-scene without global")
        << "SaveGlobalMiniLight" << QList<int>{0, 2, 5} << QByteArray("0a0b16050e0f");
    QTest::newRow("save mini-scene and global")
        << "SaveGlobalMiniLight" << QList<int>{3, 1, 5} << QByteArray("0a0315050e0f");
    QTest::newRow("no mini-scene: nothing")
        << "SaveGlobalMiniLight" << QList<int>{3, 0, 5} << QByteArray("0a0b0c0d0e0f");
    // Heating commands use byte 20.
    QTest::newRow("heating off") << "GlobalHeatOffActivate" << QList<int>() << QByteArray("0a0b0c0d650f");
    QTest::newRow("heating scene 2") << "GlobalHeatScene2Activate" << QList<int>() << QByteArray("0a0b0c0d020f");
    QTest::newRow("save heating scene 3") << "FloorHeatSave" << QList<int>{3} << QByteArray("0a0b0c0d170f");
}

void TestControlerData::houseAndRoomCommandsSetTheirArea()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, arguments);
    QFETCH(QByteArray, area);
    // Header bytes 16..21 from register Offset + 8, each distinct so any change shows.
    server->setImage(Offset + 8, QByteArray::fromHex("0a0b0c0d0e0f"));
    startLink();
    inLink([&] {
        const QByteArray name = command.toLatin1();
        // The argument count picks the invokeMethod form.
        switch (arguments.size()) {
        case 0:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection);
            break;
        case 1:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, arguments.at(0)));
            break;
        default:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, arguments.at(0)),
                                      Q_ARG(int, arguments.at(1)), Q_ARG(int, arguments.at(2)));
        }
    });
    QCOMPARE(server->image(Offset + 8, 6).toHex(), area);
}

void TestControlerData::switchLightClickTurnsAllBoundLampsTheSameWay()
{
    fillRoom(room, "lamp:1 lamp:2 lamp:3");
    setLampRecord(1, QByteArray::fromHex("0104000000000000")); // on, switch 4
    setLampRecord(2, QByteArray::fromHex("f000000400000000")); // off, switch 4 in byte 3
    setLampRecord(3, QByteArray::fromHex("0100000000000000")); // on, not bound
    startLink();
    link->setRoom(room);
    QTRY_VERIFY(!updates.isEmpty());
    // Lamp 1 is on, so the click turns every lamp bound to switch 4 off; lamp 2 is already off and
    // unchanged, and lamp 3 is not bound.
    inLink([this] { link->SwitchLightClick(4); });
    QCOMPARE(lampRecord(1).toHex(), QByteArray("0004000000000000"));
    QCOMPARE(lampRecord(2).toHex(), QByteArray("f000000400000000"));
    QCOMPARE(lampRecord(3).toHex(), QByteArray("0100000000000000"));
    // Both off now: the next click turns both on, from the blocks of the next tick.
    updates.clear();
    QTRY_VERIFY(!updates.isEmpty());
    inLink([this] { link->SwitchLightClick(4); });
    QCOMPARE(lampRecord(1).toHex(), QByteArray("0104000000000000"));
    QCOMPARE(lampRecord(2).toHex(), QByteArray("f100000400000000"));
}

void TestControlerData::lightPageMarksItsLampsWithThePageNumber()
{
    // A LIGHT page writes the low byte of its room number, here 07, into byte 5 of each lamp
    // record.
    room->setProjectKind(BaseRoomV1::LIGHT);
    room->setNumber(0x0107);
    fillRoom(room, "lamp:1 lamp:2");
    setLampRecord(1, QByteArray::fromHex("0100000000070000"));
    setLampRecord(2, QByteArray::fromHex("0200000000030000"));
    startLink();
    link->setRoom(room);
    // Lamp 2 held 03 there and is rewritten to 07; lamp 1 already held 07.
    QTRY_COMPARE(lampRecord(2).toHex(), QByteArray("0200000000070000"));
    QCOMPARE(lampRecord(1).toHex(), QByteArray("0100000000070000"));
    // Marked once; later ticks find nothing to change and write nothing.
    waitTicks(2);
    server->clearRequests();
    waitTicks(2);
    for (const QByteArray &frame : server->requests())
        QVERIFY(!isWrite(frame));
}

void TestControlerData::shortBlockReadIsStillEmitted()
{
    fillRoom(room, "byte:0 byte:600");
    // Registers from Offset + 300 on are refused, so the byte control at byte 600, register Offset
    // + 300, cannot be read.
    server->setReadableLimit(Offset + 300);
    startLink();
    link->setRoom(room);
    QTRY_VERIFY(!updates.isEmpty());
    const QList<SubsUpdate> blocks = updates.last();
    QCOMPARE(blocks.size(), 2);
    // The readable block brings its 4 bytes; the refused one keeps its count but no data.
    QCOMPARE(blocks.at(0).data.size(), 4);
    QCOMPARE(blocks.at(1).count, 4);
    QVERIFY(blocks.at(1).data.isEmpty());
}

void TestControlerData::acknowledgedAlarmWriteBecomesTheMessageState_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("acknowledged") << QString();
    QTest::newRow("refused by the controller") << "exception";
    QTest::newRow("refused by the link") << "no access key";
}

void TestControlerData::acknowledgedAlarmWriteBecomesTheMessageState()
{
    QFETCH(QString, refusal);
    QList<AlertStruct> messages;
    for (int id : {3, 9}) {
        AlertStruct message;
        message.id = quint8(id);
        messages.append(message);
    }
    // The header reports message 3 with flags 0x0C, then moves on to message 9.
    server->setImage(Offset + 2, QByteArray::fromHex("0003") + QByteArray::fromHex("0c40"));
    startLink();
    link->setMessParameters(messages, {});
    QTRY_VERIFY_WITH_TIMEOUT(
        !alerts.isEmpty() && alerts.last().messages.size() == 2 && alerts.last().messages.at(0).flags == 0x0C, 5000);
    // Message 9 with flags 04 replaces message 3 in the header, so message 3's state can only
    // change through the link's own write.
    server->setImage(Offset + 2, QByteArray::fromHex("0009") + QByteArray::fromHex("0440"));
    waitTicks(2);
    if (refusal == QLatin1String("exception"))
        server->setRefuseWrites(true);
    if (refusal == QLatin1String("no access key")) {
        setHeaderWord(38, 0);
        // Waits until the cleared key has been seen, so the write is refused by the link itself.
        QTRY_VERIFY_WITH_TIMEOUT(!link->isAuthorized(), 5000);
    }
    server->clearRequests();
    // On success 0x1C becomes message 3's flags in the decodes that follow.
    inLink([this] { link->WriteAlarm(3, char(0x1C)); });
    waitTicks(2);
    const bool written = refusal.isEmpty();
    // Refused either way, message 3 keeps the 0x0C last read from the header.
    QCOMPARE(alerts.last().messages.at(0).flags, quint8(written ? 0x1C : 0x0C));
    QCOMPARE(alerts.last().messages.at(1).flags, quint8(0x04));
    // The second change starts from the first one.
    const char next = char(alerts.last().messages.at(0).flags | 0x20);
    inLink([this, next] { link->WriteAlarm(3, next); });
    waitTicks(2);
    // After a refusal the second write starts from 0x0C, sending 0x2C, yet the state stays 0x0C.
    QCOMPARE(alerts.last().messages.at(0).flags, quint8(written ? 0x3C : 0x0C));
    int writes = 0;
    for (const QByteArray &frame : server->requests())
        writes += isWrite(frame) ? 1 : 0;
    // A controller refusal still sends both writes; a missing key sends none.
    QCOMPARE(writes, refusal == QLatin1String("no access key") ? 0 : 2);
    if (written)
        QCOMPARE(server->image(Offset + 6, 2), QByteArray::fromHex("033c"));
}

void TestControlerData::scenesAreaIsDecodedAndWritten()
{
    // 240 bytes from register Offset + 30: ten 16-byte names, then 10-byte activator records from
    // byte 160, of which eight are decoded.
    QByteArray area(240, '\0');
    area.replace(0, 7, "Morning");
    area.replace(16, 3, "Day");
    area.replace(160, 10, QByteArray::fromHex("00010203040506070809"));
    server->setImage(Offset + 30, area);
    startLink();
    QMetaObject::invokeMethod(link, [l = link] { l->SetCurrentScenesRoom(); }, Qt::QueuedConnection);
    QTRY_VERIFY(!scenes.isEmpty());
    const ScenesStruct s = scenes.last();
    QCOMPARE(s.names.size(), 10);
    QCOMPARE(s.names.at(0).name, QString("Morning"));
    QCOMPARE(s.names.at(1).name, QString("Day"));
    QCOMPARE(s.names.at(2).name, QString());
    QCOMPARE(s.activators.size(), 8);
    QCOMPARE(s.activators.at(0).valueBytes().toHex(), QByteArray("00010203040506080907"));
    QCOMPARE(s.activators.at(1), GActivators());

    // Called directly from the test thread; WriteGlobalScene then writes these value bytes.
    link->SetActivators(GActivators::fromValueBytes(QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9")));
    inLink([this] {
        link->WriteGlobalScene(2);
        link->WriteSMS(QStringLiteral("Evening light"), 3);
        link->WriteSMS(QStringLiteral("x"), 10); // no such slot
    });
    // Slot 2 is 20 bytes into the activator records, register Offset + 110 + 10, written in record
    // order, the inverse of the order activatorRecordMapsToValueBytes checks.
    QCOMPARE(server->image(Offset + 110 + 10, 10).toHex(), QByteArray("a0a1a2a3a4a5a6a9a7a8"));
    // Name slot 3 starts at byte 48, register Offset + 30 + 24; its first eight bytes read
    // "Evening" and a zero.
    QCOMPARE(server->image(Offset + 30 + 24, 8), QByteArray("Evening", 7) + QByteArray(1, '\0'));
    scenes.clear();
    QTRY_VERIFY(!scenes.isEmpty());
    // The next scenes signal reads back the written name and the activators set.
    QCOMPARE(scenes.last().names.at(3).name, QString("Evening"));
    QCOMPARE(scenes.last().current.valueBytes().toHex(), QByteArray("a0a1a2a3a4a5a6a7a8a9"));
}

void TestControlerData::readOnlyBoolIsNotWrittenButReleased()
{
    BoolControlV1 *flag = room->addBoolCnt("b", "b", 0, 0);
    flag->setByteAddress(41);
    // Byte 41 is the high byte of register Offset + 20.
    flag->setBitNumber(3);
    BoolControlV1 *fixed = room->addBoolCnt("f", "f", 0, 0);
    fixed->setByteAddress(60);
    fixed->setIsReadOnly(true);
    // High byte 0x01, so toggling bit 3 gives 0x09.
    server->setRegister(Offset + 20, 0x0100);
    startLink();
    link->setRoom(room);
    inLink([this] {
        link->BoolClick(0);
        link->BoolClick(1);
    });
    QCOMPARE(server->registerAt(Offset + 20), quint16(0x0900)); // bit 3 of the high byte toggled
    // The read-only control writes nothing yet is acknowledged, like the one written.
    QTRY_COMPARE(written, (QList<int>{0, 1}));
}

void TestControlerData::failedRecordReadWritesNothingButReleases()
{
    fillRoom(room, "lamp:2");
    setLampRecord(2, QByteArray::fromHex("0000000000000000"));
    startLink();
    link->setRoom(room);
    waitTicks(1);
    // The controller refuses to read the lamp's record: the command cannot know what to write.
    server->setReadableLimit(lampRegister(2));
    server->clearRequests();
    inLink([this] {
        link->EnableLight(0);
        link->ChangeLightBright(0, 5);
    });
    for (const QByteArray &frame : server->requests())
        QVERIFY2(!isWrite(frame), frame.toHex().constData());
    QCOMPARE(lampRecord(2).toHex(), QByteArray("0000000000000000"));
    // Both commands are acknowledged although neither could write.
    QTRY_COMPARE(written, (QList<int>{0, 0}));
}

void TestControlerData::byteControlWritesTheWidthOfItsType_data()
{
    QTest::addColumn<int>("typeD");
    QTest::addColumn<QByteArray>("after");
    // One byte, two bytes or four, low byte first from byte 41; bytes around it keep their values.
    QTest::newRow("byte") << 0 << QByteArray("a078a2a3a4a5");
    QTest::newRow("word") << 1 << QByteArray("a07856a3a4a5");
    QTest::newRow("double word, low byte first") << 2 << QByteArray("a078563412a5");
}

void TestControlerData::byteControlWritesTheWidthOfItsType()
{
    QFETCH(int, typeD);
    QFETCH(QByteArray, after);
    ByteControlV1 *control = room->addByteCnt("b", "b", 0, 0);
    control->setTypeD(typeD);
    control->setByteAddress(41); // odd: the value starts in the high byte of register 20
    server->setImage(Offset + 20, QByteArray::fromHex("a0a1a2a3a4a5"));
    startLink();
    link->setRoom(room);
    inLink([this] { link->ByteControlChange(0, 0x12345678); });
    QCOMPARE(server->image(Offset + 20, 6).toHex(), after);
    QTRY_COMPARE(written, QList<int>{0});
}

void TestControlerData::textControlWritesItsFixedLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("after");
    // Maximum 6 at byte 60, register Offset + 30; the bytes after the text keep 0xff.
    QTest::newRow("padded with zeros") << 6 << "Hi" << QByteArray("486900000000ffff");
    QTest::newRow("cut to its length") << 4 << "Hello" << QByteArray("48656c6cffffffff");
    // An odd length gives an odd-sized write, which the base link sends nothing for.
    QTest::newRow("odd length is never written") << 5 << "Hello" << QByteArray("ffffffffffffffff");
}

void TestControlerData::textControlWritesItsFixedLength()
{
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(QByteArray, after);
    DynTextControlV1 *control = room->addDynTextCnt("t", "t", 0, 0);
    control->setMaximum(length);
    control->setByteAddress(60);
    server->setImage(Offset + 30, QByteArray(8, char(0xFF)));
    startLink();
    link->setRoom(room);
    inLink([this, text] { link->TextWriteControlChange(0, text); });
    QCOMPARE(server->image(Offset + 30, 8).toHex(), after);
}

void TestControlerData::roomLampCommandsEditTheLastReadRecords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("arguments");
    QTest::addColumn<QByteArray>("before"); // lamps 1 and 2
    QTest::addColumn<QByteArray>("after");
    // Records of lamps 1 and 2 back to back, 16 bytes from lamp 1's register.
    QTest::newRow("sensor click: one sensed lamp on, all sensed turn off") << "SensorClick" << QList<int>{2}
                                                                           << QByteArray("0300000002000000"
                                                                                         "0100000002000000")
                                                                           << QByteArray("0100000002000000"
                                                                                         "0100000002000000");
    QTest::newRow("sensor bound to a lamp") << "SetSensorToLight" << QList<int>{1, 7}
                                            << QByteArray("0100000000000000"
                                                          "0100000000000000")
                                            << QByteArray("0100000000000000"
                                                          "0100000007000000");
    QTest::newRow("scene switch moves to the first free lamp") << "ChangeSwitchType" << QList<int>{4, 1, 9}
                                                               << QByteArray("0104000000000402"
                                                                             "0000000000000301")
                                                               << QByteArray("0100000000000409"
                                                                             "0000000000000301");
    QTest::newRow("plain switch drops its scene") << "ChangeSwitchType" << QList<int>{4, 0, 9}
                                                  << QByteArray("0104000000000402"
                                                                "0004000000000000")
                                                  << QByteArray("0100000000000000"
                                                                "0000000000000000");
    QTest::newRow("delete clears the first place only") << "DeleteSwitchInRoom" << QList<int>{4}
                                                        << QByteArray("0004040000000401"
                                                                      "0000000000000401")
                                                        << QByteArray("0000040000000401"
                                                                      "0000000000000000");
    QTest::newRow("unbound switch writes nothing") << "SwitchLightClick" << QList<int>{8}
                                                   << QByteArray("0104000000000000"
                                                                 "0000000000000000")
                                                   << QByteArray("0104000000000000"
                                                                 "0000000000000000");
}

void TestControlerData::roomLampCommandsEditTheLastReadRecords()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, arguments);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    fillRoom(room, "lamp:1 lamp:2");
    server->setImage(lampRegister(1), QByteArray::fromHex(before));
    startLink();
    link->setRoom(room);
    // These commands edit the records as last polled, so one poll must have arrived.
    QTRY_VERIFY(!updates.isEmpty());
    server->clearRequests();
    inLink([&] {
        const QByteArray name = command.toLatin1();
        switch (arguments.size()) {
        case 1:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, arguments.at(0)));
            break;
        case 2:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, arguments.at(0)),
                                      Q_ARG(int, arguments.at(1)));
            break;
        default:
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, arguments.at(0)),
                                      Q_ARG(int, arguments.at(1)), Q_ARG(int, arguments.at(2)));
        }
    });
    QCOMPARE(server->image(lampRegister(1), 16).toHex(), after);
    int writes = 0;
    for (const QByteArray &frame : server->requests())
        writes += isWrite(frame) ? 1 : 0;
    // Changes to both records still go out as a single write of the 16 bytes.
    QCOMPARE(writes, before == after ? 0 : 1);
}

void TestControlerData::roomIsPolledOnlyOnceConnected()
{
    fillRoom(room, "lamp:1");
    // Kept to listen again on the same port later.
    const quint16 port = server->port();
    startLink();
    bool down = false;
    // down stays true once any UnconnectedState has arrived.
    connect(
        link, &BaseTCPModbus::controlerStateChanged, this,
        [&down](QAbstractSocket::SocketState state) { down = down || state == QAbstractSocket::UnconnectedState; },
        Qt::QueuedConnection);
    // The controller goes away; the room opened meanwhile is not polled.
    server->close();
    QTRY_VERIFY_WITH_TIMEOUT(down, 5000);
    link->setRoom(room);
    QList<SubsUpdate> request;
    // getRequest read in the link thread gives the blocks being polled: none while unconnected.
    inLink([&] { request = link->getRequest(); });
    QVERIFY(request.isEmpty());
    updates.clear();
    // Back on the same port: the reconnect of the next tick builds the room's blocks.
    QVERIFY(server->listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(!updates.isEmpty(), 10000);
    QCOMPARE(updates.last().size(), 1);
    QCOMPARE(updates.last().first().start, lampRegister(1));
}

QTEST_GUILESS_MAIN(TestControlerData)
void TestControlerData::pollingPeriodSetBeforeTheThreadStartsIsKept()
{
    // The project's period is handed over before the link thread has made its timer; 500 ms, the
    // built-in period, would show as intervals three times as long.
    QList<qint64> headerTimes;
    QElapsedTimer clock;
    clock.start();
    connect(server, &FakeModbusServer::requestReceived, this, [&](const QByteArray &frame) {
        if (isHeaderRead(frame))
            headerTimes.append(clock.elapsed());
    });
    startLink(170);
    // Nine header reads give eight gaps.
    QTRY_VERIFY_WITH_TIMEOUT(headerTimes.size() >= 9, 10000);
    QCOMPARE(link->getUpdateTimeout(), 170);
    QList<qint64> gaps;
    for (int i = 1; i < headerTimes.size(); ++i)
        gaps.append(headerTimes.at(i) - headerTimes.at(i - 1));
    std::sort(gaps.begin(), gaps.end());
    // The median of the sorted gaps ignores a few long or short ones, such as those around start.
    const qint64 median = gaps.at(gaps.size() / 2);
    // A 500 ms period would fail the upper bound of 400.
    QVERIFY2(median >= 140 && median < 400, qPrintable(QString::number(median)));
}

void TestControlerData::controllerThatStopsAnsweringIsReported_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("reconnects");
    // Silence and garbage lead to a reconnect; refusals are answers and keep the connection.
    QTest::newRow("silence") << int(FakeModbusServer::Action::Silence) << true;
    QTest::newRow("garbage instead of replies") << int(FakeModbusServer::Action::Raw) << true;
    QTest::newRow("refusals (an answer, but no data)") << int(FakeModbusServer::Action::Exception) << false;
}

void TestControlerData::controllerThatStopsAnsweringIsReported()
{
    QFETCH(int, fault);
    QFETCH(bool, reconnects);
    fillRoom(room, "lamp:2");
    setLampRecord(2, QByteArray::fromHex("1000000000000000"));
    startLink();
    link->setRoom(room);
    // One true once the link is live, before any fault.
    QTRY_COMPARE(answers, QList<bool>{true});
    QTRY_VERIFY(link->isAuthorized());
    QCOMPARE(server->connectionCount(), 1);

    // Every request gets the fault until the script runs out: three for the header reads, and more for
    // whatever else the ticks ask in between.
    for (int i = 0; i < ControlerData::SilentExchangesBeforeReconnect; ++i)
        server->enqueue(FakeModbusServer::Action::Kind(fault), 0, 0, QByteArray("\xde\xad\xbe\xef\x00\x09garbage", 13));
    // The controller is reported as no longer answering, and authorization is lost with it.
    QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{true, false}), 5000);
    QVERIFY(!link->isAuthorized());

    // No command leaves the panel while the controller does not answer; a screen waiting for it is released.
    server->clearRequests();
    for (int i = 0; i < 3; ++i)
        server->enqueue(FakeModbusServer::Action::Kind(fault), 0, 0, QByteArray("\xde\xad\xbe\xef\x00\x09garbage", 13));
    // The command sends nothing but still releases lamp 0.
    inLink([this] { link->EnableLight(0); });
    QTRY_COMPARE(written, QList<int>{0});
    for (const QByteArray &frame : server->requests())
        QVERIFY2(!isWrite(frame), frame.toHex().constData());
    QCOMPARE(lampRecord(2).toHex(), QByteArray("1000000000000000"));

    // The first good exchange shows the controller live again.
    QTRY_VERIFY_WITH_TIMEOUT(answers.size() >= 3, 10000);
    QCOMPARE(answers.last(), true);
    QTRY_VERIFY(link->isAuthorized());
    if (reconnects)
        QVERIFY2(server->connectionCount() >= 2, "a half-open connection must be dropped and made again");
    else
        QCOMPARE(server->connectionCount(), 1);
    // Ticks go on decoding headers after recovery.
    const int before = alerts.size();
    waitTicks(2);
    QVERIFY(alerts.size() > before);
}

void TestControlerData::everyBusyMarkIsReleased_data()
{
    // Every command a room page marks its control busy for, against a record it cannot complete: the
    // page waits for ControlDataWriten(index) to take the mark off, so it must come whatever happens.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("refuseReads");
    // Each command meets an index past the page, a static switch and a removed control.
    const QStringList commands{"EnableLight", "DisableLight", "ChangeLightBright", "BoolClick", "ByteControlChange",
                               "ChangeHeatTemp", "ChangePaletteBright"};
    for (const QString &command : commands) {
        QTest::addRow("%s: index past the page", qPrintable(command)) << command << "lamp:2" << 7 << false;
        QTest::addRow("%s: control of another type", qPrintable(command)) << command << "switch" << 0 << false;
        QTest::addRow("%s: removed control", qPrintable(command)) << command << "removed:40" << 0 << false;
    }
    // These rows keep a valid control but refuse reads from register Offset + 40 on.
    QTest::newRow("EnableLight: record read refused") << "EnableLight" << "lamp:2" << 0 << true;
    QTest::newRow("ChangeLightBright: record read refused") << "ChangeLightBright" << "lamp:2" << 0 << true;
    QTest::newRow("BoolClick: record read refused") << "BoolClick" << "bool:400" << 0 << true;
    QTest::newRow("ByteControlChange: record read refused") << "ByteControlChange" << "byte:400" << 0 << true;
    QTest::newRow("ChangeHeatTemp: record read refused") << "ChangeHeatTemp" << "heat:3" << 0 << true;
    QTest::newRow("ChangePaletteBright: record read refused") << "ChangePaletteBright" << "palette:2" << 0 << true;
}

void TestControlerData::everyBusyMarkIsReleased()
{
    QFETCH(QString, command);
    QFETCH(QString, spec);
    QFETCH(int, index);
    QFETCH(bool, refuseReads);
    // Heat and palette controls are not in fillRoom's spec, so they are built here.
    if (spec.startsWith("heat:")) {
        room->setAddressing(ControlAddressing(LightStart, 300));
        room->addHeat("h", "h", 0, 0)->setSwcNumber(spec.section(':', 1).toInt());
    } else if (spec.startsWith("palette:")) {
        room->setAddressing(ControlAddressing(LightStart, ControlAddressing::DefaultHeatStart));
        room->addPalette("p", "p", 0, 0)->setLmpNumber(spec.section(':', 1).toInt());
    } else {
        fillRoom(room, spec);
    }
    startLink();
    link->setRoom(room);
    waitTicks(1);
    QTRY_VERIFY(link->isAuthorized());
    if (refuseReads)
        server->setReadableLimit(Offset + 40);
    server->clearRequests();
    const QByteArray name = command.toLatin1();
    // The palette command takes four levels, the three value commands one value, the rest the
    // index alone.
    inLink([&] {
        if (command == "ChangePaletteBright")
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, index), Q_ARG(int, 1),
                                      Q_ARG(int, 2), Q_ARG(int, 3), Q_ARG(int, 4));
        else if (command == "ChangeLightBright" || command == "ByteControlChange" || command == "ChangeHeatTemp")
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, index), Q_ARG(int, 9));
        else
            QMetaObject::invokeMethod(link, name.constData(), Qt::DirectConnection, Q_ARG(int, index));
    });
    // An index past the page names no control: the acknowledgement still comes, without a uid.
    QTRY_COMPARE(written, QList<int>{room->controlAt(index) ? index : -1});
    // No case puts a write on the wire.
    for (const QByteArray &frame : server->requests())
        QVERIFY2(!isWrite(frame), frame.toHex().constData());
}

void TestControlerData::linkPollsItsCopyOfThePageNotTheModel()
{
    // The GUI thread edits its pages at will (editing, deleting); the link keeps polling what it was
    // handed until it is handed the page again.
    fillRoom(room, "lamp:2 byte:40");
    startLink();
    link->setRoom(room);
    QTRY_VERIFY(!updates.isEmpty());
    QCOMPARE(describe(updates.last()), describe(ControlerData::buildRequestList(room, Offset)));
    const QString before = describe(updates.last());

    // Edits to the model after the hand-over: the byte control moves to byte 90 and the lamp is
    // removed.
    static_cast<ByteControlV1 *>(room->controlAt(1))->setByteAddress(90);
    room->controlAt(0)->setIsRemoved(true);
    updates.clear();
    waitTicks(2);
    QTRY_VERIFY(!updates.isEmpty());
    // The polls still match the page as it was at setRoom.
    QCOMPARE(describe(updates.last()), before);

    link->setRoom(room);
    QTRY_VERIFY_WITH_TIMEOUT(!updates.isEmpty() && describe(updates.last()) != before, 5000);
    QCOMPARE(describe(updates.last()), describe(ControlerData::buildRequestList(room, Offset)));
    QCOMPARE(updates.last().size(), 1);
    // Only the byte control remains, at byte 90, register Offset + 45.
    QCOMPARE(updates.last().first().start, Offset + 45);

    // Closing returns at once and stops the polling of the page.
    link->closeRoom();
    // One tick lets any tick under way finish before updates is cleared.
    waitTicks(1);
    updates.clear();
    waitTicks(2);
    QVERIFY(updates.isEmpty());
}

void TestControlerData::handOversTakeEffectInTheOrderTheyWereMade_data()
{
    // "a" and "b" hand over two different pages, "-" closes; all in one burst from the GUI thread.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("polled");
    // The last step wins: "a-b" polls b, "ab-" polls nothing.
    QTest::newRow("page, close, page") << "a-b" << "b";
    QTest::newRow("page, page, close") << "ab-" << "";
    QTest::newRow("close, page") << "-a" << "a";
    QTest::newRow("many") << "ab-a-b-ab" << "b";
}

void TestControlerData::handOversTakeEffectInTheOrderTheyWereMade()
{
    QFETCH(QString, steps);
    QFETCH(QString, polled);
    fillRoom(room, "lamp:2");
    BaseRoomV1 other;
    fillRoom(&other, "byte:40");
    startLink();
    // setRoom and closeRoom are called straight from the test thread, back to back.
    for (const QChar step : steps) {
        if (step == QLatin1Char('a'))
            link->setRoom(room);
        else if (step == QLatin1Char('b'))
            link->setRoom(&other);
        else
            link->closeRoom();
    }
    // Two ticks let the whole burst take effect before updates is cleared.
    waitTicks(2);
    updates.clear();
    waitTicks(2);
    if (polled.isEmpty()) {
        QVERIFY(updates.isEmpty());
        return;
    }
    QTRY_VERIFY(!updates.isEmpty());
    const BaseRoomV1 *expected = polled == QLatin1String("a") ? room : &other;
    QCOMPARE(describe(updates.last()), describe(ControlerData::buildRequestList(expected, Offset)));
}

#include "tst_controlerdata.moc"
