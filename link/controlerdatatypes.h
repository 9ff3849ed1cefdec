#pragma once

// The controller data that travels in ControlerData's queued signals: read blocks with the
// controls they serve, the decoded status header, the scenes area. Plain values, copied across threads.

#include "alertstruct.h"
#include "registerblock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

class BaseRoomV1;

// One polled control of the open room, copied from its record when the block list is built.
struct ControlRequest
{
    int index = 0;      // position in the room's control list
    int address = 0;    // register of its first byte
    int readLength = 0; // bytes to read, even
    int dataOffset = 0; // 1 when the value starts in the high byte of its first register
    int type = 0;
    QString uid; // the control's record, whatever its position when the block arrives
};

// What the link needs of one control of the open page, copied from its record on the GUI thread.
struct ControlView
{
    int index = 0;        // position in the page's control list
    QString uid;          // the record's uid: acknowledgements name the control by it
    int type = 0;         // control type number
    int byteAddress = -1; // from the base register; negative: not bound to controller memory
    int readLength = 0;
    int dataOffset = 0;
    int typeD = 0;
    int dataLength = 0;
    int bitNumber = 0; // bit and button controls
    bool readOnly = false;
    bool polled = false; // live and not removed: read on every tick
};

// The open page as the link sees it: a value it owns, handed over whenever the page is set or
// changes. The link never reads the page model itself, which the GUI thread edits at will.
struct RoomView
{
    bool open = false;
    int kind = 0;   // BaseRoomV1::TYPESYSTEM of the page
    int number = 0; // the page's number (lamp marks on lighting pages)
    QList<ControlView> controls;

    // A copy of what the link needs of room; closed for null. GUI thread (the owner of the model).
    static RoomView of(const BaseRoomV1 *room);
};

// One read block: registers [start, end), at most 248 bytes.
struct SubsUpdate
{
    int start = 0;
    int end = 0;
    int count = 0;
    QByteArray data; // may be shorter than count after a failed read
    QList<ControlRequest> controls;

    RegisterBlock toRegisterBlock() const { return RegisterBlock(start, end, data); }
    static QList<RegisterBlock> toRegisterBlocks(const QList<SubsUpdate> &blocks);
};

// One activator record of the scenes area: a 64-bit and a 16-bit field.
struct GActivators
{
    static constexpr int RecordSize = 10;
    quint64 bits = 0;
    quint16 extra = 0;

    // Record bytes 0..6 are value bytes 0..6; record bytes 7, 8, 9 hold value bytes 9, 7, 8.
    static GActivators fromRecord(const QByteArray &record);
    QByteArray toRecord() const;
    // Value bytes 0..9: the 64-bit field low byte first, then the 16-bit field low byte first.
    QByteArray valueBytes() const;
    static GActivators fromValueBytes(const QByteArray &bytes);

    bool operator==(const GActivators &other) const { return bits == other.bits && extra == other.extra; }
};

struct SceneName
{
    QString name;
    int first = 0;
    int second = 0;
};

struct ScenesStruct
{
    QList<SceneName> names;        // 10 scene-name slots
    QList<GActivators> activators; // 8 activator records
    GActivators current;           // as last handed over by SetActivators
};

// The decoded status header with the configured messages and archive parameters.
struct ReservVariables
{
    quint8 messageId = 0;
    quint16 soundNumber = 0;
    quint8 alarmState = 0;
    quint8 secureState = 0;
    quint8 pageRequest = 0;
    bool soundUnchanged = true;
    QDateTime controlerTime;
    QByteArray archiveValues;
    QList<AlertStruct> messages;
    QList<ArchiveStruct> parameters;
};

Q_DECLARE_METATYPE(ControlRequest)
Q_DECLARE_METATYPE(SubsUpdate)
Q_DECLARE_METATYPE(GActivators)
Q_DECLARE_METATYPE(ScenesStruct)
Q_DECLARE_METATYPE(ReservVariables)
Q_DECLARE_OPAQUE_POINTER(const BaseRoomV1 *)
Q_DECLARE_METATYPE(const BaseRoomV1 *)

// Registers the types above (and the lists that travel) for queued connections; idempotent.
void registerControlerDataTypes();
