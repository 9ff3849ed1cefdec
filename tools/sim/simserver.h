#pragma once

// Serves a SimController's memory over Modbus TCP on 127.0.0.1 with Qt's Modbus server (unit 0),
// keeping the holding and input register tables equal so reads by function 3 and 4 agree.
// Lives in the main thread of hearthly-sim.

#include "simcontroller.h"

#include <QObject>

class QModbusTcpServer;
class QTimer;

class SimServer : public QObject
{
    Q_OBJECT

public:
    SimServer(const SimProject &project, QObject *parent = nullptr);
    ~SimServer() override;

    // Port 0 picks a free port; returns false with a reason in error.
    bool start(quint16 port, int tickMs, QString *error);
    quint16 port() const { return m_port; }
    void setVerbose(bool verbose) { m_verbose = verbose; }

    SimController &controller() { return m_controller; }
    // Runs an operator command and brings the served tables up to date. Two commands belong to the server
    // rather than the controller: "reads" (read requests answered so far) and "drop SECONDS" (closes every
    // connection and refuses new ones for that long, as a controller that reboots or loses its network).
    QString command(const QString &line);
    quint64 readRequests() const;

private:
    void onWritten(int table, int address, int size);
    void tick();
    void push();
    void listenAgain();

    SimController m_controller;
    QModbusTcpServer *m_server = nullptr;
    QTimer *m_timer = nullptr;
    quint16 m_port = 0;
    bool m_pushing = false;
    bool m_verbose = false;
    QTimer *m_dropTimer = nullptr;
};
