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

// Qt's server reports a write only when it changed a value. A controller acts on every write request: the same code
// entered twice on the keypad arms and then disarms.
class EveryWriteServer : public QModbusTcpServer
{
public:
    using Notify = std::function<void(QModbusDataUnit::RegisterType, int, int)>;
    explicit EveryWriteServer(QObject *parent) : QModbusTcpServer(parent) {}
    void setNotify(Notify notify) { m_notify = std::move(notify); }

protected:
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
    : QObject(parent), m_controller(project), m_server(new EveryWriteServer(this)), m_timer(new QTimer(this))
{
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::HoldingRegisters, QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, TableSize));
    map.insert(QModbusDataUnit::InputRegisters, QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, TableSize));
    m_server->setMap(map);
    m_server->setServerAddress(0);
    static_cast<EveryWriteServer *>(m_server)->setNotify(
        [this](QModbusDataUnit::RegisterType table, int address, int size) { onWritten(table, address, size); });
    connect(m_timer, &QTimer::timeout, this, &SimServer::tick);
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

QString SimServer::command(const QString &line)
{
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
