/*
 * Builds the link's own copies of GUI-side data and converts activator records. RoomView::of takes
 * a snapshot of a page's controls on the GUI thread. SubsUpdate lists turn into RegisterBlocks.
 * GActivators moves between its two fields, its ten value bytes and the controller's ten record
 * bytes. fromRecord and toRecord both go through valueBytes and fromValueBytes, so the byte order
 * lives in one table. registerControlerDataTypes makes these types usable in queued signals.
 */
#include "controlerdatatypes.h"

#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "controltypes.h"
#include "dynamiccontrolv1.h"

RoomView RoomView::of(const BaseRoomV1 *room)
{
    RoomView view;
    if (!room)
        return view;
    view.open = true;
    view.kind = room->projectKind();
    view.number = room->number();
    const QList<BaseControlV1 *> &controls = room->controls();
    view.controls.reserve(controls.size());
    for (int i = 0; i < controls.size(); ++i) {
        const BaseControlV1 *control = controls.at(i);
        ControlView entry;
        // A null control still gets an entry with this index, type 0 and byteAddress -1, so
        // entries stay aligned with the page's list.
        entry.index = i;
        if (control) {
            entry.uid = control->uid();
            entry.type = control->controlType();
            entry.readOnly = control->isReadOnly();
            // Only DynamicControlV1 records get a memory binding; any other control keeps
            // byteAddress -1 and polled false and is never read.
            if (const auto *record = dynamic_cast<const DynamicControlV1 *>(control)) {
                entry.byteAddress = record->byteAddress();
                entry.readLength = record->readLength();
                entry.dataOffset = record->dataOffset();
                entry.typeD = record->typeD();
                entry.dataLength = record->dataLength();
                entry.polled = !control->isRemoved() && control->isLive();
            }
            if (entry.type == ControlTypes::Bool)
                entry.bitNumber = static_cast<const BoolControlV1 *>(control)->bitNumber();
            else if (entry.type == ControlTypes::Btn)
                entry.bitNumber = static_cast<const BtnControlV1 *>(control)->bitNumber();
            // The type is cleared last, so the bit-number checks above still see the real type.
            if (control->isRemoved())
                entry.type = 0; // no command reaches a removed control
        }
        view.controls.append(entry);
    }
    return view;
}

QList<RegisterBlock> SubsUpdate::toRegisterBlocks(const QList<SubsUpdate> &blocks)
{
    QList<RegisterBlock> out;
    out.reserve(blocks.size());
    for (const SubsUpdate &block : blocks)
        out.append(block.toRegisterBlock());
    return out;
}

// Record positions of value bytes 0..9: the controller keeps value byte 9 at record byte 7
// and value bytes 7, 8 at record bytes 8, 9.
static constexpr int RecordPosition[GActivators::RecordSize] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 7};

QByteArray GActivators::valueBytes() const
{
    // Low byte first: bits 0x0102030405060708 gives out[0] 0x08 through out[7] 0x01.
    QByteArray out(RecordSize, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = char((bits >> (8 * i)) & 0xFF);
    out[8] = char(extra & 0xFF);
    out[9] = char(extra >> 8);
    return out;
}

GActivators GActivators::fromValueBytes(const QByteArray &bytes)
{
    GActivators value;
    // A short input yields a zero value instead of reading past the end.
    if (bytes.size() < RecordSize)
        return value;
    for (int i = 0; i < 8; ++i)
        value.bits |= quint64(quint8(bytes.at(i))) << (8 * i);
    // The quint8 casts stop a negative char from sign-extending into the other bits.
    value.extra = quint16(quint8(bytes.at(8)) | (quint8(bytes.at(9)) << 8));
    return value;
}

GActivators GActivators::fromRecord(const QByteArray &record)
{
    if (record.size() < RecordSize)
        return GActivators();
    // Example: extra 0x1234 gives value bytes 8 and 9 of 0x34 and 0x12; the round trip through
    // toRecord lands them at record bytes 9 and 7.
    QByteArray value(RecordSize, '\0');
    for (int i = 0; i < RecordSize; ++i)
        value[i] = record.at(RecordPosition[i]);
    return fromValueBytes(value);
}

QByteArray GActivators::toRecord() const
{
    const QByteArray value = valueBytes();
    QByteArray record(RecordSize, '\0');
    for (int i = 0; i < RecordSize; ++i)
        record[RecordPosition[i]] = value.at(i);
    return record;
}

void registerControlerDataTypes()
{
    // The string names must match how signal and slot signatures spell these types.
    qRegisterMetaType<ControlRequest>("ControlRequest");
    qRegisterMetaType<SubsUpdate>("SubsUpdate");
    qRegisterMetaType<QList<SubsUpdate>>("QList<SubsUpdate>");
    qRegisterMetaType<GActivators>("GActivators");
    qRegisterMetaType<ScenesStruct>("ScenesStruct");
    qRegisterMetaType<ReservVariables>("ReservVariables");
    qRegisterMetaType<AlertStruct>("AlertStruct");
    qRegisterMetaType<QList<AlertStruct>>("QList<AlertStruct>");
    qRegisterMetaType<QList<ArchiveStruct>>("QList<ArchiveStruct>");
    qRegisterMetaType<const BaseRoomV1 *>("const BaseRoomV1*");
    qRegisterMetaType<RegisterBlock>("RegisterBlock");
    qRegisterMetaType<QList<RegisterBlock>>("QList<RegisterBlock>");
}
