/*
 * Drives ModbusReplyAssembler, which collects one Modbus TCP reply from pieces of any size. Its
 * append takes the six header bytes first, then the length that the header announces. missing()
 * tells how many bytes the current phase still needs, and state() becomes Complete once frame()
 * holds exactly one reply. A header that cannot start a frame leaves the assembler Malformed until
 * reset(), and the tests check that no byte beyond the current frame is ever taken.
 */
#include "modbusreplyassembler.h"

#include <QtTest>

class TestModbusReplyAssembler : public QObject
{
    Q_OBJECT

private slots:
    void replyIsCompleteOnlyWhenTheAnnouncedLengthArrived_data();
    void replyIsCompleteOnlyWhenTheAnnouncedLengthArrived();
    void neverTakesTheStartOfTheNextReply();
    void headerThatCannotStartAFrameIsMalformed_data();
    void headerThatCannotStartAFrameIsMalformed();
    void resetStartsANewReply();
};

namespace {

// A read reply for two registers: MBAP header announcing 7 bytes (unit, function, count, 4 data).
const QByteArray kReply = QByteArray::fromHex("0102 0000 0007 00 03 04 11223344");

} // namespace

void TestModbusReplyAssembler::replyIsCompleteOnlyWhenTheAnnouncedLengthArrived_data()
{
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("header then the rest") << QList<int>{6, 7};
    // Thirteen single bytes: six header bytes, then the seven announced bytes.
    QTest::newRow("byte by byte") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Five bytes leave the length field half read, so the assembler must wait for the sixth.
    QTest::newRow("header split at the length field") << QList<int>{5, 1, 7};
    QTest::newRow("data in two pieces") << QList<int>{6, 3, 4};
}

void TestModbusReplyAssembler::replyIsCompleteOnlyWhenTheAnnouncedLengthArrived()
{
    QFETCH(QList<int>, pieces);
    ModbusReplyAssembler assembler;
    int at = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        QCOMPARE(assembler.state(), ModbusReplyAssembler::Incomplete);
        // Each piece fits within what the assembler still asks for, so nothing is cut off and only
        // the completion logic is tested.
        QVERIFY(pieces.at(i) <= assembler.missing());
        assembler.append(kReply.mid(at, pieces.at(i)));
        at += pieces.at(i);
    }
    QCOMPARE(assembler.state(), ModbusReplyAssembler::Complete);
    QCOMPARE(assembler.frame(), kReply);
    QCOMPARE(assembler.missing(), 0);
}

void TestModbusReplyAssembler::neverTakesTheStartOfTheNextReply()
{
    ModbusReplyAssembler assembler;
    QCOMPARE(assembler.missing(), 6);
    // From two replies sent back to back, only the six header bytes are taken, so the caller must
    // append again to supply the seven announced bytes.
    assembler.append(kReply + kReply);
    QCOMPARE(assembler.state(), ModbusReplyAssembler::Incomplete);
    QCOMPARE(assembler.frame(), kReply.left(6));
    QCOMPARE(assembler.missing(), 7);
    // This passes the rest of the first reply plus a whole second one. Exactly seven bytes are
    // taken, and the second reply is left to the caller.
    assembler.append(kReply.mid(6) + kReply);
    QCOMPARE(assembler.state(), ModbusReplyAssembler::Complete);
    QCOMPARE(assembler.frame(), kReply);
    // Bytes after completion are not taken.
    assembler.append(kReply);
    QCOMPARE(assembler.frame(), kReply);
}

void TestModbusReplyAssembler::headerThatCannotStartAFrameIsMalformed_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("protocol not Modbus") << QByteArray::fromHex("0102 0001 0007");
    // Length 0001 holds only the unit byte.
    QTest::newRow("length too short for a function") << QByteArray::fromHex("0102 0000 0001");
    // Length 0x0100 = 256 is more than a unit byte plus a 253-byte PDU.
    QTest::newRow("length beyond a PDU") << QByteArray::fromHex("0102 0000 0100");
    QTest::newRow("text") << QByteArray("HTTP/1");
}

void TestModbusReplyAssembler::headerThatCannotStartAFrameIsMalformed()
{
    QFETCH(QByteArray, header);
    ModbusReplyAssembler assembler;
    QCOMPARE(assembler.append(header), ModbusReplyAssembler::Malformed);
    // A malformed header asks for no more bytes, and later data leaves the state Malformed.
    QCOMPARE(assembler.missing(), 0);
    QCOMPARE(assembler.append(kReply), ModbusReplyAssembler::Malformed);
}

void TestModbusReplyAssembler::resetStartsANewReply()
{
    ModbusReplyAssembler assembler;
    assembler.append(QByteArray("HTTP/1"));
    // reset clears both the Malformed state and the buffered text.
    assembler.reset();
    QCOMPARE(assembler.state(), ModbusReplyAssembler::Incomplete);
    QVERIFY(assembler.frame().isEmpty());
    // After the reset, as at any fresh start, the first append takes only the header, so the body
    // is appended in a second call.
    assembler.append(kReply);
    assembler.append(kReply.mid(6));
    QCOMPARE(assembler.state(), ModbusReplyAssembler::Complete);
}

QTEST_GUILESS_MAIN(TestModbusReplyAssembler)
#include "tst_modbusreplyassembler.moc"
