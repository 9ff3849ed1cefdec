/*
 * Runs a Modbus TCP link on its own thread. run() builds the poll timer, the reconnect timer and
 * the socket inside that thread, connects, and then spins the event loop until stopThread() quits
 * it. Each poll tick calls the virtual TimerCNT(), where subclasses do blocking transfers through
 * GetDataInv and SetDataInv. exchange() first drains stale bytes, then sends one request and
 * assembles one reply under a single wait budget. Socket state changes pass through
 * socketStateHook(), which by default re-arms the timer that forces a reconnect after the set
 * number of minutes.
 */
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
    // The registrations let queued connections between threads carry socket states and errors as
    // arguments, as controlerStateChanged does.
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    // A thread object with a parent cannot change its affinity; owners create it without one.
    if (!parent)
        moveToThread(this);
}

BaseTCPModbus::~BaseTCPModbus()
{
    // Waits without a limit, so the thread is gone before any member it uses is destroyed.
    stopThread();
}

bool BaseTCPModbus::stopThread(unsigned long waitMs)
{
    // quit() only asks the event loop to leave. exec() in run() then returns, and run() tears down
    // the socket and timers before wait() can succeed.
    quit();
    if (!wait(waitMs))
        return false;
    // Pairs with the release at the end of run().
    (void)m_runFinished.load(std::memory_order_acquire);
    return true;
}

void BaseTCPModbus::setTimingsForTesting(int waitLimitMs, int minuteMs)
{
    // Zero or a negative value keeps the current setting, so a test can shorten just one of the
    // two.
    if (waitLimitMs > 0)
        m_waitLimitMs = waitLimitMs;
    if (minuteMs > 0)
        m_minuteMs = minuteMs;
}

void BaseTCPModbus::run()
{
    // Timers and socket are made here, not in the constructor, so they are created in the link
    // thread that uses them. They have no parent, and run() deletes them itself.
    m_mainTimer = new QTimer;
    m_mainTimer->setInterval(m_updateTimeout);
    connect(m_mainTimer, &QTimer::timeout, this, &BaseTCPModbus::TimerCNT);
    m_reconnectTimer = new QTimer;
    // The timer fires once per minute; reconnectTimeout counts the minutes up to
    // m_reconnectMinutes.
    m_reconnectTimer->setInterval(m_minuteMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &BaseTCPModbus::reconnectTimeout);
    m_socket = new QTcpSocket;
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &BaseTCPModbus::slotError);
    connect(m_socket, &QAbstractSocket::stateChanged, this, &BaseTCPModbus::slotChanged);

    // The first attempt blocks this thread before the event loop starts, for up to a wait limit
    // per address tried.
    connectToControler();
    exec();

    m_mainTimer->stop();
    m_reconnectTimer->stop();
    m_socket->disconnectFromHost();
    m_socket->abort();
    m_socket->close();
    // The members are nulled before deletion, so anything reached during teardown finds null and
    // returns early, as slotError and the timer helpers check.
    QTimer *rt = m_reconnectTimer;
    QTimer *mt = m_mainTimer;
    QTcpSocket *s = m_socket;
    m_reconnectTimer = nullptr;
    m_mainTimer = nullptr;
    m_socket = nullptr;
    delete rt;
    delete mt;
    // Cutting the socket's connections first keeps signals from the dying socket out of slotError
    // and slotChanged.
    s->disconnect(this);
    delete s;
    m_runFinished.store(true, std::memory_order_release);
}

bool BaseTCPModbus::isSocketConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void BaseTCPModbus::slotError(QAbstractSocket::SocketError err)
{
    // A wait that ran out is no fault of the connection: the next exchange drops what came late.
    if (err == QAbstractSocket::SocketTimeoutError || !m_socket)
        return;
    qCDebug(lcLink) << "socket error" << err << m_socket->errorString();
    // abort() closes at once and drops buffered bytes. The switch to UnconnectedState then passes
    // through slotChanged, whose reconnect rule stops the forced-reconnect timer.
    m_socket->abort();
}

void BaseTCPModbus::slotChanged(QAbstractSocket::SocketState socket_state)
{
    // The hook runs before the signal, so a subclass has updated its own state by the time
    // listeners hear of the change.
    socketStateHook(socket_state);
    emit controlerStateChanged(socket_state, m_connectedAddress);
}

// Empty here; subclasses override it to do their polling each tick.
void BaseTCPModbus::TimerCNT() {}

void BaseTCPModbus::socketStateHook(QAbstractSocket::SocketState state)
{
    applyReconnectRule(state);
}

