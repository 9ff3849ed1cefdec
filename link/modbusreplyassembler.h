#pragma once

// Collects one Modbus TCP reply from a byte stream that arrives in pieces of any size: first the
// six bytes up to the length field, then exactly as many more as that field announces. Holds no
// socket, so the transport and the fuzzing harness drive the same code. Any thread.

#include <QByteArray>

class ModbusReplyAssembler
{
public:
    enum State
    {
        Incomplete,
        Complete,
        Malformed
    };

    // Bytes to read next; reading more would take the start of whatever follows the reply.
    int missing() const;
    // Takes bytes that were asked for (at most missing(); any excess is ignored).
    State append(const QByteArray &bytes);
    State state() const { return m_state; }
    // The whole reply once Complete; what has arrived so far otherwise.
    const QByteArray &frame() const { return m_frame; }
    void reset();

private:
    QByteArray m_frame;
    int m_wanted = HeaderPrefix;
    State m_state = Incomplete;

    static constexpr int HeaderPrefix = 6;
};
