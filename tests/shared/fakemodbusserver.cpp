/*
 * Answers Modbus TCP requests on the loopback interface from a table of 65536 registers, and lets
 * a test script how each request is answered. onNewConnection keeps every accepted socket.
 * onReadyRead rebuilds whole frames for each socket from the length word in bytes 4 and 5, records
 * each frame and takes the next scripted Action, or a default Normal one when the script is empty.
 * perform then works out the correct reply with replyTo and sends it at once, delays it, cuts it,
 * replaces it or holds it back. Only function codes 3, 4 and 16 get data replies; any other code
 * gets exception 1.
 */
#include "fakemodbusserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Reads the big-endian word at offset at; the caller must make sure that at + 1 lies inside frame.
quint16 word(const QByteArray &frame, int at)
{
    return quint16((quint8(frame.at(at)) << 8) | quint8(frame.at(at + 1)));
}

// Appends the low 16 bits of value high byte first, so 300 becomes 0x01 0x2C.
void appendWord(QByteArray &frame, int value)
{
    frame.append(char((value >> 8) & 0xFF));
    frame.append(char(value & 0xFF));
}

// Copies the request's transaction and protocol ids (its first four bytes), writes a length of the
// PDU size plus one for the unit byte, then the request's unit id from byte 6, then the PDU.
QByteArray frameWith(const QByteArray &request, const QByteArray &pdu)
{
    QByteArray frame = request.left(4);
    appendWord(frame, pdu.size() + 1);
    frame.append(request.at(6));
    frame.append(pdu);
    return frame;
}

} // namespace

// The table covers the whole 16-bit address space, so any address carried in a request word has an
// entry.
FakeModbusServer::FakeModbusServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_registers(65536, 0)
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeModbusServer::onNewConnection);
}

FakeModbusServer::~FakeModbusServer()
{
    close();
}

bool FakeModbusServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), port);
}

quint16 FakeModbusServer::port() const
{
    return m_server->serverPort();
}

// Also run by the destructor. Each client is aborted and then released through deleteLater rather
// than deleted at once.
void FakeModbusServer::close()
{
    m_server->close();
    for (QTcpSocket *client : qAsConst(m_clients)) {
        client->abort();
        client->deleteLater();
    }
    m_clients.clear();
}

void FakeModbusServer::pauseAccepting()
{
    m_server->pauseAccepting();
}

int FakeModbusServer::openConnections() const
{
    int open = 0;
    // m_clients keeps sockets whose peers have gone away until close runs, so only sockets still
    // in ConnectedState are counted.
    for (QTcpSocket *client : m_clients)
        open += client->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void FakeModbusServer::enqueue(Action::Kind kind, int delayMs, int splitAt, const QByteArray &raw)
{
    Action action;
    action.kind = kind;
    action.delayMs = delayMs;
    action.splitAt = splitAt;
    action.raw = raw;
    m_script.append(action);
}

void FakeModbusServer::setRegister(int address, quint16 value)
{
    // Addresses outside the table are ignored without any error.
    if (address >= 0 && address < m_registers.size())
        m_registers[address] = value;
}

quint16 FakeModbusServer::registerAt(int address) const
{
    // Addresses outside the table read as 0.
    return address >= 0 && address < m_registers.size() ? m_registers.at(address) : 0;
}

void FakeModbusServer::setImage(int address, const QByteArray &image)
{
    // Each pair of bytes becomes one register, low byte first, so 0x34 0x12 gives 0x1234. A
    // trailing odd byte is dropped.
    for (int i = 0; i + 1 < image.size(); i += 2)
        setRegister(address + i / 2, quint16(quint8(image.at(i)) | (quint8(image.at(i + 1)) << 8)));
}

QByteArray FakeModbusServer::image(int address, int bytes) const
{
    QByteArray out;
    // The inverse of setImage: bytes / 2 registers, each written low byte first, so an odd byte
    // count loses its last byte.
    for (int i = 0; i < bytes / 2; ++i) {
        const quint16 value = registerAt(address + i);
        out.append(char(value & 0xFF));
        out.append(char(value >> 8));
    }
    return out;
}

void FakeModbusServer::onNewConnection()
{
    // Drains every pending connection. m_connections counts each one ever accepted, including
    // those that have since closed.
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        ++m_connections;
        m_clients.append(client);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { onReadyRead(client); });
    }
}

