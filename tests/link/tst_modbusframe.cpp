/*
 * Checks the Modbus TCP framing helpers in ModbusFrame against hand-written byte strings. The
 * request builders must produce exact frames, and announcedFrameSize must read a total frame size
 * from the six-byte header or refuse it. The reply checks must accept only a reply that answers
 * the given request. Each test takes its rows from a data table and compares both sides as hex
 * text, so a failing row prints both frames. Frames are transaction id, protocol id, length, unit
 * and function, then data, with each 16-bit field sent high byte first.
 */
#include "modbusframe.h"

#include <QtTest>

class TestModbusFrame : public QObject
{
    Q_OBJECT

private slots:
    void readRequestIsByteExact_data();
    void readRequestIsByteExact();
    void writeRequestIsByteExact_data();
    void writeRequestIsByteExact();
    void announcedFrameSizeRejectsGarbage_data();
    void announcedFrameSizeRejectsGarbage();
    void readReplyIsTakenOnlyWhenItAnswersTheRequest_data();
    void readReplyIsTakenOnlyWhenItAnswersTheRequest();
    void writeAcknowledgementMustEchoTheRequest_data();
    void writeAcknowledgementMustEchoTheRequest();
};

void TestModbusFrame::readRequestIsByteExact_data()
{
    QTest::addColumn<int>("tid");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("registers");
    QTest::addColumn<QByteArray>("frame");
    // Expected frame: transaction 0000, protocol 0000, length 0006 (unit, function, two address
    // bytes, two count bytes), unit 00, function 03, address 0000, count 001e = 30. fromHex skips
    // the space inside the hex text.
    QTest::newRow("header of 30 registers") << 0 << 3 << 0 << 30 << QByteArray::fromHex("000000000006000300000 01e");
    QTest::newRow("input registers, high address")
        << 0x1234 << 4 << 0x0136 << 124 << QByteArray::fromHex("123400000006000401360 07c");
    // The test casts 0x12345 to quint16, so only 2345 reaches the frame.
    QTest::newRow("only low 16 bits of the identifier")
        << 0x12345 << 3 << 0xFFFF << 1 << QByteArray::fromHex("23450000000600 03ffff0001");
}

void TestModbusFrame::readRequestIsByteExact()
{
    QFETCH(int, tid);
    QFETCH(int, function);
    QFETCH(int, address);
    QFETCH(int, registers);
    QFETCH(QByteArray, frame);
    QCOMPARE(ModbusFrame::readRequest(quint16(tid), quint8(function), address, registers).toHex(), frame.toHex());
}

void TestModbusFrame::writeRequestIsByteExact_data()
{
    QTest::addColumn<int>("tid");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("frame");
    // Image c023 goes out as 23c0 because the image holds each register low byte first and the
    // wire carries it high byte first. Length 0009 covers unit, function 10, address 0012,
    // quantity 0001, byte count 02 and two data bytes.
    QTest::newRow("one register, low byte first in the image")
        << 7 << 18 << QByteArray::fromHex("c023") << QByteArray::fromHex("00070000000900100012000102 23c0");
    // Four image bytes give quantity 0002, byte count 04 and length 000b = 7 + 4, with each byte
    // pair swapped on the wire.
    QTest::newRow("two registers") << 0xBEEF << 0x0108 << QByteArray::fromHex("64000005")
                                   << QByteArray::fromHex("beef0000000b00100108000204 00640500");
}

void TestModbusFrame::writeRequestIsByteExact()
{
    QFETCH(int, tid);
    QFETCH(int, address);
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, frame);
    QCOMPARE(ModbusFrame::writeRequest(quint16(tid), address, image).toHex(), frame.toHex());
}

