#pragma once

// A scriptable Modbus TCP server on 127.0.0.1 for the faults a real controller seldom shows on
// demand: split, late, garbage, exception and missing replies, a connection closed mid-reply.
// Lives in the thread that creates it; answers from its own register table by default.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVector>

class QTcpServer;
class QTcpSocket;

class FakeModbusServer : public QObject
{
    Q_OBJECT

public:
    // What to do with one request; requests without a scripted action get a correct reply.
    struct Action
    {
        enum Kind
        {
            Normal,        // correct reply at once
            Split,         // correct reply cut after splitAt bytes, the rest delayMs later
            Late,          // correct reply after delayMs
            Exception,     // exception reply with code exceptionCode
            Raw,           // the bytes of raw instead of a reply, after delayMs
            Silence,       // no reply at all
            CloseMidReply, // the first splitAt bytes of the reply, then the connection is closed
            Trailing,      // correct reply followed by the bytes of raw
        };
        Kind kind = Normal;
        int delayMs = 0;
        int splitAt = 0;
        quint8 exceptionCode = 2;
        QByteArray raw;
    };

    explicit FakeModbusServer(QObject *parent = nullptr);
    ~FakeModbusServer() override;

    // Listens on 127.0.0.1, on a free port when port is 0.
    bool listen(quint16 port = 0);
    quint16 port() const;
    void close();
    // Stops accepting connections while keeping the established ones.
    void pauseAccepting();

    void enqueue(const Action &action) { m_script.append(action); }
    void enqueue(Action::Kind kind, int delayMs = 0, int splitAt = 0, const QByteArray &raw = QByteArray());

    // Reads that touch a register at or beyond address get an "illegal data address" exception,
    // as a controller with less memory would answer; -1 lifts the limit.
    void setReadableLimit(int address) { m_readableLimit = address; }
    // Writes get an "illegal data address" exception, as a controller that refuses them would answer.
    void setRefuseWrites(bool refuse) { m_refuseWrites = refuse; }

    void setRegister(int address, quint16 value);
    quint16 registerAt(int address) const;
    // Fills registers from an image that holds every register low byte first.
    void setImage(int address, const QByteArray &image);
    QByteArray image(int address, int bytes) const;

    // Every complete request frame received, in order.
    const QList<QByteArray> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    int connectionCount() const { return m_connections; }
    int openConnections() const;

    // The correct reply to a request frame, against the current register table.
    QByteArray replyTo(const QByteArray &request);

signals:
    void requestReceived(const QByteArray &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *client);
    void perform(QTcpSocket *client, const QByteArray &request, const Action &action);

    QTcpServer *m_server = nullptr;
    QList<Action> m_script;
    bool m_refuseWrites = false;
    QList<QByteArray> m_requests;
    QVector<quint16> m_registers;
    QList<QTcpSocket *> m_clients;
    int m_connections = 0;
    int m_readableLimit = -1;
};
