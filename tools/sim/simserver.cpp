#include "simserver.h"

#include <QDateTime>
#include <QHostAddress>
#include <QModbusTcpServer>
#include <QTcpServer>
#include <QTextStream>
#include <QTimer>
#include <functional>

namespace {

// Qt's Modbus data units count registers in 16 bits: the tables cover 0..65534.
constexpr int TableSize = 65535;
// A drop longer than this is a dead controller, not a reboot; the operator says "quit" for that.
constexpr int MaxDropSeconds = 3600;

// Qt's Modbus server as a controller behaves: it counts the read requests it answers, so that an operator can tell
// from outside whether the panel is still polling, and it reports every write request. Qt's own signal reports a write
// only when it changed a value, while a controller acts on every write: the same code entered twice on the keypad
// arms and then disarms.
class ControllerModbusServer : public QModbusTcpServer
{
public:
    using Notify = std::function<void(QModbusDataUnit::RegisterType, int, int)>;
    explicit ControllerModbusServer(QObject *parent) : QModbusTcpServer(parent) {}
    void setNotify(Notify notify) { m_notify = std::move(notify); }
    quint64 reads = 0;

protected:
    QModbusResponse processRequest(const QModbusPdu &request) override
    {
        if (request.functionCode() == QModbusPdu::ReadHoldingRegisters ||
            request.functionCode() == QModbusPdu::ReadInputRegisters)
            ++reads;
        return QModbusTcpServer::processRequest(request);
    }

    bool writeData(const QModbusDataUnit &unit) override
    {
        const bool written = QModbusTcpServer::writeData(unit);
        if (written && m_notify)
            m_notify(unit.registerType(), unit.startAddress(), int(unit.valueCount()));
        return written;
    }

private:
    Notify m_notify;
};

} // namespace

SimServer::SimServer(const SimProject &project, QObject *parent)
    : QObject(parent), m_controller(project), m_server(new ControllerModbusServer(this)), m_timer(new QTimer(this)),
      m_dropTimer(new QTimer(this))
{
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::HoldingRegisters, QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, TableSize));
    map.insert(QModbusDataUnit::InputRegisters, QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, TableSize));
    m_server->setMap(map);
    m_server->setServerAddress(0);
    static_cast<ControllerModbusServer *>(m_server)->setNotify(
        [this](QModbusDataUnit::RegisterType table, int address, int size) { onWritten(table, address, size); });
    connect(m_timer, &QTimer::timeout, this, &SimServer::tick);
    m_dropTimer->setSingleShot(true);
    // A coarse timer may end a drop up to 5 % early; an operator's "drop 3" means at least three seconds.
    m_dropTimer->setTimerType(Qt::PreciseTimer);
    connect(m_dropTimer, &QTimer::timeout, this, &SimServer::listenAgain);
}

SimServer::~SimServer()
{
    m_server->disconnectDevice();
}

bool SimServer::start(quint16 port, int tickMs, QString *error)
{
    if (port == 0) {
        // Qt's Modbus server does not tell the port it bound, so take a free one first.
        QTcpServer probe;
        if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
            *error = probe.errorString();
            return false;
        }
        port = probe.serverPort();
    }
    m_server->setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    m_server->setConnectionParameter(QModbusDevice::NetworkPortParameter, port);
    tick();
    if (!m_server->connectDevice()) {
        *error = m_server->errorString();
        return false;
    }
    m_port = port;
    m_timer->start(tickMs);
    return true;
}

void SimServer::tick()
{
    m_controller.tick(QDateTime::currentSecsSinceEpoch());
    push();
}

quint64 SimServer::readRequests() const
{
    return static_cast<const ControllerModbusServer *>(m_server)->reads;
}

void SimServer::listenAgain()
{
    if (!m_server->connectDevice()) {
        // The port may still be held for a moment; keep the controller offline a little longer.
        QTextStream(stderr) << "hearthly-sim: cannot listen again: " << m_server->errorString() << "\n";
        m_dropTimer->start(1000);
        return;
    }
    if (m_verbose) {
        QTextStream out(stdout);
        out << "listening again\n";
        out.flush();
    }
}

QString SimServer::command(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.isEmpty() ? QString() : words.first().toLower();
    if (verb == QLatin1String("reads") && words.size() == 1)
        return QStringLiteral("reads = %1").arg(readRequests());
    if (verb == QLatin1String("drop") && words.size() == 2) {
        bool ok = false;
        const int seconds = words.at(1).toInt(&ok);
        if (!ok || seconds < 1 || seconds > MaxDropSeconds)
            return QStringLiteral("error: drop takes 1 to %1 seconds: %2").arg(MaxDropSeconds).arg(words.at(1));
        if (m_port == 0)
            return QStringLiteral("error: not listening");
        // Closing the server closes every client connection with it.
        if (!m_dropTimer->isActive())
            m_server->disconnectDevice();
        m_dropTimer->start(seconds * 1000);
        return QStringLiteral("ok");
    }
    const QString reply = m_controller.command(line);
    push();
    return reply;
}

void SimServer::push()
{
    int first = 0;
    int end = 0;
    if (!m_controller.memory().takeDirty(&first, &end))
        return;
    end = qMin(end, TableSize);
    if (first >= end)
        return;
    QVector<quint16> values;
    values.reserve(end - first);
    for (int a = first; a < end; ++a)
        values.append(m_controller.memory().reg(a));
    m_pushing = true;
    m_server->setData(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, first, values));
    m_server->setData(QModbusDataUnit(QModbusDataUnit::InputRegisters, first, values));
    m_pushing = false;
}

void SimServer::onWritten(int table, int address, int size)
{
    if (m_pushing || table != QModbusDataUnit::HoldingRegisters || size <= 0)
        return;
    QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, address, quint16(size));
    if (!m_server->data(&unit))
        return;
    for (int i = 0; i < int(unit.valueCount()); ++i)
        m_controller.memory().setReg(address + i, unit.value(i));
    const bool wasAuthorized = m_controller.authorized();
    m_controller.written(address, size, QDateTime::currentSecsSinceEpoch());
    if (m_verbose) {
        QTextStream out(stdout);
        out << "write " << address << " x" << size << "\n";
        if (!wasAuthorized && m_controller.authorized())
            out << "panel authorized\n";
        out.flush();
    }
    push();
}
