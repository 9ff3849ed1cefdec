/*
 * Relays each panel connection to a controller on the loopback interface and records the panel's
 * Modbus TCP requests. For each accepted panel socket, onNewConnection opens a controller socket
 * owned by that panel and forwards bytes both ways. It holds panel bytes back until the controller
 * side has connected, and it cuts a copy of the panel's stream into Frames stamped with the time
 * since listen. Closing either side closes the other. Controller replies are passed on but never
 * recorded.
 */
#include "modbustap.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// Seven header bytes, so the function code is at byte 7 and its fields follow.
constexpr int HeaderBytes = 7; // transaction, protocol, length, unit

quint16 wordAt(const QByteArray &bytes, int at)
{
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

} // namespace

quint16 ModbusTap::Frame::transactionId() const
{
    // The accessors return 0, or -1 for address, when the frame is too short to hold the field.
    return bytes.size() >= 2 ? wordAt(bytes, 0) : 0;
}

quint8 ModbusTap::Frame::function() const
{
    return bytes.size() > HeaderBytes ? quint8(bytes.at(HeaderBytes)) : 0;
}

int ModbusTap::Frame::address() const
{
    // The address is at bytes 8 and 9, so at least 10 bytes are needed.
    return bytes.size() >= HeaderBytes + 3 ? wordAt(bytes, HeaderBytes + 1) : -1;
}

int ModbusTap::Frame::registers() const
{
    return bytes.size() >= HeaderBytes + 5 ? wordAt(bytes, HeaderBytes + 3) : 0;
}

QByteArray ModbusTap::Frame::written() const
{
    // Function 16: address, count, byte count, then the data.
    return isWrite() && bytes.size() > HeaderBytes + 6 ? bytes.mid(HeaderBytes + 6) : QByteArray();
}

ModbusTap::ModbusTap(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ModbusTap::onNewConnection);
}

ModbusTap::~ModbusTap() = default;

bool ModbusTap::listen(quint16 targetPort, quint16 port)
{
    m_target = targetPort;
    // Each call to listen restarts the clock that Frame::atMs is measured against.
    m_clock.start();
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 ModbusTap::port() const
{
    return m_server->serverPort();
}

void ModbusTap::onNewConnection()
{
    while (QTcpSocket *panel = m_server->nextPendingConnection()) {
        // Connection numbers start at 1 and go up with each accepted panel socket.
        const int connection = ++m_connections;
        // The controller socket is a child of the panel socket, so deleting the panel deletes it
        // as well.
        auto *controller = new QTcpSocket(panel);
        controller->connectToHost(QHostAddress::LocalHost, m_target);
        auto pending = std::make_shared<QByteArray>();  // panel bytes not yet cut into frames
        auto held = std::make_shared<QByteArray>();     // panel bytes waiting for the controller connection
        QPointer<QTcpSocket> panelSide(panel);
        // Bytes the panel sent before the controller connected are passed on in the order they
        // arrived.
        connect(controller, &QTcpSocket::connected, this, [controller, held] {
            controller->write(*held);
            held->clear();
        });
        connect(panel, &QTcpSocket::readyRead, this, [this, panel, controller, pending, held, connection] {
            const QByteArray bytes = panel->readAll();
            if (controller->state() == QAbstractSocket::ConnectedState)
                controller->write(bytes);
            else
                held->append(bytes);
            pending->append(bytes);
            // Cutting starts only once a whole header is buffered; a frame is complete at 6 bytes
            // plus its length word.
            while (pending->size() >= HeaderBytes) {
                const int total = 6 + wordAt(*pending, 4);
                if (pending->size() < total)
                    break;
                Frame frame;
                frame.atMs = m_clock.elapsed();
                frame.connection = connection;
                frame.bytes = pending->left(total);
                pending->remove(0, total);
                m_frames.append(frame);
            }
        });
        // panelSide guards the write in case the panel socket has already been destroyed.
        connect(controller, &QTcpSocket::readyRead, this, [panelSide, controller] {
            if (panelSide)
                panelSide->write(controller->readAll());
        });
        connect(controller, &QTcpSocket::disconnected, panel, &QTcpSocket::disconnectFromHost);
        connect(panel, &QTcpSocket::disconnected, controller, &QTcpSocket::disconnectFromHost);
        // Deleting the panel after it disconnects also removes its controller child.
        connect(panel, &QTcpSocket::disconnected, panel, &QObject::deleteLater);
    }
}
