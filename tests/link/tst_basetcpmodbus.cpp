/*
 * Drives a BaseTCPModbus link against a FakeModbusServer on loopback and checks the Modbus TCP
 * frames it sends, the data it hands back, and how it connects, falls back and reconnects. Each
 * test gets a fresh listening server from init, and startLink or the test itself builds a
 * ProbeLink, points both addresses at loopback and starts its thread. Transfers are queued into
 * the link's thread through readVia and writeVia. Results and state changes come back by queued
 * signals, so the test thread only waits in qWait loops and never touches the link's data while a
 * transfer runs. cleanup stops the thread, deletes the link and drops its still-posted signals
 * before the server goes.
 */
#include "basetcpmodbus.h"
#include "fakemodbusserver.h"
#include "modbusframe.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using Action = FakeModbusServer::Action;

// Runs transfers in the link thread on request and hands the results back by signal.
class ProbeLink : public BaseTCPModbus
{
    Q_OBJECT

public:
    using BaseTCPModbus::BaseTCPModbus;

    // Emits whatever GetDataInv returns, so an empty array here is how the link reports a refused
    // or failed read.
    Q_INVOKABLE void read(int address, int count) { emit readDone(GetDataInv(address, count)); }
    Q_INVOKABLE void write(int address, const QByteArray &data)
    {
        // SetDataInv gives no result, so writeDone only says the call has returned; what actually
        // reached the wire is checked on the server.
        SetDataInv(address, data);
        emit writeDone();
    }
    // -1 stands for no socket object at all, kept apart from every QAbstractSocket::SocketState
    // value, which are all non-negative.
    Q_INVOKABLE void probeState() { emit stateProbed(m_socket ? int(m_socket->state()) : -1); }

signals:
    void readDone(const QByteArray &data);
    void writeDone();
    void stateProbed(int state);
};

class TestBaseTcpModbus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readRequestsAWholeNumberOfRegisters_data();
    void readRequestsAWholeNumberOfRegisters();
    void identifiersAndFunctionComeFromTheSettings();
    void writeSendsTheImageInWireOrder();
    void oddOrOversizedWriteSendsNothing_data();
    void oddOrOversizedWriteSendsNothing();
    void splitReplyIsAssembled_data();
    void splitReplyIsAssembled();
    void faultyReplyGivesEmptyAndTheLinkRecovers_data();
    void faultyReplyGivesEmptyAndTheLinkRecovers();
    void lateReplyIsNeverTakenAsNextBlock();
    void trailingBytesAreDroppedBeforeTheNextRequest();
    void connectionClosedMidReplyGivesEmpty();
    void connectFallsBackToTheSecondAddressAndStaysThere();
    void bothAddressesFailingLeavesNoAddress();
    void updateIntervalOutsideLimitsIsIgnored_data();
    void updateIntervalOutsideLimitsIsIgnored();
    void readFunctionOtherThanThreeOrFourIsIgnored();
    void forcedReconnectHappensEveryNthMinute();
    void noForcedReconnectWhenOff();
    void debugModeLogsEveryRead();

private:
    void startLink(const QString &first = QStringLiteral("127.0.0.1"),
                   const QString &second = QStringLiteral("127.0.0.1"));
    QByteArray readVia(int address, int count);
    void writeVia(int address, const QByteArray &data);
    // Collects the link's state changes, delivered queued into the test thread.
    void recordStates();

    // Pairs of new socket state and address number, appended only in the test thread; the fallback
    // test expects 2 there for the second address.
    QList<QPair<QAbstractSocket::SocketState, int>> states;

    FakeModbusServer *server = nullptr;
    ProbeLink *link = nullptr;
};

// Reply wait handed to setTimingsForTesting; the Late delays in lateReplyIsNeverTakenAsNextBlock
// are chosen against it.
static constexpr int TestWaitMs = 300;

void TestBaseTcpModbus::init()
{
    server = new FakeModbusServer;
    QVERIFY(server->listen());
}