void BaseTCPModbus::applyReconnectRule(QAbstractSocket::SocketState state)
{
    // Null outside run(), both before the thread starts and after its teardown.
    if (!m_reconnectTimer)
        return;
    // Every state change restarts the minute count, so a forced reconnect counts from the latest
    // connection.
    m_minuteCounter = 0;
    if (state == QAbstractSocket::ConnectedState && m_reconnectMinutes >= 1)
        m_reconnectTimer->start(m_minuteMs);
    else
        m_reconnectTimer->stop();
}

void BaseTCPModbus::reconnectTimeout()
{
    // Example: with 3 minutes set, the first two timeouts raise the counter to 1 and 2 and return,
    // and the third reaches 3 and reconnects. A setting of 0 never starts the timer.
    if (++m_minuteCounter < m_reconnectMinutes)
        return;
    m_minuteCounter = 0;
    reconnectToControler();
}

void BaseTCPModbus::reconnectToControler()
{
    if (!m_socket)
        return;
    // The poll tick stops during the blocking connect waits and restarts afterwards with a full
    // interval.
    stopMainTimer();
    // A forced reconnect stays on the address in use: 2 stays 2, while 1 or 0 goes to 1. Unlike
    // connectToControler, it does not fall back to the other address.
    connectToAddress(m_connectedAddress == 2 ? 2 : 1);
    startMainTimer();
}

void BaseTCPModbus::connectToControler()
{
    if (!m_socket)
        return;
    stopMainTimer();
    if (connectToAddress(1))
        m_connectedAddress = 1;
    else if (connectToAddress(2))
        m_connectedAddress = 2;
    else
        m_connectedAddress = 0;
    startMainTimer();
}

bool BaseTCPModbus::connectToAddress(int which)
{
    // Set before the attempt, so the state signals the attempt emits already carry the address
    // being tried. It stays set even if the attempt fails.
    m_connectedAddress = which;
    const QAbstractSocket::SocketState state = m_socket->state();
    // A live or pending connection is closed first, so the new attempt starts from an unconnected
    // socket.
    if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ConnectingState) {
        m_socket->disconnectFromHost();
        // A peer that does not close in time must not keep the old connection half alive.
        if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(m_waitLimitMs))
            m_socket->abort();
    }
    // AnyIPProtocol lets the address text be either IPv4 or IPv6.
    m_socket->connectToHost(which == 2 ? m_ipAdress2 : m_ipAdress, quint16(m_port), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
    // Blocks up to the wait limit. Success is judged by the socket state afterwards.
    m_socket->waitForConnected(m_waitLimitMs);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    // Leave no attempt pending behind a failed wait.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    return false;
}

void BaseTCPModbus::SetUpdateTimeout(int updtm)
{
    // Intervals outside 100..2000 ms are ignored. Example: 50 or 5000 changes nothing, while 1000
    // takes effect.
    if (updtm < 100 || updtm > 2000)
        return;
    // Kept before the thread has made its timer: run() starts the timer with it.
    m_updateTimeout = updtm;
    if (!m_mainTimer)
        return;
    // start() restarts a running timer with the new interval at once. A stopped timer only takes
    // the interval, so it stays stopped.
    if (m_mainTimer->isActive())
        m_mainTimer->start(updtm);
    else
        m_mainTimer->setInterval(updtm);
}

void BaseTCPModbus::startMainTimer()
{
    if (m_mainTimer)
        m_mainTimer->start(m_updateTimeout);
}

void BaseTCPModbus::stopMainTimer()
{
    if (m_mainTimer)
        m_mainTimer->stop();
}

void BaseTCPModbus::setIpAdressAndPort(QString address, int port)
{
    m_ipAdress = address;
    m_port = port;
}

void BaseTCPModbus::setIpAdress2(QString address)
{
    m_ipAdress2 = address;
}

void BaseTCPModbus::setReadTransactionID(int transactionId)
{
    m_readTransactionId = transactionId;
}

void BaseTCPModbus::setWriteTransactionID(int transactionId)
{
    m_writeTransactionId = transactionId;
}

void BaseTCPModbus::setReadFunctionMB(int function)
{
    // Only 3 and 4 are accepted; any other number leaves the current read function.
    if (function == 3 || function == 4)
        m_readFunctionMB = quint8(function);
}

void BaseTCPModbus::setIsDebugModbus(bool value)
{
    m_isDebugModbus = value;
}

void BaseTCPModbus::setReconnectOnTime(int minutes)
{
    m_reconnectMinutes = minutes;
    // Applied at once while the link is live, so setting 0 while connected stops a pending forced
    // reconnect.
    if (m_socket)
        applyReconnectRule(m_socket->state());
}

