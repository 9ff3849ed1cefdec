// The simulator's server-side operator commands, seen from a Modbus TCP client on 127.0.0.1: "reads" counts the
// read requests it answered, and "drop N" closes every connection and refuses new ones for N seconds.

#include "projectbuilder.h"
#include "simprocess.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

namespace {

// One Modbus TCP request to unit 0: MBAP header (transaction, protocol 0, length), then the PDU.
QByteArray request(quint16 transaction, quint8 function, quint16 address, quint16 count)
{
    // The PDU is the function code, then the big-endian start address and register count. Only
    // function 16 carries data: a byte count, then count copies of 0x12 0x34.
    QByteArray pdu;
    pdu.append(char(function));
    pdu.append(char(address >> 8)).append(char(address & 0xFF));
    pdu.append(char(count >> 8)).append(char(count & 0xFF));
    if (function == 16) {
        pdu.append(char(count * 2));
        for (int i = 0; i < count; ++i)
            pdu.append(char(0x12)).append(char(0x34));
    }
    QByteArray frame;
    frame.append(char(transaction >> 8)).append(char(transaction & 0xFF));
    frame.append(char(0)).append(char(0));
    // The MBAP length counts the unit byte plus the PDU. A read's 5-byte PDU gives 6, and its
    // frame is 12 bytes. A write of one register has an 8-byte PDU and gives 9.
    const quint16 length = quint16(pdu.size() + 1);
    frame.append(char(length >> 8)).append(char(length & 0xFF));
    frame.append(char(0));
    return frame + pdu;
}

// Sends a request and waits for the whole reply its header announces; returns the reply's function code.
int exchange(QTcpSocket &socket, const QByteArray &frame)
{
    socket.write(frame);
    // Every failure, whether a write or read timeout or no full reply within 3 s, comes back as
    // -1. No function code is -1, so a QCOMPARE against one fails.
    if (!socket.waitForBytesWritten(3000))
        return -1;
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    // A complete reply is the 6-byte header plus the length field at offset 4, which counts the
    // unit byte and the PDU: a 4-register read reply has length 1+1+1+8 = 11, so 17 bytes in all.
    // Byte 6 is the unit and byte 7 the function code. Modbus sets that code's high bit in an
    // exception reply, so the callers' comparisons fail on one.
    while (timer.elapsed() < 3000) {
        if (reply.size() >= 6 && reply.size() >= 6 + qFromBigEndian<quint16>(reply.constData() + 4))
            return quint8(reply.at(7));
        if (!socket.waitForReadyRead(3000))
            return -1;
        reply += socket.readAll();
    }
    return -1;
}

} // namespace

// init gives every test a new project and a new simulator, so counters start at zero in each test.
class TestSimServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsCountsAnsweredReadRequestsOnly();
    void dropClosesConnectionsAndRefusesNewOnesForItsTime();
    void dropRejectsTimesOutsideItsRange_data();
    void dropRejectsTimesOutsideItsRange();

private:
    ProjectBuilder *m_project = nullptr;
    SimProcess *m_sim = nullptr;
};

void TestSimServer::init()
{
    m_project = new ProjectBuilder;
    m_project->config(300, 120).page(QStringLiteral("main_config.xml"), QString());
    m_sim = new SimProcess;
    // A failed start fails the test with the simulator's own error text.
    QVERIFY2(m_sim->start(m_project->folder(), {}, 60), qPrintable(m_sim->errorText()));
}

void TestSimServer::cleanup()
{
    // The simulator is deleted before the project whose folder it was started on.
    delete m_sim;
    m_sim = nullptr;
    delete m_project;
    m_project = nullptr;
}

void TestSimServer::readsCountsAnsweredReadRequestsOnly()
{
    // The count is 0 before any request, because each test has its own simulator.
    QCOMPARE(m_sim->command(QStringLiteral("reads")), QStringLiteral("reads = 0"));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_sim->port());
    QVERIFY(socket.waitForConnected(3000));
    QCOMPARE(exchange(socket, request(1, 3, 400, 4)), 3);
    QCOMPARE(exchange(socket, request(2, 4, 400, 2)), 4);
    QCOMPARE(exchange(socket, request(3, 3, 10, 30)), 3);
    // The write (function 16) is answered, but the reads count must leave it out: three reads (3,
    // 4, 3) and one write to register 900.
    QCOMPARE(exchange(socket, request(4, 16, 900, 1)), 16);
    QCOMPARE(m_sim->command(QStringLiteral("reads")), QStringLiteral("reads = 3"));
    // The same write shows up under the register it wrote.
    QCOMPARE(m_sim->command(QStringLiteral("writes 900")), QStringLiteral("writes 900 = 1"));
}

void TestSimServer::dropClosesConnectionsAndRefusesNewOnesForItsTime()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_sim->port());
    QVERIFY(socket.waitForConnected(3000));
    QCOMPARE(exchange(socket, request(1, 3, 0, 2)), 3);

    QElapsedTimer sinceDrop;
    sinceDrop.start();
    // "ok" is the whole answer to a valid drop. The open socket must then be closed from the
    // server side within 2 s.
    QCOMPARE(m_sim->command(QStringLiteral("drop 3")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 2000);

    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, m_sim->port());
    // While dropped, the port must refuse outright rather than let the connect hang. The elapsed
    // check proves the refusal came inside the 3-second window.
    QVERIFY(!refused.waitForConnected(1000));
    QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
    QVERIFY(sinceDrop.elapsed() < 2500);

    // Back after its time, on the same port, answering as before.
    QTcpSocket again;
    // Each attempt aborts the previous socket first, because a refused socket must be reset before
    // it can connect again. Attempts wait up to 500 ms each, for 8 s in all.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            again.abort();
            again.connectToHost(QHostAddress::LocalHost, m_sim->port());
            return again.waitForConnected(500);
        }(),
        8000);
    // 2900 rather than 3000 leaves slack for timer granularity. Reconnecting earlier would mean
    // the drop ended too soon.
    QVERIFY(sinceDrop.elapsed() >= 2900);
    QCOMPARE(exchange(again, request(2, 3, 0, 2)), 3);
    // Two reads: one before the drop and one after. The counter survives the drop.
    QCOMPARE(m_sim->command(QStringLiteral("reads")), QStringLiteral("reads = 2"));
}

void TestSimServer::dropRejectsTimesOutsideItsRange_data()
{
    QTest::addColumn<QString>("line");
    // The rows cover zero, text, one above the 3600 limit and a negative value.
    QTest::newRow("zero") << "drop 0";
    QTest::newRow("not a number") << "drop soon";
    QTest::newRow("over an hour") << "drop 3601";
    QTest::newRow("negative") << "drop -5";
}

void TestSimServer::dropRejectsTimesOutsideItsRange()
{
    QFETCH(QString, line);
    // startsWith lets the message go on after the range text.
    QVERIFY(m_sim->command(line).startsWith(QStringLiteral("error: drop takes 1 to 3600 seconds")));
    // Still serving.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_sim->port());
    QVERIFY(socket.waitForConnected(3000));
    // A rejected drop must leave the server answering.
    QCOMPARE(exchange(socket, request(1, 4, 0, 1)), 4);
}

QTEST_MAIN(TestSimServer)
#include "tst_simserver.moc"