void TestModbusFrame::announcedFrameSizeRejectsGarbage_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("size");
    // Fewer than six bytes give 0, meaning not yet known, which is kept apart from -1 for a header
    // that cannot start a frame.
    QTest::newRow("too short to tell") << QByteArray::fromHex("0000000000") << 0;
    // Length 003f = 63 counts the unit, function, byte count and 60 data bytes, so the whole frame
    // is 6 + 63 = 69.
    QTest::newRow("header of a 60-byte read reply") << QByteArray::fromHex("00000000003f") << 69;
    // Length 3 (unit, function, exception code) gives 6 + 3 = 9.
    QTest::newRow("exception reply") << QByteArray::fromHex("000000000003") << 9;
    QTest::newRow("protocol other than Modbus") << QByteArray::fromHex("000000010003") << -1;
    // Length 255 is more than a unit byte plus the largest Modbus PDU of 253 bytes.
    QTest::newRow("length beyond a PDU") << QByteArray::fromHex("0000000000ff") << -1;
    // Length 1 holds only the unit byte and leaves no room for a function code.
    QTest::newRow("length without function") << QByteArray::fromHex("000000000001") << -1;
    QTest::newRow("text") << QByteArray("HTTP/1.1 400") << -1;
}

void TestModbusFrame::announcedFrameSizeRejectsGarbage()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, size);
    QCOMPARE(ModbusFrame::announcedFrameSize(buffer), size);
}

void TestModbusFrame::readReplyIsTakenOnlyWhenItAnswersTheRequest_data()
{
    // This request uses transaction 5, function 3, address 100 and two registers, so a valid reply
    // carries byte count 04 and four data bytes.
    const QByteArray request = ModbusFrame::readRequest(5, 3, 100, 2);
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("image");
    // Wire data 0102 0304 becomes image 0201 0403, the same per-register swap as writeRequest in
    // the other direction.
    QTest::newRow("two registers swapped into the image")
        << request << QByteArray::fromHex("00050000000700030401020304") << QByteArray::fromHex("02010403");
    // Function 83 is function 3 with the exception bit set. Every rejected reply yields an empty
    // image.
    QTest::newRow("exception reply") << request << QByteArray::fromHex("000500000003008302") << QByteArray();
    QTest::newRow("other function") << request << QByteArray::fromHex("00050000000700040401020304") << QByteArray();
    QTest::newRow("other transaction") << request << QByteArray::fromHex("00060000000700030401020304") << QByteArray();
    // Length and byte count agree here, but two data bytes make one register instead of the two
    // requested.
    QTest::newRow("byte count of another read")
        << request << QByteArray::fromHex("000500000005000302 0102") << QByteArray();
    // Byte count 06 claims more data than length 0007 leaves, which is four bytes.
    QTest::newRow("byte count disagrees with length")
        << request << QByteArray::fromHex("00050000000700030601020304") << QByteArray();
    // Length 0008 matches the five data bytes but not byte count 04.
    QTest::newRow("odd byte left over") << request << QByteArray::fromHex("0005000000080003040102030405")
                                        << QByteArray();
    QTest::newRow("header only") << request << QByteArray::fromHex("00050000000700") << QByteArray();
}

void TestModbusFrame::readReplyIsTakenOnlyWhenItAnswersTheRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, image);
    QCOMPARE(ModbusFrame::readReplyImage(request, reply).toHex(), image.toHex());
}

void TestModbusFrame::writeAcknowledgementMustEchoTheRequest_data()
{
    // This request uses transaction 9, function 16, register 18 (0x0012) and one register.
    const QByteArray request = ModbusFrame::writeRequest(9, 18, QByteArray::fromHex("c023"));
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("matches");
    // A write acknowledgement repeats the transaction, function, start address and quantity under
    // length 0006.
    QTest::newRow("echo") << request << QByteArray::fromHex("000900000006001000120001") << true;
    QTest::newRow("other register") << request << QByteArray::fromHex("000900000006001000130001") << false;
    // Function 90 is 16 with the exception bit set.
    QTest::newRow("exception") << request << QByteArray::fromHex("000900000003009004") << false;
}

void TestModbusFrame::writeAcknowledgementMustEchoTheRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, matches);
    QCOMPARE(ModbusFrame::writeReplyMatches(request, reply), matches);
}

QTEST_APPLESS_MAIN(TestModbusFrame)
#include "tst_modbusframe.moc"