void BaseTCPModbus::discardStaleBytes()
{
    // Whatever is readable now belongs to an exchange that already gave up (a late or
    // overlong reply); taking it as the start of the next reply would shift every block.
    // The kernel is asked first, so the usual case (nothing left) costs no wait at all.
    for (int round = 0; round < 16; ++round) {
        // Bytes Qt has already buffered are dropped first. Sixteen rounds bound the loop against a
        // peer that keeps sending.
        if (m_socket->bytesAvailable() > 0) {
            const QByteArray stale = m_socket->readAll();
            qCDebug(lcLink) << "discarding" << stale.size() << "stale bytes";
            continue;
        }
        // The loop ends when the socket is no longer connected, when the kernel reports nothing
        // pending, or when a zero-length wait brings nothing in.
        if (m_socket->state() != QAbstractSocket::ConnectedState || pendingInKernel() <= 0 ||
            !m_socket->waitForReadyRead(0))
            return;
    }
}

int BaseTCPModbus::pendingInKernel() const
{
    const qintptr fd = m_socket->socketDescriptor();
    // A socket with no descriptor has nothing pending.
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
    // Cleared first, so every early return leaves it false.
    m_lastExchangeAnswered = false;
    discardStaleBytes();
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
        return QByteArray();
    m_socket->write(request);
    m_socket->flush();

    // One clock covers the whole reply, so a reply trickling in still ends at the limit measured
    // from the send. Example: with a 5000 ms limit and 3200 ms spent, the next wait is at most
    // 1800 ms.
    QElapsedTimer clock;
    clock.start();
    ModbusReplyAssembler reply;
    while (reply.state() == ModbusReplyAssembler::Incomplete) {
        if (m_socket->bytesAvailable() <= 0) {
            const int left = m_waitLimitMs - int(clock.elapsed());
            if (left <= 0 || m_socket->state() != QAbstractSocket::ConnectedState ||
                !m_socket->waitForReadyRead(left)) {
                if (!reply.frame().isEmpty())
                    qCDebug(lcLink) << "incomplete reply," << reply.frame().size() << "bytes arrived";
                return QByteArray();
            }
            continue;
        }
        // Only as many bytes as the assembler reports missing are taken. Bytes beyond this frame
        // stay in the socket, where the next exchange's discardStaleBytes drops them.
        if (reply.append(m_socket->read(reply.missing())) == ModbusReplyAssembler::Malformed) {
            qCDebug(lcLink) << "reply is not a Modbus TCP frame:" << reply.frame().toHex(' ');
            // Everything buffered is dropped with the bad frame, and m_lastExchangeAnswered stays
            // false.
            m_socket->readAll();
            return QByteArray();
        }
    }
    m_lastExchangeAnswered = true;
    return reply.frame();
}

QByteArray BaseTCPModbus::GetDataInv(int address, int count)
{
    // count is in bytes and is rounded up to whole registers. Example: 5 becomes 6 and is read as
    // 3 registers.
    if (count % 2)
        ++count;
    // The bound is checked after rounding. Example: 247 becomes 248 and passes, while 249 becomes
    // 250 and is refused.
    if (count > MaxTransferBytes)
        return QByteArray();
    QByteArray result;
    if (count > 0 && isSocketConnected()) {
        const QByteArray request =
            ModbusFrame::readRequest(quint16(m_readTransactionId), m_readFunctionMB, address, count / 2);
        const QByteArray reply = exchange(request);
        if (!reply.isEmpty()) {
            result = ModbusFrame::readReplyImage(request, reply);
            // An empty image here means a reply arrived but did not answer this read.
            if (result.isEmpty())
                qCDebug(lcLink) << "reply does not answer the read of" << count << "bytes at" << address << ":"
                                << reply.toHex(' ');
        }
    }
    // The dump goes out at warning level, so it appears where the category's debug output is off.
    if (m_isDebugModbus)
        qCWarning(lcLink).noquote() << QStringLiteral("GetDataInv address: ") + QString::number(address) +
                                           QStringLiteral("\ncount: ") + QString::number(count) +
                                           QStringLiteral("\ndata: ") + QString::fromLatin1(result.toHex(' ')) +
                                           QStringLiteral("\n");
    return result;
}

bool BaseTCPModbus::SetDataInv(int address, QByteArray data)
{
    // Refused before any traffic: empty data, an odd length (not whole registers), more than 248
    // bytes, or no connection.
    if (data.size() > MaxTransferBytes || data.size() % 2 || data.isEmpty() || !m_socket ||
        m_socket->state() == QAbstractSocket::UnconnectedState)
        return false;
    const QByteArray request = ModbusFrame::writeRequest(quint16(m_writeTransactionId), address, data);
    const QByteArray reply = exchange(request);
    if (reply.isEmpty())
        return false;
    // A reply that arrived but does not match the request counts as a failed write.
    if (!ModbusFrame::writeReplyMatches(request, reply)) {
        qCDebug(lcLink) << "write of" << data.size() << "bytes at" << address
                        << "not acknowledged:" << reply.toHex(' ');
        return false;
    }
    return true;
}
