#pragma once

// Builds Modbus TCP request frames and checks replies against the request they answer.
// Pure functions without a socket, usable from any thread.

#include <QByteArray>
#include <QtGlobal>

class ModbusFrame
{
public:
    // MBAP header: transaction, protocol, length (2 bytes each) and the unit identifier.
    static constexpr int HeaderSize = 7;
    // The length field counts the unit identifier and the PDU; a PDU is at most 253 bytes.
    static constexpr int MaxLengthField = 254;
    static constexpr int MaxFrameSize = 6 + MaxLengthField;
    static constexpr int MaxDataBytes = 248;
    static constexpr quint8 WriteMultipleRegisters = 16;

    // Every register of an image is low byte first; on the wire it is high byte first.
    static QByteArray swapPairs(const QByteArray &data);

    static QByteArray readRequest(quint16 transactionId, quint8 function, int address, int registers);
    static QByteArray writeRequest(quint16 transactionId, int address, const QByteArray &image);

    // Size of the whole frame announced by the first six bytes of buffer: 0 while fewer than six
    // bytes are there, -1 when the header cannot start a Modbus TCP frame (garbage).
    static int announcedFrameSize(const QByteArray &buffer);

    // The register image carried by a reply to readReq, or empty when the reply is not the
    // answer to that request (other transaction or function, exception, wrong byte count or length).
    static QByteArray readReplyImage(const QByteArray &readReq, const QByteArray &reply);
    // True when reply acknowledges the write request writeReq.
    static bool writeReplyMatches(const QByteArray &writeReq, const QByteArray &reply);
};