void TestBaseTcpModbus::cleanup()
{
    if (link) {
        // Stops the link thread before delete so no transfer runs on an object being destroyed; a
        // stop taking over ten seconds fails the test.
        QVERIFY(link->stopThread(10000));
        delete link;
        link = nullptr;
        // Signals the old link queued before it ended must not reach the next test.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }
    delete server;
    server = nullptr;
}

void TestBaseTcpModbus::startLink(const QString &first, const QString &second)
{
    link = new ProbeLink;
    // Loopback before the thread exists: nothing may ever try the built-in controller addresses.
    link->setIpAdressAndPort(first, server->port());
    link->setIpAdress2(second);
    // The second argument is the length of a counted minute in milliseconds, as
    // noForcedReconnectWhenOff's twenty minutes in 400 ms at 20 shows.
    link->setTimingsForTesting(TestWaitMs, 100);
    // Connected before start so the state changes of the very first connection are recorded too.
    recordStates();
    link->start();
    // Returns only once the fake server holds one open connection, so every test using startLink
    // begins connected.
    QTRY_VERIFY_WITH_TIMEOUT(server->openConnections() == 1, 5000);
}

QByteArray TestBaseTcpModbus::readVia(int address, int count)
{
    // Results come back queued into this thread, so nothing here races with the link thread.
    bool done = false;
    // Preset to text no real read returns, so a link that never answers fails the comparison
    // instead of passing as an empty, refused read.
    QByteArray result("no answer from the link thread");
    const auto c = connect(
        link, &ProbeLink::readDone, this,
        [&](const QByteArray &data) {
            result = data;
            done = true;
        },
        Qt::QueuedConnection);
    // The lambda runs in the thread that owns link; it captures the pointer by value, so it never
    // reads this test object's member from that thread.
    QMetaObject::invokeMethod(link, [l = link, address, count] { l->read(address, count); }, Qt::QueuedConnection);
    // Waits at most 2000 × 5 ms = 10 s, with qWait running the event loop that delivers the queued
    // readDone.
    for (int i = 0; i < 2000 && !done; ++i)
        QTest::qWait(5);
    // Without this, a late readDone from a call that timed out would write into the locals of a
    // call that has already returned.
    disconnect(c);
    return result;
}

void TestBaseTcpModbus::writeVia(int address, const QByteArray &data)
{
    bool done = false;
    const auto c = connect(
        link, &ProbeLink::writeDone, this, [&] { done = true; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(link, [l = link, address, data] { l->write(address, data); }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    disconnect(c);
}

void TestBaseTcpModbus::recordStates()
{
    states.clear();
    // Queued, so states is only ever appended to in the test thread, where the tests read it.
    connect(
        link, &BaseTCPModbus::controlerStateChanged, this,
        [this](QAbstractSocket::SocketState state, int ip) { states.append(qMakePair(state, ip)); },
        Qt::QueuedConnection);
}

void TestBaseTcpModbus::readRequestsAWholeNumberOfRegisters_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("registers"); // -1: nothing sent
    // Byte counts round up to whole registers: 7 bytes ask for 4 registers, and 248 bytes, 124
    // registers, is the largest read; beyond it nothing goes out.
    QTest::newRow("7 bytes ask for 4 registers") << 7 << 4;
    QTest::newRow("60-byte header") << 60 << 30;
    QTest::newRow("248 bytes ask for 124 registers") << 248 << 124;
    QTest::newRow("249 bytes are refused") << 249 << -1;
    QTest::newRow("250 bytes are refused") << 250 << -1;
}

void TestBaseTcpModbus::readRequestsAWholeNumberOfRegisters()
{
    QFETCH(int, count);
    QFETCH(int, registers);
    startLink();
    QByteArray image;
    // 248 distinct bytes, the largest image a read can return, so any misplaced byte shows in the
    // hex.
    for (int i = 0; i < 248; ++i)
        image.append(char(i));
    server->setImage(1000, image);
    const QByteArray data = readVia(1000, count);
    // A refused read returns empty and leaves the server without any request.
    if (registers < 0) {
        QVERIFY(data.isEmpty());
        QVERIFY(server->requests().isEmpty());
        return;
    }
    QCOMPARE(server->requests().size(), 1);
    QCOMPARE(server->requests().first().toHex(), ModbusFrame::readRequest(0, 3, 1000, registers).toHex());
    // Whole registers come back: a 7-byte read returns image.left(4 * 2), eight bytes.
    QCOMPARE(data.toHex(), image.left(registers * 2).toHex());
}

void TestBaseTcpModbus::identifiersAndFunctionComeFromTheSettings()
{
    // Built here rather than through startLink so the identifiers and read function are set before
    // start; setTimingsForTesting is not called.
    link = new ProbeLink;
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), server->port());
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    link->setReadTransactionID(0x1234);
    // 0x10ABC does not fit the 16-bit transaction field; the expected write frame carries 0abc,
    // its low 16 bits.
    link->setWriteTransactionID(0x10ABC);
    link->setReadFunctionMB(4);
    link->start();
    QTRY_COMPARE(server->openConnections(), 1);
    readVia(0, 60);
    readVia(0, 60);
    writeVia(18, QByteArray::fromHex("c023"));
    QCOMPARE(server->requests().size(), 3);
    // The identifiers are fixed: every read carries the same one.
    QCOMPARE(server->requests().at(0).toHex(), QByteArray("12340000000600040000001e"));
    // Read frame: transaction 1234, protocol 0, length 6, unit 0, function 4 from
    // setReadFunctionMB, address 0, and 0x1e = 30 registers for the 60 bytes asked for.
    QCOMPARE(server->requests().at(1).toHex(), QByteArray("12340000000600040000001e"));
    // Write frame: transaction 0abc, length 9, function 0x10 writing one register at 0x12 = 18
    // with byte count 2, and c023 goes out as 23c0.
    QCOMPARE(server->requests().at(2).toHex(), QByteArray("0abc000000090010001200010223c0"));
    QCOMPARE(server->registerAt(18), quint16(0x23C0));
}

void TestBaseTcpModbus::writeSendsTheImageInWireOrder()
{
    startLink();
    // The two bytes of each register are swapped on the wire: 0102030405060708 goes out as 0201
    // 0403 0605 0807, so register 300 holds 0x0201.
    writeVia(300, QByteArray::fromHex("0102030405060708"));
    QCOMPARE(server->requests().size(), 1);
    // Length 0x0f is 15: unit, function, address 0x12c = 300, four registers, byte count 8 and the
    // 8 data bytes.
    QCOMPARE(server->requests().first().toHex(),
             QByteArray("00000000000f0010012c00040802010403060508 07").replace(' ', ""));
    QCOMPARE(server->registerAt(300), quint16(0x0201));
    QCOMPARE(server->registerAt(303), quint16(0x0807));
    // A read swaps the bytes back, returning them in the order they were written.
    QCOMPARE(readVia(300, 8).toHex(), QByteArray("0102030405060708"));
}

void TestBaseTcpModbus::oddOrOversizedWriteSendsNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("odd") << 3;
    QTest::newRow("249") << 249;
    QTest::newRow("250") << 250;
}