void FakeModbusServer::onReadyRead(QTcpSocket *client)
{
    // The bytes of an incomplete frame from the previous read are kept on the socket in the
    // "pending" property and joined to the new data.
    QByteArray buffer = client->property("pending").toByteArray() + client->readAll();
    while (buffer.size() >= 6) {
        // The length word counts the unit id and the PDU, so the whole frame is 6 plus that word;
        // a length of 6 gives a 12-byte read request.
        const int size = 6 + word(buffer, 4);
        if (buffer.size() < size)
            break;
        const QByteArray request = buffer.left(size);
        buffer.remove(0, size);
        m_requests.append(request);
        emit requestReceived(request);
        // Each complete request takes the next scripted action in order, and one script is shared
        // by all connections.
        Action action = m_script.isEmpty() ? Action() : m_script.takeFirst();
        // With refuseWrites set, a function 16 request gets an exception whatever was scripted.
        // The code sent is the action's exceptionCode, which is 2 unless the script set another.
        if (m_refuseWrites && request.size() > 7 && request.at(7) == 16)
            action.kind = Action::Exception;
        perform(client, request, action);
    }
    // Whatever is left over, up to one partial frame, waits for the next readyRead.
    client->setProperty("pending", buffer);
}

QByteArray FakeModbusServer::replyTo(const QByteArray &request)
{
    // A request too short to hold the function, address and count gets an empty reply.
    if (request.size() < 12)
        return QByteArray();
    const quint8 function = quint8(request.at(7));
    const int address = word(request, 8);
    const int count = word(request, 10);
    QByteArray pdu;
    // A limit of -1 turns this check off. With a limit of 100, address 98 with count 2 passes (98
    // + 2 is not above 100), but address 99 with count 2 gets exception 2.
    if ((function == 3 || function == 4) && m_readableLimit >= 0 && address + count > m_readableLimit) {
        pdu.append(char(function | 0x80));
        pdu.append(char(2));
    } else if (function == 3 || function == 4) {
        pdu.append(char(function));
        // The byte count is twice the register count, followed by each register high byte first.
        pdu.append(char(count * 2));
        for (int i = 0; i < count; ++i)
            appendWord(pdu, registerAt(address + i));
    } else if (function == 16 && request.size() >= 13 + count * 2) {
        for (int i = 0; i < count; ++i)
            setRegister(address + i, word(request, 13 + 2 * i));
        // The write reply echoes the function, address and count: the five bytes starting at
        // offset 7.
        pdu = request.mid(7, 5);
    } else {
        pdu.append(char(function | 0x80));
        pdu.append(char(1));
    }
    return frameWith(request, pdu);
}

void FakeModbusServer::perform(QTcpSocket *client, const QByteArray &request, const Action &action)
{
    // The QPointer lets a delayed send skip a socket that was deleted in the meantime, and the
    // socket is also the timer's context.
    QPointer<QTcpSocket> peer(client);
    auto sendLater = [peer](int delayMs, const QByteArray &bytes, bool closeAfter) {
        QTimer::singleShot(delayMs, peer, [peer, bytes, closeAfter] {
            if (!peer)
                return;
            peer->write(bytes);
            peer->flush();
            if (closeAfter)
                peer->disconnectFromHost();
        });
    };
    // The reply is computed before the action is chosen, so a function 16 request updates the
    // registers even under Silence, Raw or Exception.
    const QByteArray reply = replyTo(request);
    switch (action.kind) {
    case Action::Normal:
        client->write(reply);
        break;
    case Action::Split:
        // The first part is flushed so that it leaves ahead of the delayed rest.
        client->write(reply.left(action.splitAt));
        client->flush();
        sendLater(action.delayMs, reply.mid(action.splitAt), false);
        break;
    case Action::Late:
        sendLater(action.delayMs, reply, false);
        break;
    case Action::Exception: {
        QByteArray pdu;
        // The exception frame is built from the request alone, and the reply computed above is not
        // used.
        pdu.append(char(quint8(request.at(7)) | 0x80));
        pdu.append(char(action.exceptionCode));
        client->write(frameWith(request, pdu));
        break;
    }
    case Action::Raw:
        sendLater(action.delayMs, action.raw, false);
        break;
    case Action::Silence:
        break;
    case Action::CloseMidReply:
        // Only the first splitAt bytes are sent before the close; with splitAt 0 the connection
        // closes without sending anything.
        client->write(reply.left(action.splitAt));
        client->flush();
        client->disconnectFromHost();
        break;
    case Action::Trailing:
        // The extra bytes go in the same write, directly after the reply.
        client->write(reply + action.raw);
        break;
    }
}
