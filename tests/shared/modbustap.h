#pragma once

// A recording relay between the panel and a real controller (usually hearthly-sim) on 127.0.0.1: every byte is
// passed on unchanged both ways, and the panel's requests are cut into Modbus TCP frames and kept with the time
// they arrived. Tests read what went over the wire without changing either side. Lives in the creating thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

class ModbusTap : public QObject
{
    Q_OBJECT

public:
    struct Frame
    {
        qint64 atMs = 0;      // since the tap started listening
        int connection = 0;   // 1 for the first connection the panel made
        QByteArray bytes;     // the whole frame, header included

        quint16 transactionId() const;
        quint8 function() const;
        int address() const;   // first register of a read or write; -1 when the frame has none
        int registers() const; // registers read or written; 0 when the frame has none
        // The data bytes of a write of multiple registers, as sent (high byte first per register).
        QByteArray written() const;
        bool isRead() const { return function() == 3 || function() == 4; }
        bool isWrite() const { return function() == 16; }
        bool covers(int reg) const { return reg >= address() && reg < address() + registers(); }
    };

    explicit ModbusTap(QObject *parent = nullptr);
    ~ModbusTap() override;

    // Listens on 127.0.0.1 (a free port for 0) and relays every connection to 127.0.0.1:targetPort.
    bool listen(quint16 targetPort, quint16 port = 0);
    quint16 port() const;

    const QList<Frame> &frames() const { return m_frames; }
    int connectionCount() const { return m_connections; }

private:
    void onNewConnection();

    QTcpServer *m_server = nullptr;
    quint16 m_target = 0;
    QElapsedTimer m_clock;
    QList<Frame> m_frames;
    int m_connections = 0;
};