void TestBaseTcpModbus::oddOrOversizedWriteSendsNothing()
{
    QFETCH(int, size);
    startLink();
    // The refused write still signals writeDone, so a valid 248-byte write follows it and must be
    // the only request the server sees.
    writeVia(10, QByteArray(size, 'x'));
    writeVia(10, QByteArray(248, 'y'));
    // Only the 248-byte write reached the server.
    QCOMPARE(server->requests().size(), 1);
    // 13 header bytes (MBAP, function, address, quantity, byte count), then the 248 data bytes.
    QCOMPARE(server->requests().first().size(), 13 + 248);
    // 'y' is 0x79 in both bytes, so 0x7979 in register 10 shows the 'x' write never landed.
    QCOMPARE(server->registerAt(10), quint16(0x7979));
}

void TestBaseTcpModbus::splitReplyIsAssembled_data()
{
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<int>("delayMs");
    // splitAt is the byte where the reply is cut and delayMs the pause before the rest; the cuts
    // fall inside the MBAP header, right after its length field, right after the byte count and in
    // the data.
    QTest::newRow("inside the header") << 3 << 50;
    QTest::newRow("after the length field") << 6 << 50;
    QTest::newRow("after the byte count") << 9 << 100;
    QTest::newRow("inside the data") << 40 << 150;
}

void TestBaseTcpModbus::splitReplyIsAssembled()
{
    QFETCH(int, splitAt);
    QFETCH(int, delayMs);
    startLink();
    QByteArray image;
    for (int i = 0; i < 60; ++i)
        image.append(char(0x80 + i));
    server->setImage(0, image);
    server->enqueue(Action::Split, delayMs, splitAt);
    QCOMPARE(readVia(0, 60).toHex(), image.toHex());
}

void TestBaseTcpModbus::faultyReplyGivesEmptyAndTheLinkRecovers_data()
{
    const QByteArray request = ModbusFrame::readRequest(0, 3, 0, 30);
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("exception") << int(Action::Exception) << QByteArray();
    QTest::newRow("silence") << int(Action::Silence) << QByteArray();
    QTest::newRow("garbage") << int(Action::Raw) << QByteArray("GET / HTTP/1.0\r\n\r\n");
    // A function-3 reply with byte count 4, not the 60 bytes this read asked for.
    QTest::newRow("byte count of another read")
        << int(Action::Raw) << QByteArray::fromHex("000000000007000304 01020304");
    // Length 0x3f and byte count 0x3c = 60 fit a 60-byte read, but the function is 4 while the
    // link reads with 3.
    QTest::newRow("other function") << int(Action::Raw)
                                    << (QByteArray::fromHex("0000000000 3f00043c") + QByteArray(60, 1));
    // Announces 60 bytes but delivers only two, so the read ends only when the wait runs out.
    QTest::newRow("length promised, never delivered")
        << int(Action::Raw) << QByteArray::fromHex("0000000000 3f00033c0102");
}

