/*
 * Collects one reply. m_wanted starts at the six-byte prefix and is replaced by the announced
 * frame size once those six bytes are in. append() caps each chunk at missing(), so no byte beyond
 * the reply is taken. Complete and Malformed stay until reset() is called.
 */
#include "modbusreplyassembler.h"

#include "modbusframe.h"

int ModbusReplyAssembler::missing() const
{
    return m_state == Incomplete ? m_wanted - m_frame.size() : 0;
}

ModbusReplyAssembler::State ModbusReplyAssembler::append(const QByteArray &bytes)
{
    if (m_state != Incomplete)
        return m_state;
    m_frame.append(bytes.constData(), qMin(bytes.size(), missing()));
    if (m_wanted == HeaderPrefix && m_frame.size() == HeaderPrefix) {
        // The length field counts unit and PDU; a header that cannot start a frame is garbage.
        m_wanted = ModbusFrame::announcedFrameSize(m_frame);
        if (m_wanted < 0) {
            m_state = Malformed;
            return m_state;
        }
    }
    if (m_frame.size() == m_wanted)
        m_state = Complete;
    return m_state;
}

void ModbusReplyAssembler::reset()
{
    m_frame.clear();
    m_wanted = HeaderPrefix;
    m_state = Incomplete;
}
