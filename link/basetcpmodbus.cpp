#include "basetcpmodbus.h"

#include "linklogging.h"
#include "modbusframe.h"
#include "modbusreplyassembler.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/ioctl.h>
#endif

BaseTCPModbus::BaseTCPModbus(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    // A thread object with a parent cannot change its affinity; owners create it without one.
    if (!parent)
        moveToThread(this);
}

BaseTCPModbus::~BaseTCPModbus()
{
    stopThread();
}

bool BaseTCPModbus::stopThread(unsigned long waitMs)
{
    quit();
    if (!wait(waitMs))
        return false;
    // Pairs with the release at the end of run().
    (void)runFinished.load(std::memory_order_acquire);
    return true;
}

void BaseTCPModbus::setTimingsForTesting(int waitLimitMs, int minuteMs)
{
    if (waitLimitMs > 0)
        this->waitLimitMs = waitLimitMs;
    if (minuteMs > 0)
        this->minuteMs = minuteMs;
}

void BaseTCPModbus::run()
{
    mainTimer = new QTimer;
    mainTimer->setInterval(updateTimeout);
    connect(mainTimer, &QTimer::timeout, this, &BaseTCPModbus::TimerCNT);
    reconnectTimer = new QTimer;
    reconnectTimer->setInterval(minuteMs);
    connect(reconnectTimer, &QTimer::timeout, this, &BaseTCPModbus::reconnectTimeout);
    socket = new QTcpSocket;
    connect(socket, &QAbstractSocket::errorOccurred, this, &BaseTCPModbus::slotError);
    connect(socket, &QAbstractSocket::stateChanged, this, &BaseTCPModbus::slotChanged);

    connectToControler();
    exec();

    mainTimer->stop();
    reconnectTimer->stop();
    socket->disconnectFromHost();
    socket->abort();
    socket->close();
    QTimer *rt = reconnectTimer;
    QTimer *mt = mainTimer;
    QTcpSocket *s = socket;
    reconnectTimer = nullptr;
    mainTimer = nullptr;
    socket = nullptr;
    delete rt;
    delete mt;
    s->disconnect(this);
    delete s;
    runFinished.store(true, std::memory_order_release);
}

bool BaseTCPModbus::isSocketConnected() const
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

void BaseTCPModbus::slotError(QAbstractSocket::SocketError err)
{
    // A wait that ran out is no fault of the connection: the next exchange drops what came late.
    if (err == QAbstractSocket::SocketTimeoutError || !socket)
        return;
    qCDebug(lcLink) << "socket error" << err << socket->errorString();
    socket->abort();
}

void BaseTCPModbus::slotChanged(QAbstractSocket::SocketState socket_state)
{
    socketStateHook(socket_state);
    emit controlerStateChanged(socket_state, connectedAddress);
}

void BaseTCPModbus::TimerCNT() {}

void BaseTCPModbus::socketStateHook(QAbstractSocket::SocketState state)
{
    applyReconnectRule(state);
}

void BaseTCPModbus::applyReconnectRule(QAbstractSocket::SocketState state)
{
    if (!reconnectTimer)
        return;
    minuteCounter = 0;
    if (state == QAbstractSocket::ConnectedState && reconnectMinutes >= 1)
        reconnectTimer->start(minuteMs);
    else
        reconnectTimer->stop();
}

void BaseTCPModbus::reconnectTimeout()
{
    if (++minuteCounter < reconnectMinutes)
        return;
    minuteCounter = 0;
    reconnectToControler();
}

void BaseTCPModbus::reconnectToControler()
{
    if (!socket)
        return;
    stopMainTimer();
    connectToAddress(connectedAddress == 2 ? 2 : 1);
    startMainTimer();
}

void BaseTCPModbus::connectToControler()
{
    if (!socket)
        return;
    stopMainTimer();
    if (connectToAddress(1))
        connectedAddress = 1;
    else if (connectToAddress(2))
        connectedAddress = 2;
    else
        connectedAddress = 0;
    startMainTimer();
}

bool BaseTCPModbus::connectToAddress(int which)
{
    connectedAddress = which;
    const QAbstractSocket::SocketState state = socket->state();
    if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ConnectingState) {
        socket->disconnectFromHost();
        // A peer that does not close in time must not keep the old connection half alive.
        if (socket->state() != QAbstractSocket::UnconnectedState && !socket->waitForDisconnected(waitLimitMs))
            socket->abort();
    }
    socket->connectToHost(which == 2 ? ipAdress2 : ipAdress, quint16(port), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
    socket->waitForConnected(waitLimitMs);
    if (socket->state() == QAbstractSocket::ConnectedState)
        return true;
    // Leave no attempt pending behind a failed wait.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    return false;
}

void BaseTCPModbus::SetUpdateTimeout(int updtm)
{
    if (updtm < 100 || updtm > 2000)
        return;
    // Kept before the thread has made its timer: run() starts the timer with it.
    updateTimeout = updtm;
    if (!mainTimer)
        return;
    if (mainTimer->isActive())
        mainTimer->start(updtm);
    else
        mainTimer->setInterval(updtm);
}

void BaseTCPModbus::startMainTimer()
{
    if (mainTimer)
        mainTimer->start(updateTimeout);
}