void TestBaseTcpModbus::faultyReplyGivesEmptyAndTheLinkRecovers()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, raw);
    startLink();
    // 0x4321 in register 0 comes back as 21 43, proving the second read gets fresh data in the
    // right order.
    server->setRegister(0, 0x4321);
    Action action;
    action.kind = Action::Kind(kind);
    action.raw = raw;
    server->enqueue(action);
    QCOMPARE(readVia(0, 60), QByteArray());
    const QByteArray next = readVia(0, 60);
    QCOMPARE(next.size(), 60);
    QCOMPARE(next.left(2).toHex(), QByteArray("2143"));
    // Every fault is survived on the first connection; recovery needs no reconnect.
    QCOMPARE(server->connectionCount(), 1);
}

void TestBaseTcpModbus::lateReplyIsNeverTakenAsNextBlock()
{
    startLink();
    server->setImage(100, QByteArray(8, char(0xAA)));
    server->setImage(200, QByteArray(8, char(0x55)));
    // Reply delayed to twice the 300 ms wait, so it arrives after the read has already given up.
    server->enqueue(Action::Late, TestWaitMs * 2);
    QCOMPARE(readVia(100, 8), QByteArray());
    // Let the late reply arrive, as it would between two ticks.
    QTest::qWait(TestWaitMs * 2);
    // The stray 0xAA reply to address 100 is not taken as this read's answer.
    QCOMPARE(readVia(200, 8).toHex(), QByteArray(8, char(0x55)).toHex());
    // A late reply of another size that overtakes the next request is refused too.
    server->enqueue(Action::Late, TestWaitMs + 100);
    QCOMPARE(readVia(100, 4), QByteArray());
    // The 400 ms reply to the 4-byte read lands about 100 ms into this read's wait, ahead of its
    // own reply at 250 ms; this read is expected to come back empty and the next one to get its
    // data.
    server->enqueue(Action::Late, 250);
    QCOMPARE(readVia(200, 8), QByteArray());
    QCOMPARE(readVia(200, 8).toHex(), QByteArray(8, char(0x55)).toHex());
}

void TestBaseTcpModbus::trailingBytesAreDroppedBeforeTheNextRequest()
{
    startLink();
    server->setImage(0, QByteArray::fromHex("11223344"));
    Action action;
    action.kind = Action::Trailing;
    // The extra bytes begin like a transaction-0, function-3 frame, so left in the socket they
    // would look like the start of the next reply.
    action.raw = ModbusFrame::readRequest(0, 3, 0, 2).left(9) + QByteArray::fromHex("ffff");
    server->enqueue(action);
    QCOMPARE(readVia(0, 4).toHex(), QByteArray("11223344"));
    // Lets the trailing bytes arrive before the second request goes out.
    QTest::qWait(50);
    QCOMPARE(readVia(0, 4).toHex(), QByteArray("11223344"));
}

void TestBaseTcpModbus::connectionClosedMidReplyGivesEmpty()
{
    startLink();
    states.clear();
    server->enqueue(Action::CloseMidReply, 0, 20);
    QCOMPARE(readVia(0, 60), QByteArray());
    // The lost connection shows as a last recorded state of UnconnectedState.
    QTRY_VERIFY(!states.isEmpty() && states.last().first == QAbstractSocket::UnconnectedState);
    // Unconnected: no request goes out at all.
    server->clearRequests();
    QCOMPARE(readVia(0, 60), QByteArray());
    QVERIFY(server->requests().isEmpty());
}

void TestBaseTcpModbus::connectFallsBackToTheSecondAddressAndStaysThere()
{
    // The fake server listens on IPv4 loopback only, so the IPv6 loopback refuses the connection.
    startLink(QStringLiteral("::1"), QStringLiteral("127.0.0.1"));
    QTRY_COMPARE(server->openConnections(), 1);
    QTRY_COMPARE(link->getConnectedAddress(), 2);
    states.clear();
    // The forced reconnect ends connected on address 2 again, and getConnectedAddress keeps
    // reporting 2.
    QMetaObject::invokeMethod(link, [l = link] { l->reconnectToControler(); }, Qt::QueuedConnection);
    QTRY_COMPARE(server->connectionCount(), 2);
    QTRY_VERIFY(!states.isEmpty() && states.last().first == QAbstractSocket::ConnectedState);
    QCOMPARE(states.last().second, 2);
    QCOMPARE(link->getConnectedAddress(), 2);
}

