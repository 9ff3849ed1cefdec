/*
 * Builds Modbus TCP read and write request frames and checks replies against the request bytes
 * they answer. Each frame starts from header(), which writes the transaction, protocol 0, the
 * length and unit 0, with every word big-endian through appendWord() and read back through word().
 * Register images are held low byte first and pass through swapPairs() both when sent and when
 * received. The reply checks compare fixed offsets of the stored request with the reply
 * (transaction at 0, function at 7, register count at 11 or bytes 8 to 11), so they depend on the
 * layout these builders produce.
 */
#include "modbusframe.h"

namespace {

quint16 word(const QByteArray &frame, int at)
{
    // Callers check the buffer size first, since this reads two bytes at once: word(buffer, 4)
    // needs at least six bytes.
    return quint16((quint8(frame.at(at)) << 8) | quint8(frame.at(at + 1)));
}

void appendWord(QByteArray &frame, int value)
{
    frame.append(char((value >> 8) & 0xFF));
    frame.append(char(value & 0xFF));
}

QByteArray header(quint16 transactionId, int length)
{
    QByteArray frame;
    frame.reserve(ModbusFrame::MaxFrameSize);
    appendWord(frame, transactionId);
    appendWord(frame, 0);
    appendWord(frame, length);
    frame.append(char(0)); // unit: the controller answers unit 0
    return frame;
}

} // namespace

QByteArray ModbusFrame::swapPairs(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size());
    // An odd last byte has no partner and is dropped: five input bytes give four.
    for (int i = 0; i + 1 < data.size(); i += 2) {
        out.append(data.at(i + 1));
        out.append(data.at(i));
    }
    return out;
}

QByteArray ModbusFrame::readRequest(quint16 transactionId, quint8 function, int address, int registers)
{
    // Length 6 counts unit, function, two address bytes and two count bytes, which makes the
    // 12-byte frame that readReplyImage() requires.
    QByteArray frame = header(transactionId, 6);
    frame.append(char(function));
    appendWord(frame, address);
    frame.append(char(0));
    frame.append(char(registers & 0xFF));
    return frame;
}

QByteArray ModbusFrame::writeRequest(quint16 transactionId, int address, const QByteArray &image)
{
    const int n = image.size();
    // Unit, function, address, count and byte count take 7 bytes before the data: a 4-byte image
    // gives length 11 and a register count of 2.
    QByteArray frame = header(transactionId, n + 7);
    frame.append(char(WriteMultipleRegisters));
    appendWord(frame, address);
    appendWord(frame, n / 2);
    frame.append(char(n & 0xFF));
    frame.append(swapPairs(image));
    return frame;
}

int ModbusFrame::announcedFrameSize(const QByteArray &buffer)
{
    if (buffer.size() < 6)
        return 0;
    // Protocol identifier 0 is Modbus; the length must at least hold unit and function code.
    const int length = word(buffer, 4);
    if (word(buffer, 2) != 0 || length < 2 || length > MaxLengthField)
        return -1;
    // A length of 6 announces a 12-byte frame; the largest length, 254, announces MaxFrameSize,
    // which is 260.
    return 6 + length;
}

QByteArray ModbusFrame::readReplyImage(const QByteArray &readReq, const QByteArray &reply)
{
    if (readReq.size() != 12 || reply.size() < HeaderSize + 2)
        return QByteArray();
    if (announcedFrameSize(reply) != reply.size() || word(reply, 0) != word(readReq, 0))
        return QByteArray();
    // An exception reply carries the function code with bit 7 set and no data.
    if (reply.at(7) != readReq.at(7))
        return QByteArray();
    const int byteCount = quint8(reply.at(8));
    // Reading 3 registers needs a byte count of 6 and a reply of 7 + 2 + 6 = 15 bytes.
    if (byteCount != quint8(readReq.at(11)) * 2 || reply.size() != HeaderSize + 2 + byteCount)
        return QByteArray();
    // The data begins at offset 9, after the header, the function code and the byte count.
    return swapPairs(reply.mid(HeaderSize + 2));
}

bool ModbusFrame::writeReplyMatches(const QByteArray &writeReq, const QByteArray &reply)
{
    // The acknowledgement echoes transaction, function, first register and register count.
    if (writeReq.size() < 13 || reply.size() != 12 || announcedFrameSize(reply) != reply.size())
        return false;
    // Bytes 8 to 11 hold the first register and the register count in both the request and its
    // acknowledgement.
    return word(reply, 0) == word(writeReq, 0) && reply.at(7) == writeReq.at(7) &&
           reply.mid(8, 4) == writeReq.mid(8, 4);
}