void BaseTCPModbus::stopMainTimer()
{
    if (mainTimer)
        mainTimer->stop();
}

void BaseTCPModbus::setIpAdressAndPort(QString address, int port)
{
    ipAdress = address;
    this->port = port;
}

void BaseTCPModbus::setIpAdress2(QString address)
{
    ipAdress2 = address;
}

void BaseTCPModbus::setReadTransactionID(int transactionId)
{
    readTransactionId = transactionId;
}

void BaseTCPModbus::setWriteTransactionID(int transactionId)
{
    writeTransactionId = transactionId;
}

void BaseTCPModbus::setReadFunctionMB(int function)
{
    if (function == 3 || function == 4)
        readFunctionMB = quint8(function);
}

void BaseTCPModbus::setIsDebugModbus(bool value)
{
    isDebugModbus = value;
}

void BaseTCPModbus::setReconnectOnTime(int minutes)
{
    reconnectMinutes = minutes;
    if (socket)
        applyReconnectRule(socket->state());
}

void BaseTCPModbus::discardStaleBytes()
{
    // Whatever is readable now belongs to an exchange that already gave up (a late or
    // overlong reply); taking it as the start of the next reply would shift every block.
    // The kernel is asked first, so the usual case (nothing left) costs no wait at all.
    for (int round = 0; round < 16; ++round) {
        if (socket->bytesAvailable() > 0) {
            const QByteArray stale = socket->readAll();
            qCDebug(lcLink) << "discarding" << stale.size() << "stale bytes";
            continue;
        }
        if (socket->state() != QAbstractSocket::ConnectedState || pendingInKernel() <= 0 ||
            !socket->waitForReadyRead(0))
            return;
    }
}

int BaseTCPModbus::pendingInKernel() const
{
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return 0;
#ifdef Q_OS_WIN
    u_long pending = 0;
    return ::ioctlsocket(SOCKET(fd), FIONREAD, &pending) == 0 ? int(pending) : 1;
#else
    int pending = 0;
    // Unknown counts as "maybe": the bounded wait of zero then decides.
    return ::ioctl(int(fd), FIONREAD, &pending) == 0 ? pending : 1;
#endif
}

QByteArray BaseTCPModbus::exchange(const QByteArray &request)
{
    lastExchangeAnswered = false;
    discardStaleBytes();
    if (!socket || socket->state() == QAbstractSocket::UnconnectedState)
        return QByteArray();
    socket->write(request);
    socket->flush();

    QElapsedTimer clock;
    clock.start();
    ModbusReplyAssembler reply;
    while (reply.state() == ModbusReplyAssembler::Incomplete) {
        if (socket->bytesAvailable() <= 0) {
            const int left = waitLimitMs - int(clock.elapsed());
            if (left <= 0 || socket->state() != QAbstractSocket::ConnectedState || !socket->waitForReadyRead(left)) {
                if (!reply.frame().isEmpty())
                    qCDebug(lcLink) << "incomplete reply," << reply.frame().size() << "bytes arrived";
                return QByteArray();
            }
            continue;
        }
        if (reply.append(socket->read(reply.missing())) == ModbusReplyAssembler::Malformed) {
            qCDebug(lcLink) << "reply is not a Modbus TCP frame:" << reply.frame().toHex(' ');
            socket->readAll();
            return QByteArray();
        }
    }
    lastExchangeAnswered = true;
    return reply.frame();
}

QByteArray BaseTCPModbus::GetDataInv(int address, int count)
{
    if (count % 2)
        ++count;
    if (count > MaxTransferBytes)
        return QByteArray();
    QByteArray result;
    if (count > 0 && isSocketConnected()) {
        const QByteArray request =
            ModbusFrame::readRequest(quint16(readTransactionId), readFunctionMB, address, count / 2);
        const QByteArray reply = exchange(request);
        if (!reply.isEmpty()) {
            result = ModbusFrame::readReplyImage(request, reply);
            if (result.isEmpty())
                qCDebug(lcLink) << "reply does not answer the read of" << count << "bytes at" << address << ":"
                                << reply.toHex(' ');
        }
    }
    if (isDebugModbus)
        qCWarning(lcLink).noquote() << QStringLiteral("GetDataInv address: ") + QString::number(address) +
                                           QStringLiteral("\ncount: ") + QString::number(count) +
                                           QStringLiteral("\ndata: ") + QString::fromLatin1(result.toHex(' ')) +
                                           QStringLiteral("\n");
    return result;
}

bool BaseTCPModbus::SetDataInv(int address, QByteArray data)
{
    if (data.size() > MaxTransferBytes || data.size() % 2 || data.isEmpty() || !socket ||
        socket->state() == QAbstractSocket::UnconnectedState)
        return false;
    const QByteArray request = ModbusFrame::writeRequest(quint16(writeTransactionId), address, data);
    const QByteArray reply = exchange(request);
    if (reply.isEmpty())
        return false;
    if (!ModbusFrame::writeReplyMatches(request, reply)) {
        qCDebug(lcLink) << "write of" << data.size() << "bytes at" << address
                        << "not acknowledged:" << reply.toHex(' ');
        return false;
    }
    return true;
}
