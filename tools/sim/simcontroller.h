#pragma once

// The behaviour of the simulated controller on its memory: running clock, access handshake,
// lamps following house and room commands and scenes, heating circuits drifting towards their
// set-points, messages and alarms that come and go, changing archive parameters, and the
// requests an operator gives on stdin. Single-threaded; driven by tick() and written().

#include "simmemory.h"
#include "simproject.h"

#include <QHash>
#include <QMap>
#include <QString>

class SimController
{
public:
    explicit SimController(const SimProject &project);

    SimMemory &memory() { return m_memory; }
    const SimMemory &memory() const { return m_memory; }
    const SimProject &project() const { return m_project; }

    // One second of controller life; now is the wall clock in seconds since 1970.
    void tick(qint64 now);
    // The panel wrote count registers from address; the controller reacts to its commands.
    void written(int address, int count, qint64 now);
    // An operator command ("sound 3", "page 2", "alarm 4", "clear", "lock", "secure 1",
    // "set 300 255", "writes 300" - how many write requests have covered register 300, "message 4 0x1C 128 [TIME]",
    // "rotate 0"); returns a reply line, or an error text beginning with "error".
    QString command(const QString &line);

    // Whether a configured message changes state every ten seconds (on by default).
    void setRotation(bool on) { m_rotation = on; }
    bool rotation() const { return m_rotation; }
    // The code that arms and disarms the security function when the panel writes it.
    void setSecureCode(qint64 code) { m_secureCode = code; }
    // Security states this controller reports.
    enum SecureStates
    {
        Disarmed = 0,
        Armed = 1,
        WrongCodeDisarmed = 2,
        WrongCodeArmed = 3
    };
    // Flag bits of a message as the controller keeps them.
    quint8 messageFlags(int id) const { return m_messages.value(id).flags; }

    bool authorized() const { return m_authorized; }

    // Image byte positions of the areas.
    int lampByte(int number) const { return (m_project.lightStart + 4 * (number - 1)) * 2; }
    int heatByte(int number) const { return (m_project.heatStart + 2 * (number - 1)) * 2; }

private:
    void writeScenesArea();
    void seedControl(const SimControl &control);
    void lightCommand(quint8 code, int room, int globalSave);
    void heatCommand(quint8 code);
    void updateAlarmSummary();
    void showMessage(int index, bool active);
    void reportMessage(int id);
    void alarmCommand(quint8 id, quint8 data);
    void passwordWritten();
    QList<int> lampsOfRoom(int room) const;

    SimProject m_project;
    SimMemory m_memory;
    qint64 m_clockShift = 0;
    qint64 m_ticks = 0;
    bool m_authorized = false;
    bool m_heatingOn = true;
    // Lamp byte 0 per lamp, saved per global scene (key 1..) and per (room << 8 | scene).
    QHash<int, QMap<int, quint8>> m_lightScenes;
    QHash<int, QMap<int, quint8>> m_heatScenes;
    struct MessageState
    {
        quint8 flags = 0;
        quint8 value = 0;
        quint32 time = 0;
    };
    QHash<int, MessageState> m_messages; // by message id
    bool m_rotation = true;
    qint64 m_secureCode = 1234;
    bool m_armed = false;
    int m_nextMessage = 0;
    QHash<int, int> m_writeCounts; // register -> write requests that covered it
};