void TestBaseTcpModbus::bothAddressesFailingLeavesNoAddress()
{
    const quint16 port = server->port();
    server->close();
    link = new ProbeLink;
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), port);
    link->setIpAdress2(QStringLiteral("::1"));
    link->setTimingsForTesting(TestWaitMs, 100);
    recordStates();
    link->start();
    // Waits for at least two state changes before checking that no address is held.
    QTRY_VERIFY(states.size() >= 2);
    QTRY_COMPARE(link->getConnectedAddress(), 0);
    QCOMPARE(readVia(0, 60), QByteArray());
}

void TestBaseTcpModbus::updateIntervalOutsideLimitsIsIgnored_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("expected");
    // Intervals from 100 to 2000 ms are taken; 50 and 2500 leave the built-in 500.
    QTest::newRow("50") << 50 << 500;
    QTest::newRow("2500") << 2500 << 500;
    QTest::newRow("2000") << 2000 << 2000;
    QTest::newRow("100") << 100 << 100;
}

void TestBaseTcpModbus::updateIntervalOutsideLimitsIsIgnored()
{
    QFETCH(int, interval);
    QFETCH(int, expected);
    startLink();
    QMetaObject::invokeMethod(link, [l = link, interval] { l->SetUpdateTimeout(interval); }, Qt::QueuedConnection);
    // A read queued after the setter proves it has run.
    readVia(0, 2);
    QCOMPARE(link->getUpdateTimeout(), expected);
}

void TestBaseTcpModbus::readFunctionOtherThanThreeOrFourIsIgnored()
{
    // No thread is started: the setter and getter are checked on the object alone, with 4 set
    // first so a refused 5 or 0 visibly keeps it.
    link = new ProbeLink;
    link->setReadFunctionMB(4);
    link->setReadFunctionMB(5);
    QCOMPARE(link->getReadFunctionMB(), 4);
    link->setReadFunctionMB(0);
    QCOMPARE(link->getReadFunctionMB(), 4);
    link->setReadFunctionMB(3);
    QCOMPARE(link->getReadFunctionMB(), 3);
}

void TestBaseTcpModbus::forcedReconnectHappensEveryNthMinute()
{
    link = new ProbeLink;
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), server->port());
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    // 40 ms per counted minute: three minutes take 120 ms, so two forced reconnects fit well
    // inside the five-second wait.
    link->setTimingsForTesting(TestWaitMs, 40);
    link->setReconnectOnTime(3);
    link->start();
    QTRY_COMPARE(server->connectionCount(), 1);
    // Each reconnect starts counting afresh: the third minute after it drops the link again.
    recordStates();
    // A count of 3 is the first connection plus two forced reconnects.
    QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 3, 5000);
    QCOMPARE(link->getReconnectMinutes(), 3);
    QVERIFY(states.size() >= 2);
    // Address 1 is still the one held after the reconnects.
    QCOMPARE(link->getConnectedAddress(), 1);
}

void TestBaseTcpModbus::noForcedReconnectWhenOff()
{
    link = new ProbeLink;
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), server->port());
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    link->setTimingsForTesting(TestWaitMs, 20);
    link->setReconnectOnTime(0);
    link->start();
    QTRY_COMPARE(server->connectionCount(), 1);
    QTest::qWait(400); // twenty "minutes"
    QCOMPARE(server->connectionCount(), 1);
    // The minute counter stays at 0 while forced reconnects are off.
    QCOMPARE(link->getMinuteCounter(), 0);
}

void TestBaseTcpModbus::debugModeLogsEveryRead()
{
    startLink();
    server->setImage(1000, QByteArray::fromHex("11223344"));
    readVia(1000, 4); // not logged yet
    QMetaObject::invokeMethod(link, [l = link] { l->setIsDebugModbus(true); }, Qt::QueuedConnection);
    // ignoreMessage both silences and requires the warning: the 3-byte read is logged with count
    // 4, the byte count rounded to whole registers, and its data in spaced hex.
    QTest::ignoreMessage(QtWarningMsg, "GetDataInv address: 1000\ncount: 4\ndata: 11 22 33 44\n");
    QCOMPARE(readVia(1000, 3).toHex(), QByteArray("11223344"));
    // A read that gets nothing back is logged with empty data.
    server->enqueue(Action::Exception);
    QTest::ignoreMessage(QtWarningMsg, "GetDataInv address: 7\ncount: 2\ndata: \n");
    QCOMPARE(readVia(7, 2), QByteArray());
}

QTEST_GUILESS_MAIN(TestBaseTcpModbus)
#include "tst_basetcpmodbus.moc"
