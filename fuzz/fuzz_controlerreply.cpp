// Any bytes as what the controller sends back: the reply is assembled from pieces of varying
// size, checked against the read it answers, and its bytes go through every decoder of the
// link: the status header, the scenes area and a room's read blocks into every record type.

#include "boolcontrolv1.h"
#include "bytecontrolv1.h"
#include "controlerdata.h"
#include "dyntextcontrolv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "lightcontrolv1.h"
#include "modbusframe.h"
#include "modbusreplyassembler.h"
#include "palettecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"
#include "vslidercontrolv1.h"

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kOffset = 0x100;

// One page holding every live record type at even and odd addresses, with switches and sensors
// the lamp records can point at.
RoomStructV1 *makeRoom()
{
    auto *room = new RoomStructV1();
    for (int n = 1; n <= 3; ++n)
        room->addLamp(QString(), QString(), 0, 0)->setLmpNumber(n);
    for (int n = 1; n <= 3; ++n) {
        room->addSwitch(QString(), QString(), 0, 0)->setSwcNumber(n);
        room->addSensor(QString(), QString(), 0, 0)->setSnrNumber(n);
    }
    room->addHeat(QString(), QString(), 0, 0)->setSwcNumber(2);
    for (int bit : {0, 7, 9, -1}) {
        BoolControlV1 *b = room->addBoolCnt(QString(), QString(), 0, 0);
        b->setByteAddress(41 + bit);
        b->setBitNumber(bit);
    }
    for (int typeD : {0, 1, 2}) {
        ByteControlV1 *b = room->addByteCnt(QString(), QString(), 0, 0);
        b->setTypeD(typeD);
        b->setByteAddress(61 + typeD * 3);
        ResbtControlV1 *r = room->addResbt(QString(), QString(), 0, 0);
        r->setTypeD(typeD);
        r->setByteAddress(80 + typeD);
    }
    room->addDynTextCnt(QString(), QString(), 0, 0)->setByteAddress(101);
    DynTextControlV1 *longText = room->addDynTextCnt(QString(), QString(), 0, 0);
    longText->setMaximum(248);
    longText->setByteAddress(300);
    room->addHSlider(QString(), QString(), 0, 0)->setByteAddress(121);
    VSliderControlV1 *v = room->addVSlider(QString(), QString(), 0, 0);
    v->setTypeD(1);
    v->setByteAddress(124);
    PaletteControlV1 *own = room->addPalette(QString(), QString(), 0, 0);
    own->setByteAddress(131);
    PaletteControlV1 *bound = room->addPalette(QString(), QString(), 0, 0);
    bound->setByteAddress(140);
    bound->setLmpNumber(2);
    room->addSceneCnt(QString(), QString(), 0, 0)->setByteAddress(151);
    return room;
}

QByteArray padded(const QByteArray &bytes, int size)
{
    QByteArray out = bytes.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    static RoomStructV1 *const room = makeRoom();
    if (size < 5)
        return 0;

    // The read the reply answers, and how the stream is cut into pieces.
    const quint8 function = (data[0] & 1) ? 4 : 3;
    const int address = (data[1] << 8) | data[2];
    const int registers = 1 + data[3] % 124;
    const int piece = data[4];
    const QByteArray stream(reinterpret_cast<const char *>(data + 5), int(size - 5));
    const QByteArray request = ModbusFrame::readRequest(0x0102, function, address, registers);

    ModbusReplyAssembler assembler;
    int at = 0;
    for (int k = 0; assembler.state() == ModbusReplyAssembler::Incomplete && at < stream.size(); ++k) {
        const int want = qMin(assembler.missing(), 1 + (piece * (k + 1)) % 17);
        assembler.append(stream.mid(at, want));
        at += want;
    }
    if (assembler.state() == ModbusReplyAssembler::Complete) {
        const QByteArray &frame = assembler.frame();
        if (frame.size() != ModbusFrame::announcedFrameSize(frame))
            std::abort();
        const QByteArray image = ModbusFrame::readReplyImage(request, frame);
        // A reply that is taken carries exactly the registers asked for, each swapped.
        if (!image.isEmpty() && (image.size() != registers * 2 || ModbusFrame::swapPairs(image) != frame.mid(9)))
            std::abort();
    }

    ReservVariables variables;
    for (int id : {0, 1, 5, 5, 16, 17, 255}) {
        AlertStruct message;
        message.id = quint8(id);
        message.maximum = 100;
        variables.messages.append(message);
        variables.parameters.append(message);
    }
    ControlerData::decodeHeader(padded(stream, ControlerData::HeaderBytes), variables, 6407);
    if (variables.messages.size() != 7 || variables.parameters.size() != 7)
        std::abort();

    QList<SceneName> names;
    QList<GActivators> activators;
    ControlerData::decodeScenesArea(padded(stream, ControlerData::ScenesBytes), names, activators);

    // The room's blocks as the tick reads them, each filled from the stream; a block may come
    // back short, as after a failed read.
    QList<SubsUpdate> blocks = ControlerData::buildRequestList(room, kOffset);
    int from = 0;
    for (SubsUpdate &block : blocks) {
        const int take = stream.isEmpty() ? 0 : quint8(stream.at(from % stream.size())) % (block.count + 1);
        block.data = stream.mid(from, take);
        from += take;
    }
    room->applyBlocks(SubsUpdate::toRegisterBlocks(blocks), kOffset);
    return 0;
}
