/*
 * Drives one controller through the Modbus link. Each poll tick reads a fixed header at the
 * controller's base register and decodes alarm, message, archive, clock and access-key values from
 * it. It then reads the open page's control blocks and, when asked, the scenes area, and hands
 * each result to the GUI through signals. Pages arrive from the GUI thread as RoomView copies
 * queued in m_handOvers and are taken in call order in the link thread. buildRequestList packs a
 * page's polled controls into blocks of at most 248 bytes. Commands read a record, change some
 * bits and write it back, but only while the last header carried the expected key; m_dataMutex
 * guards the page, block list, offset and keys shared with GUI-thread setters.
 */
#include "controlerdata.h"

#include "baseroomv1.h"
#include "controltypes.h"
#include "linklogging.h"

#include <QMutexLocker>
#include <QTextCodec>
#include <algorithm>

namespace {

// Header positions (image bytes from the base register).
constexpr int AlarmStateByte = 0;
constexpr int MessageIdByte = 5;
constexpr int MessageFlagsByte = 6;
constexpr int MessageValueByte = 7;
constexpr int MessageTimeByte = 8;
constexpr int SoundByte = 14;
constexpr int SecureByte = 30;
constexpr int PageByte = 32;
constexpr int RequestByte = 36;
constexpr int KeyByte = 38;
constexpr int ClockByte = 40;
constexpr int ArchiveByte = 44;
// Sixteen archive bytes at 44..59; parameter ids 1..16 index into them.
constexpr int ArchiveCount = 16;

// Command areas, as registers from the base register.
constexpr int AlarmCommandRegister = 6; // bytes 12..13
constexpr int PasswordRegister = 13;    // bytes 26..29
constexpr int GlobalAreaRegister = 8;   // bytes 16..19
constexpr int HeatAreaRegister = 10;    // bytes 20..21
constexpr int SoundStateRegister = 17;  // bytes 34..35
constexpr int AccessRegister = 18;      // bytes 36..37
constexpr int ClockRegister = 20;       // bytes 40..43
constexpr int ActivatorsRegister = 110; // scenes area byte 160
constexpr int ActivatorRegisters = 5;

// 100 and 101 are the on and off command bytes; SaveBase plus a scene number is what the save
// commands write.
constexpr quint8 CommandOn = 100;
constexpr quint8 CommandOff = 101;
constexpr quint8 SaveBase = 20;

// A block never exceeds one transfer of the link.
constexpr int MaxBlockBytes = BaseTCPModbus::MaxTransferBytes;
// Lamp record layout, as the commands below use it: byte 0 holds bit 0 (on), bit 1 (toggled by
// SensorClick) and brightness in the high four bits. Bytes 1..3 hold switch numbers, byte 4 a
// sensor number, and bytes 6..7 a scene switch with its scene.
constexpr int LampRecordBytes = 8;

// Registers sit low byte first in the image: bytes 34 12 read as 0x1234.
quint16 wordAt(const QByteArray &image, int at)
{
    return quint16(quint8(image.at(at)) | (quint8(image.at(at + 1)) << 8));
}

quint32 dwordAt(const QByteArray &image, int at)
{
    // Two words, low word first: bytes 01 00 02 00 give 0x00020001.
    return quint32(wordAt(image, at)) | (quint32(wordAt(image, at + 2)) << 16);
}

// Low byte first, the inverse of wordAt and dwordAt; bits above 8*bytes are dropped. Example:
// 0x1234 with 2 bytes gives 34 12.
QByteArray wordBytes(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// Text for a field of exactly size bytes in the controller's 8-bit code page, zero padded.
QByteArray fixedText(const QString &text, int chars, int size)
{
    QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(text.left(chars));
    // A character that needs several bytes must not push the field past its size.
    bytes.truncate(qMin(chars, size));
    // Padding brings the field to exactly size bytes. Example: "Hall" with chars 7 and size 8
    // gives four bytes plus four zeros.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

QString decodeName(const QByteArray &bytes)
{
    // A name ends at the first zero byte; a field with none is taken whole.
    const int zero = bytes.indexOf('\0');
    return QTextCodec::codecForLocale()->toUnicode(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

ControlerData::ControlerData(QObject *parent) : BaseTCPModbus(parent)
{
    // The scene lists start with SceneSlots and ActivatorRecords empty entries, so their indexes
    // are valid before the first scenes read.
    registerControlerDataTypes();
    for (int i = 0; i < SceneSlots; ++i)
        m_sceneNames.append(SceneName());
    for (int i = 0; i < ActivatorRecords; ++i)
        m_sceneActivators.append(GActivators());
}

ControlerData::~ControlerData()
{
    // The thread must be gone before the members it uses.
    stopThread();
}

QList<SubsUpdate> ControlerData::buildRequestList(const BaseRoomV1 *room, int offset)
{
    return buildRequestList(RoomView::of(room), offset);
}

QList<SubsUpdate> ControlerData::buildRequestList(const RoomView &room, int offset)
{
    QList<SubsUpdate> blocks;
    // A closed page or a negative base register yields no blocks.
    if (!room.open || offset < 0)
        return blocks;
    QList<ControlRequest> requests;
    for (const ControlView &control : room.controls) {
        if (!control.polled || control.byteAddress < 0)
            continue;
        // The register is a 64-bit value, so a large byte address plus offset is compared with
        // LastRegister without overflow.
        const qint64 address = ControlAddressing::recordRegister(control.byteAddress, offset);
        if (address > ControlAddressing::LastRegister)
            continue; // beyond what a Modbus address can reach
        ControlRequest request;
        request.index = control.index;
        request.uid = control.uid;
        request.address = int(address);
        request.readLength = control.readLength;
        request.dataOffset = control.dataOffset;
        request.type = control.type;
        requests.append(request);
    }
    // Sorting by address lets one forward pass pack neighbours into blocks. The stable sort keeps
    // controls at the same register in page order.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const ControlRequest &a, const ControlRequest &b) { return a.address < b.address; });
    for (const ControlRequest &request : qAsConst(requests)) {
        if (request.readLength > MaxBlockBytes || request.readLength <= 0)
            continue;
        // A new block starts when this control's bytes would end past 248 bytes from the block's
        // start. Example: a block at register 100 and a control at 190 reading 70 bytes gives
        // 90*2+70 = 250 > 248, so a new block starts at 190.
        if (blocks.isEmpty() || (request.address - blocks.last().start) * 2 + request.readLength > MaxBlockBytes) {
            SubsUpdate block;
            block.start = block.end = request.address;
            blocks.append(block);
        }
        SubsUpdate &block = blocks.last();
        // end is exclusive and rounds the read up to whole registers; qMax keeps a shorter control
        // from shrinking the block. Example: start 100 and a control at 104 reading 5 bytes give
        // end 107 and count 14.
        block.end = qMax(block.end, request.address + (request.readLength + 1) / 2);
        block.count = (block.end - block.start) * 2;
        block.controls.append(request);
    }
    return blocks;
}

void ControlerData::TimerCNT()
{
    // Set by terminateMainThread from any thread; the poll stops itself here, in the link thread.
    if (m_terminateRequested) {
        stopMainTimer();
        return;
    }
    int offset;
    {
        QMutexLocker lock(&m_dataMutex);
        // The offset is read under the lock because GUI setters change it. A negative offset
        // leaves the tick idle.
        offset = m_controlerOffset;
    }
    if (offset < 0)
        return;
    // Without a connection every command is refused until a header with the right key arrives
    // again.
    if (!isSocketConnected()) {
        m_authorized = false;
        reconnectToControler();
        return;
    }

    // The lock is held across the blocking reads and writes, so setters and page hand-overs wait
    // until this tick is done.
    QMutexLocker lock(&m_dataMutex);
    const QByteArray header = GetDataInv(m_controlerOffset, HeaderBytes);
    if (header.size() < HeaderBytes) {
        // No command goes out on the strength of an answer that no longer comes.
        m_authorized = false;
        // Only silence counts towards a fresh connection; a short or refused reply resets the
        // count. Example: SilentExchangesBeforeReconnect silent ticks in a row call
        // connectToControler.
        const bool silent = !m_lastExchangeAnswered;
        noteAnswer(false);
        if (silent && ++m_silentExchanges >= SilentExchangesBeforeReconnect) {
            m_silentExchanges = 0;
            qCInfo(lcLink) << "controller silent for" << SilentExchangesBeforeReconnect
                           << "exchanges; connecting again";
            // The lock is released first. Connecting blocks for the wait limits, and the state
            // changes it emits reach socketStateHook, which takes this same mutex.
            lock.unlock();
            connectToControler();
        } else if (!silent) {
            m_silentExchanges = 0;
        }
        return;
    }
    m_silentExchanges = 0;
    noteAnswer(true);
    // m_authorized follows the key word of every header, so a changed key stops commands within
    // one tick.
    m_authorized = decodeHeader(header, m_reservVariables, m_keyX);
    emit ReadyUpdateAlerts(m_reservVariables);
    if (!m_requestList.isEmpty())
        readRoomBlocks();
    if (m_scenesRequested)
        readScenesArea();
    // The controller asks for the panel's pass word by showing its request word; the answer goes
    // into the same register.
    if (wordAt(header, RequestByte) == m_requestCode)
        SetDataInv(m_controlerOffset + AccessRegister, wordBytes(m_passKey, 2));
}

bool ControlerData::decodeHeader(const QByteArray &header, ReservVariables &v, quint16 accessKey)
{
    if (header.size() < HeaderBytes)
        return false;
    // Lists that went out in earlier signals are never changed in place: copies of them may be
    // read in the GUI thread right now. Each tick builds new ones.
    const quint16 sound = wordAt(header, SoundByte);
    // soundUnchanged lets listeners tell a repeated sound number from a new one.
    v.soundUnchanged = sound == v.soundNumber;
    v.soundNumber = sound;

    v.archiveValues = header.mid(ArchiveByte, ArchiveCount);
    QList<ArchiveStruct> parameters;
    parameters.reserve(v.parameters.size());
    // Parameters with ids 1..16 take archive byte id-1; other ids keep their old value.
    for (ArchiveStruct parameter : qAsConst(v.parameters)) {
        if (parameter.id >= 1 && parameter.id <= ArchiveCount)
            parameter.value = quint8(v.archiveValues.at(parameter.id - 1));
        parameters.append(parameter);
    }
    v.parameters = parameters;

    v.alarmState = quint8(header.at(AlarmStateByte));
    // The controller clock is seconds since the epoch in bytes 40..43, low word first.
    v.controlerTime = QDateTime::fromSecsSinceEpoch(dwordAt(header, ClockByte));
    v.messageId = quint8(header.at(MessageIdByte));
    QList<AlertStruct> messages;
    messages.reserve(v.messages.size());
    bool matched = false;
    for (AlertStruct message : qAsConst(v.messages)) {
        // Only the first message with the reported id is updated; the others keep the flags, value
        // and time of their last report.
        if (!matched && message.id == v.messageId) {
            matched = true;
            message.active = true;
            message.flags = quint8(header.at(MessageFlagsByte));
            message.value = quint8(header.at(MessageValueByte));
            message.time = dwordAt(header, MessageTimeByte);
        }
        messages.append(message);
    }
    v.messages = messages;
    v.secureState = quint8(header.at(SecureByte));
    v.pageRequest = quint8(header.at(PageByte));
    // This key match is the result that authorizes commands.
    return wordAt(header, KeyByte) == accessKey;
}

void ControlerData::readRoomBlocks()
{
    if (!m_currentRoom.open)
        return;
    // A new list every tick: the previous one may still be read in the GUI thread.
    QList<SubsUpdate> fresh;
    fresh.reserve(m_requestList.size());
    for (const SubsUpdate &block : qAsConst(m_requestList)) {
        SubsUpdate read;
        read.start = block.start;
        read.end = block.end;
        read.count = block.count;
        read.controls = block.controls;
        // A failed read leaves that block's data empty, and the block is still sent.
        read.data = GetDataInv(block.start, block.count);
        fresh.append(read);
    }
    m_requestList = fresh;
    emit ReadyUpdateControls(m_requestList, m_controlerOffset);

    // Light pages mark their lamps with the page number, so the controller knows which lamps a
    // room command addresses.
    if (m_currentRoom.kind != BaseRoomV1::LIGHT)
        return;
    // Only the low byte of the page number fits the mark.
    const char mark = char(m_currentRoom.number & 0xFF);
    QList<SubsUpdate> marked = ownedCopy(m_requestList);
    bool changed = false;
    for (SubsUpdate &block : marked) {
        if (block.data.isEmpty())
            continue;
        for (const ControlView &lamp : qAsConst(m_currentRoom.controls)) {
            if (lamp.type != ControlTypes::Light)
                continue;
            const qint64 reg = ControlAddressing::recordRegister(lamp.byteAddress, m_controlerOffset);
            if (lamp.byteAddress < 0 || reg < block.start || reg >= block.end)
                continue;
            // The mark sits five bytes past the register start plus the lamp's data offset.
            // Example: a lamp at register start+3 with offset 0 lands at byte 11.
            const qint64 position = (reg - block.start) * 2 + 5 + lamp.dataOffset;
            if (position >= block.data.size() || block.data.at(int(position)) == mark)
                continue;
            block.data[int(position)] = mark;
            changed = true;
        }
    }
    if (!changed)
        return;
    // Only a changed copy replaces the list, and then every non-empty block is written back whole.
    m_requestList = marked;
    for (const SubsUpdate &block : qAsConst(m_requestList))
        if (!block.data.isEmpty())
            SetDataInv(block.start, block.data);
}

QList<SubsUpdate> ControlerData::ownedCopy(const QList<SubsUpdate> &blocks)
{
    // Deep copies of the byte arrays, so that editing them never touches data a signal carried.
    QList<SubsUpdate> copy;
    copy.reserve(blocks.size());
    for (const SubsUpdate &block : blocks) {
        SubsUpdate own = block;
        // Building from constData with a size gives a new buffer, where plain assignment would
        // share the signal's buffer.
        own.data = QByteArray(block.data.constData(), block.data.size());
        copy.append(own);
    }
    return copy;
}

bool ControlerData::decodeScenesArea(const QByteArray &area, QList<SceneName> &names, QList<GActivators> &activators)
{
    // A short read returns before the lists are cleared, leaving them as they were.
    if (area.size() < ScenesBytes)
        return false;
    names.clear();
    // Scene k's name is the first 7 bytes of a 16-byte slot. Example: slot 2 starts at byte 32.
    for (int k = 0; k < SceneSlots; ++k) {
        SceneName name;
        name.name = decodeName(area.mid(16 * k, 7));
        names.append(name);
    }
    activators.clear();
    // Activator k's record starts at byte 160 + 10*k. Example: record 3 starts at byte 190.
    for (int k = 0; k < ActivatorRecords; ++k)
        activators.append(GActivators::fromRecord(area.mid(160 + 10 * k, GActivators::RecordSize)));
    return true;
}

void ControlerData::readScenesArea()
{
    // Read every tick while the scenes page is requested.
    const QByteArray area = GetDataInv(m_controlerOffset + ScenesRegister, ScenesBytes);
    QList<SceneName> names;
    QList<GActivators> activators;
    if (!decodeScenesArea(area, names, activators))
        return;
    m_sceneNames = names;
    m_sceneActivators = activators;
    ScenesStruct scenes;
    scenes.names = m_sceneNames;
    scenes.activators = m_sceneActivators;
    scenes.current = m_currentActivators;
    emit ReadyUpdateScenes(scenes);
}

void ControlerData::run()
{
    // A link stopped for one project may be started again for the next.
    m_terminateRequested = false;
    BaseTCPModbus::run();
}

void ControlerData::socketStateHook(QAbstractSocket::SocketState state)
{
    BaseTCPModbus::socketStateHook(state);
    // Any state other than connected clears the silence count and reports the controller as not
    // answering.
    if (state != QAbstractSocket::ConnectedState) {
        m_silentExchanges = 0;
        noteAnswer(false);
        return;
    }
    // On a fresh connection the block list is built, since setRoomView builds none while the
    // socket is down.
    QMutexLocker lock(&m_dataMutex);
    if (m_currentRoom.open)
        m_requestList = buildRequestList(m_currentRoom, m_controlerOffset);
}

void ControlerData::noteAnswer(bool answered)
{
    // The signal fires only when the answer state changes, not on every tick.
    if (answered == m_answering)
        return;
    m_answering = answered;
    if (!answered)
        qCInfo(lcLink) << "controller does not answer";
    emit controlerAnswering(answered);
}

void ControlerData::setRoom(const BaseRoomV1 *room)
{
    if (!room)
        return;
    // The copy is taken here, in the thread that owns the model; the link only ever sees copies.
    handOver(RoomView::of(room));
}

void ControlerData::handOver(std::optional<RoomView> view)
{
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        // Serials number hand-overs in call order. The queued call carries only its serial, and
        // the view waits in m_handOvers.
        serial = ++m_handOverSerial;
        m_handOvers.emplace_back(serial, std::move(view));
    }
    // Queued to the thread this object lives in, so the page changes between ticks and never
    // during one.
    QMetaObject::invokeMethod(this, [this, serial] { takeHandOver(serial); }, Qt::QueuedConnection);
}

void ControlerData::takeHandOver(quint64 serial)
{
    std::optional<RoomView> view;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        // Entries before this serial are dropped without use, and entries after it stay for their
        // own queued calls.
        while (!m_handOvers.empty() && m_handOvers.front().first <= serial) {
            if (m_handOvers.front().first == serial) {
                view = std::move(m_handOvers.front().second);
                found = true;
            }
            m_handOvers.pop_front();
        }
    }
    if (!found)
        return;
    // An empty optional is how closeRoom is queued: it drops the page.
    if (view)
        setRoomView(*view);
    else
        dropRoom();
}

void ControlerData::setRoomView(const RoomView &view)
{
    // dropRoom takes and releases the mutex itself, so it runs before this lock is taken.
    dropRoom();
    QMutexLocker lock(&m_dataMutex);
    m_currentRoom = view;
    // While disconnected, the list stays empty until socketStateHook builds it on connect.
    if (isSocketConnected())
        m_requestList = buildRequestList(m_currentRoom, m_controlerOffset);
}

void ControlerData::closeRoom()
{
    // In line behind the pages handed over before it.
    handOver(std::nullopt);
}

void ControlerData::dropRoom()
{
    QMutexLocker lock(&m_dataMutex);
    m_scenesRequested = false;
    m_currentRoom = RoomView();
    m_requestList.clear();
}

void ControlerData::SetCurrentScenesRoom()
{
    // The scenes page replaces any room page; the next ticks read the scenes area.
    dropRoom();
    QMutexLocker lock(&m_dataMutex);
    m_scenesRequested = true;
}

QList<SubsUpdate> ControlerData::getRequest()
{
    QMutexLocker lock(&m_dataMutex);
    return m_requestList;
}

void ControlerData::terminateMainThread()
{
    // Any thread, the owner's too at shutdown: the flag stops the next tick, and the page goes in the link's own
    // thread, so the caller never waits behind an exchange.
    m_terminateRequested = true;
    closeRoom();
}

void ControlerData::setMessParameters(QList<AlertStruct> messages, QList<ArchiveStruct> parameters)
{
    QMutexLocker lock(&m_dataMutex);
    m_reservVariables.messages = messages;
    m_reservVariables.parameters = parameters;
}

void ControlerData::SetControlerKeyX(short val)
{
    QMutexLocker lock(&m_dataMutex);
    // The short keeps its 16-bit pattern: -1 becomes 0xFFFF, compared with the header's key word.
    m_keyX = quint16(val);
}

void ControlerData::SetControlerPassword(short val)
{
    QMutexLocker lock(&m_dataMutex);
    m_passKey = quint16(val);
}

void ControlerData::SetControlerRequest(short val)
{
    QMutexLocker lock(&m_dataMutex);
    m_requestCode = quint16(val);
}

void ControlerData::SetControlerOffset(int val)
{
    QMutexLocker lock(&m_dataMutex);
    m_controlerOffset = val;
}

void ControlerData::SetActivators(GActivators activat)
{
    QMutexLocker lock(&m_dataMutex);
    m_currentActivators = activat;
}

int ControlerData::baseRegister()
{
    QMutexLocker lock(&m_dataMutex);
    return m_controlerOffset;
}

// ---- Commands ---------------------------------------------------------------------------------

bool ControlerData::mayCommand(int index, Refusal refusal)
{
    bool roomOpen;
    {
        QMutexLocker lock(&m_dataMutex);
        roomOpen = m_currentRoom.open && m_controlerOffset >= 0;
    }
    // A command needs both the key from the last header and an open page with a base register.
    // With Refusal::Signal, a refused command still sends ControlDataWriten, releasing a screen
    // that waits for it.
    if (m_authorized && roomOpen)
        return true;
    if (refusal == Refusal::Signal)
        acknowledge(index);
    return false;
}

void ControlerData::acknowledge(int index)
{
    // By uid: the page may have added or removed controls since it sent the command, so an index could name another.
    QString uid;
    {
        QMutexLocker lock(&m_dataMutex);
        // An index outside the page sends an empty uid.
        if (index >= 0 && index < m_currentRoom.controls.size())
            uid = m_currentRoom.controls.at(index).uid;
    }
    emit ControlDataWriten(uid);
}

bool ControlerData::lookupControl(int index, std::initializer_list<int> types, ControlInfo *info)
{
    QMutexLocker lock(&m_dataMutex);
    if (!m_currentRoom.open || index < 0 || index >= m_currentRoom.controls.size())
        return false;
    const ControlView &control = m_currentRoom.controls.at(index);
    // The control must be one of the accepted types, so a lamp command never rewrites another kind
    // of record.
    if (std::find(types.begin(), types.end(), control.type) == types.end())
        return false;
    if (control.byteAddress < 0)
        return false;
    const qint64 address = ControlAddressing::recordRegister(control.byteAddress, m_controlerOffset);
    if (m_controlerOffset < 0 || address > ControlAddressing::LastRegister)
        return false;
    // The fields are copied out under the lock, so the command can run its transfers after the
    // lock is released.
    info->type = control.type;
    info->address = int(address);
    info->d = control.dataOffset;
    info->size = control.readLength;
    info->typeD = control.typeD;
    info->dataLength = control.dataLength;
    info->readOnly = control.readOnly;
    info->bitNumber = control.bitNumber;
    return true;
}

template <class Change>
bool ControlerData::rewriteRecord(int index, std::initializer_list<int> types, int minimumFromD, Refusal refusal,
                                  Change change, bool signalAfterWrite)
{
    if (!mayCommand(index, refusal))
        return false;
    // Whatever stops the command from here on (no such record, a read that failed, nothing to
    // write), a screen that marked the control busy must be released: its next poll shows the
    // controller's state.
    const auto release = [&] {
        if (signalAfterWrite)
            acknowledge(index);
        return false;
    };
    ControlInfo info;
    if (!lookupControl(index, types, &info))
        return release();
    // The record must reach minimumFromD bytes past the data offset and fit one transfer. Example:
    // a lamp with d 0 needs 8 bytes, so a size of 6 releases the command without a write.
    if (info.size < info.d + minimumFromD || info.size > MaxBlockBytes)
        return release();
    // The record is read fresh from the controller, not taken from the polled block, so the change
    // starts from its current state.
    QByteArray record = GetDataInv(info.address, info.size);
    if (record.size() < info.size)
        return release();
    if (!change(record, info))
        return release();
    // The acknowledgement follows whatever the controller answered; the next poll shows its actual
    // state.
    SetDataInv(info.address, record);
    if (signalAfterWrite)
        acknowledge(index);
    return true;
}

void ControlerData::EnableLight(int index)
{
    rewriteRecord(
        index, {ControlTypes::Light}, LampRecordBytes, Refusal::Signal,
        [](QByteArray &r, const ControlInfo &c) {
            r[c.d] = char(r.at(c.d) | 0x01);
            return true;
        },
        true);
}

void ControlerData::DisableLight(int index)
{
    rewriteRecord(
        index, {ControlTypes::Light}, LampRecordBytes, Refusal::Signal,
        [](QByteArray &r, const ControlInfo &c) {
            r[c.d] = char(r.at(c.d) & ~0x01);
            return true;
        },
        true);
}

void ControlerData::ChangeLightBright(int index, int bright)
{
    rewriteRecord(
        index, {ControlTypes::Light}, LampRecordBytes, Refusal::Signal,
        [bright](QByteArray &r, const ControlInfo &c) {
            // Brightness goes in the high four bits, and the low four are kept. Example: byte 0x05
            // with bright 9 becomes 0x95.
            r[c.d] = char((quint8(r.at(c.d)) & 0x0F) | ((bright & 0x0F) << 4));
            return true;
        },
        true);
}

void ControlerData::AddSwitchToLamp(int lmpIndex, int switchNum)
{
    rewriteRecord(
        lmpIndex, {ControlTypes::Light}, LampRecordBytes, Refusal::Silent,
        [switchNum](QByteArray &r, const ControlInfo &c) {
            const char number = char(switchNum & 0xFF);
            // A switch already linked is removed first, so it takes the first free slot instead of
            // appearing twice. Example: slots 4,0,7 with switch 7 become 4,7,0.
            QByteArray links = r.mid(c.d + 1, 3);
            for (int i = 0; i < 3; ++i)
                if (links.at(i) == number)
                    links[i] = 0;
            const int free = links.indexOf('\0');
            if (free < 0)
                return false; // three other switches already: nothing is written
            links[free] = number;
            r.replace(c.d + 1, 3, links);
            return true;
        },
        false);
}

void ControlerData::DelSwitchFromLamp(int lmpIndex, int switchNum)
{
    rewriteRecord(
        lmpIndex, {ControlTypes::Light}, LampRecordBytes, Refusal::Silent,
        [switchNum](QByteArray &r, const ControlInfo &c) {
            bool changed = false;
            // Every slot holding the number is cleared; when none holds it, nothing is written.
            for (int i = 1; i <= 3; ++i)
                if (r.at(c.d + i) == char(switchNum & 0xFF)) {
                    r[c.d + i] = 0;
                    changed = true;
                }
            return changed;
        },
        false);
}

void ControlerData::BoolClick(int bolIndex)
{
    if (!mayCommand(bolIndex, Refusal::Signal))
        return;
    ControlInfo info;
    // A read-only bool is refused here with an acknowledgement, before any read.
    if (!lookupControl(bolIndex, {ControlTypes::Bool}, &info) || info.readOnly) {
        acknowledge(bolIndex);
        return;
    }
    rewriteRecord(
        bolIndex, {ControlTypes::Bool}, 1, Refusal::Signal,
        [](QByteArray &r, const ControlInfo &c) {
            if (c.bitNumber < 0 || c.bitNumber > 7)
                return false;
            // Flips the control's bit. Example: bitNumber 3 flips 0x08.
            r[c.d] = char(r.at(c.d) ^ (1 << c.bitNumber));
            return true;
        },
        true);
}

void ControlerData::BoolButton1Click(int bolIndex)
{
    rewriteRecord(
        bolIndex, {ControlTypes::Btn}, 1, Refusal::Silent,
        [](QByteArray &r, const ControlInfo &c) {
            if (c.bitNumber < 0 || c.bitNumber > 7)
                return false;
            // Only sets the bit, never clears it, and sends no acknowledgement.
            r[c.d] = char(r.at(c.d) | (1 << c.bitNumber));
            return true;
        },
        false);
}

void ControlerData::ByteControlChange(int bolIndex, int value)
{
    rewriteRecord(
        bolIndex,
        {ControlTypes::Byte, ControlTypes::HSlider, ControlTypes::VSlider, ControlTypes::Pincode, ControlTypes::Palette,
         ControlTypes::SceneCnt, ControlTypes::Resbt},
        4, Refusal::Signal,
        [value](QByteArray &r, const ControlInfo &c) {
            // typeD picks the width: 2 means four bytes, 1 means two, anything else means one, all
            // low byte first. Example: 300 with typeD 1 writes 2C 01.
            const int width = c.typeD == 2 ? 4 : c.typeD == 1 ? 2 : 1;
            r.replace(c.d, width, wordBytes(quint32(value), width));
            return true;
        },
        true);
}

void ControlerData::ChangeHeatTemp(int index, int bright)
{
    rewriteRecord(
        index, {ControlTypes::Heat}, 4, Refusal::Signal,
        [bright](QByteArray &r, const ControlInfo &c) {
            // Only the byte after the data offset is written, with the value taken mod 256.
            r[c.d + 1] = char(bright & 0xFF);
            return true;
        },
        true);
}

void ControlerData::ChangePaletteBright(int index, int r, int g, int b, int w)
{
    if (!mayCommand(index, Refusal::Signal))
        return;
    ControlInfo info;
    if (!lookupControl(index, {ControlTypes::Palette}, &info)) {
        acknowledge(index);
        return;
    }
    QByteArray record;
    if (info.size > 0 && info.size <= MaxBlockBytes)
        record = GetDataInv(info.address, info.size);
    // An empty or short read acknowledges without writing.
    if (record.size() < info.size || record.isEmpty()) {
        acknowledge(index);
        return;
    }
    const int values[4] = {r, g, b, w};
    for (int channel = 0; channel < 4; ++channel) {
        // Channels r, g, b and w sit 8 bytes apart from the data offset. Each byte keeps bits
        // 1..3, takes the level in its high four bits and sets bit 0 for any level of 1 or more.
        // Example: old byte 0x0E with level 5 gives 0x5F.
        const int at = info.d + 8 * channel;
        // A palette of its own (not bound to a lamp) has fewer bytes than four channels.
        if (at >= record.size())
            break;
        const int value = values[channel];
        record[at] = char((quint8(record.at(at)) & 0x0E) | ((value & 0x0F) << 4) | (value >= 1 ? 1 : 0));
    }
    SetDataInv(info.address, record);
    acknowledge(index);
}

void ControlerData::TextWriteControlChange(int bolIndex, QString text)
{
    if (!mayCommand(bolIndex, Refusal::Silent))
        return;
    ControlInfo info;
    if (!lookupControl(bolIndex, {ControlTypes::DynText}, &info))
        return;
    const int length = info.dataLength;
    // The field is written whole: the text cut to length and padded with zeros.
    if (length <= 0 || length >= MaxBlockBytes)
        return;
    SetDataInv(info.address, fixedText(text, length, length));
}

// ---- Room-wide lamp commands --------------------------------------------------------------------

template <class Change> void ControlerData::roomLampCommand(Change change)
{
    if (!m_authorized)
        return;
    // The lock is held for the whole command, writes included, so no tick interleaves with it.
    QMutexLocker lock(&m_dataMutex);
    if (!m_currentRoom.open)
        return;
    // Each visit gets the lamp's 8-byte record inside its block; a record that would run past the
    // block's data ends that block.
    QList<SubsUpdate> work = ownedCopy(m_requestList);
    bool changed = false;
    auto forEachLamp = [&work](auto visit) {
        for (SubsUpdate &block : work) {
            for (const ControlRequest &control : qAsConst(block.controls)) {
                if (control.type != ControlTypes::Light)
                    continue;
                // at is the record's byte position in its block. Example: a block at 100 and a
                // lamp at register 103 with data offset 2 give byte 8.
                const int at = (control.address - block.start) * 2 + control.dataOffset;
                if (at < 0 || at + LampRecordBytes > block.data.size())
                    break;
                // A visit that returns false ends the walk over all blocks, not just this one.
                if (!visit(block.data.data() + at, control))
                    return;
            }
        }
    };
    changed = change(forEachLamp);
    if (!changed)
        return;
    // Only a change puts the edited copy in place and writes every non-empty block back.
    m_requestList = work;
    for (const SubsUpdate &block : qAsConst(m_requestList))
        if (!block.data.isEmpty())
            SetDataInv(block.start, block.data);
}

void ControlerData::SwitchLightClick(int number)
{
    if (number <= 0 || number > 255)
        return;
    roomLampCommand([number](auto forEachLamp) {
        auto bound = [number](const char *r) {
            return quint8(r[1]) == number || quint8(r[2]) == number || quint8(r[3]) == number;
        };
        // Two passes: the first finds whether any bound lamp is on; the second switches every
        // bound lamp off if so, and on otherwise. Example: two lamps on switch 5, one on and one
        // off, both go off.
        bool anyOn = false;
        bool any = false;
        forEachLamp([&](char *r, const ControlRequest &) {
            if (bound(r)) {
                any = true;
                anyOn = anyOn || (r[0] & 0x01);
            }
            return true;
        });
        forEachLamp([&](char *r, const ControlRequest &) {
            if (bound(r))
                r[0] = char(anyOn ? (r[0] & ~0x01) : (r[0] | 0x01));
            return true;
        });
        // With no lamp bound to the switch, nothing is written.
        return any;
    });
}

void ControlerData::SensorClick(int snIndex)
{
    if (snIndex <= 0 || snIndex > 255)
        return;
    roomLampCommand([snIndex](auto forEachLamp) {
        bool anyOn = false;
        bool any = false;
        forEachLamp([&](char *r, const ControlRequest &) {
            // Same two-pass rule, keyed by the sensor number in byte 4 and applied to bit 1.
            if (quint8(r[4]) == snIndex) {
                any = true;
                anyOn = anyOn || (r[0] & 0x02);
            }
            return true;
        });
        forEachLamp([&](char *r, const ControlRequest &) {
            if (quint8(r[4]) == snIndex)
                r[0] = char(anyOn ? (r[0] & ~0x02) : (r[0] | 0x02));
            return true;
        });
        return any;
    });
}

void ControlerData::SetSensorToLight(int lmpIndex, int snNum)
{
    roomLampCommand([lmpIndex, snNum](auto forEachLamp) {
        bool changed = false;
        forEachLamp([&](char *r, const ControlRequest &control) {
            if (control.index != lmpIndex)
                return true;
            // The change is judged before the write, so setting the same sensor again writes
            // nothing.
            changed = r[4] != char(snNum & 0xFF);
            r[4] = char(snNum & 0xFF);
            return false;
        });
        return changed;
    });
}

void ControlerData::ChangeSwitchType(int swNumber, int iSwitchType, int iNumScene)
{
    if (swNumber <= 0 || swNumber > 255)
        return;
    roomLampCommand([swNumber, iSwitchType, iNumScene](auto forEachLamp) {
        // The switch is first removed from every lamp. A type 1 switch is then put on the first
        // lamp whose byte 6 is zero, with its scene in byte 7.
        const char number = char(swNumber);
        bool changed = false;
        forEachLamp([&](char *r, const ControlRequest &) {
            for (int i = 1; i <= 3; ++i)
                if (r[i] == number) {
                    r[i] = 0;
                    changed = true;
                }
            if (r[6] == number) {
                r[6] = r[7] = 0;
                changed = true;
            }
            return true;
        });
        if (iSwitchType == 1) {
            forEachLamp([&](char *r, const ControlRequest &) {
                if (r[6] != 0)
                    return true;
                r[6] = number;
                r[7] = char(iNumScene & 0xFF);
                changed = true;
                return false; // one lamp carries the scene switch
            });
        }
        return changed;
    });
}

void ControlerData::DeleteSwitchInRoom(int swNumber)
{
    if (swNumber <= 0 || swNumber > 255)
        return;
    roomLampCommand([swNumber](auto forEachLamp) {
        const char number = char(swNumber);
        bool changed = false;
        // In each lamp only the first matching link slot is cleared, and that lamp moves on
        // without its scene bytes being checked. A lamp with no matching slot clears bytes 6 and 7
        // when byte 6 holds the number.
        forEachLamp([&](char *r, const ControlRequest &) {
            for (int i = 1; i <= 3; ++i)
                if (r[i] == number) {
                    r[i] = 0;
                    changed = true;
                    return true;
                }
            if (r[6] == number) {
                r[6] = r[7] = 0;
                changed = true;
            }
            return true;
        });
        return changed;
    });
}

// ---- House, room and header commands ------------------------------------------------------------

void ControlerData::globalArea(int byteInArea, int value, int extraByte, int extraValue)
{
    if (!m_authorized)
        return;
    // Reads bytes 16..19 and writes them back with one or two bytes changed. byteInArea and
    // extraByte are header byte numbers, so 16 maps to area[0]. Example: LightOnInRoom(3) sets
    // byte 18 to 100 and byte 19 to 3.
    const int base = baseRegister();
    if (base < 0)
        return;
    QByteArray area = GetDataInv(base + GlobalAreaRegister, 4);
    if (area.size() < 4)
        return;
    area[byteInArea - 16] = char(value & 0xFF);
    if (extraByte >= 16)
        area[extraByte - 16] = char(extraValue & 0xFF);
    SetDataInv(base + GlobalAreaRegister, area);
}

void ControlerData::heatArea(int value)
{
    if (!m_authorized)
        return;
    const int base = baseRegister();
    if (base < 0)
        return;
    // Only byte 20 is set; byte 21 is written back as read.
    QByteArray area = GetDataInv(base + HeatAreaRegister, 2);
    if (area.size() < 2)
        return;
    area[0] = char(value & 0xFF);
    SetDataInv(base + HeatAreaRegister, area);
}

void ControlerData::GlobalOnActivate()
{
    globalArea(16, CommandOn);
}
void ControlerData::GlobalOffActivate()
{
    globalArea(16, CommandOff);
}
void ControlerData::GlobalScene1Activate()
{
    globalArea(16, 1);
}
void ControlerData::GlobalScene2Activate()
{
    globalArea(16, 2);
}
void ControlerData::GlobalScene3Activate()
{
    globalArea(16, 3);
}
void ControlerData::GlobalScene4Activate()
{
    globalArea(16, 4);
}
void ControlerData::LightOnInRoom(int room)
{
    globalArea(18, CommandOn, 19, room);
}
void ControlerData::LightOffInRoom(int room)
{
    globalArea(18, CommandOff, 19, room);
}
void ControlerData::Miniscene1InRoom(int room)
{
    globalArea(18, 1, 19, room);
}
void ControlerData::Miniscene2InRoom(int room)
{
    globalArea(18, 2, 19, room);
}
void ControlerData::Miniscene3InRoom(int room)
{
    globalArea(18, 3, 19, room);
}
void ControlerData::Miniscene4InRoom(int room)
{
    globalArea(18, 4, 19, room);
}

void ControlerData::SaveGlobalMiniLight(int globalNumber, int miniNumber, int room)
{
    if (miniNumber <= 0 || !m_authorized)
        return;
    const int base = baseRegister();
    if (base < 0)
        return;
    QByteArray area = GetDataInv(base + GlobalAreaRegister, 4);
    if (area.size() < 4)
        return;
    if (globalNumber > 0)
        area[1] = char(globalNumber & 0xFF);
    // Byte 17 takes the global number when positive, byte 18 the mini number plus 20, and byte 19
    // the room. Example: mini 2 in room 5 writes 22 and 5.
    area[2] = char((miniNumber + SaveBase) & 0xFF);
    area[3] = char(room & 0xFF);
    SetDataInv(base + GlobalAreaRegister, area);
}

void ControlerData::GlobalHeatOnActivate()
{
    heatArea(CommandOn);
}
void ControlerData::GlobalHeatOffActivate()
{
    heatArea(CommandOff);
}
void ControlerData::GlobalHeatScene1Activate()
{
    heatArea(1);
}
void ControlerData::GlobalHeatScene2Activate()
{
    heatArea(2);
}
void ControlerData::GlobalHeatScene3Activate()
{
    heatArea(3);
}
void ControlerData::GlobalHeatScene4Activate()
{
    heatArea(4);
}
void ControlerData::FloorHeatSave(int scnNum)
{
    // Example: scene 3 writes 23.
    heatArea(scnNum + SaveBase);
}

void ControlerData::SinchronizeTime(uint time)
{
    const int base = baseRegister();
    // Four bytes at byte 40, low byte first: the same layout decodeHeader reads the controller
    // time from.
    if (m_authorized && base >= 0)
        SetDataInv(base + ClockRegister, wordBytes(time, 4));
}

void ControlerData::WriteAlarm(int alarmId, char data)
{
    const int base = baseRegister();
    if (!m_authorized || base < 0)
        return;
    QByteArray bytes;
    bytes.append(char(alarmId & 0xFF));
    bytes.append(data);
    // The local flags change only when the controller acknowledged the write.
    if (!SetDataInv(base + AlarmCommandRegister, bytes))
        return;
    // The header reports one message at a time, so the flags of the others are only as fresh as their last
    // report; the written flags become the message's state, so that a second change starts from the first.
    QMutexLocker lock(&m_dataMutex);
    // The list is replaced rather than edited in place, since earlier alert signals may share it.
    QList<AlertStruct> messages = m_reservVariables.messages;
    for (AlertStruct &message : messages) {
        if (message.id == quint8(alarmId)) {
            message.flags = quint8(data);
            break;
        }
    }
    m_reservVariables.messages = messages;
}

void ControlerData::WritePassword(int passw)
{
    const int base = baseRegister();
    // Four bytes at byte 26, low byte first.
    if (m_authorized && base >= 0)
        SetDataInv(base + PasswordRegister, wordBytes(quint32(passw), 4));
}

void ControlerData::SoundStateChanged(int number, int state)
{
    Q_UNUSED(number);
    const int base = baseRegister();
    if (!m_authorized || base < 0)
        return;
    // Only the state byte 35 is set. The number is not sent, and byte 34 is written back as read.
    QByteArray bytes = GetDataInv(base + SoundStateRegister, 2);
    if (bytes.size() < 2)
        return;
    bytes[1] = char(state & 0xFF);
    SetDataInv(base + SoundStateRegister, bytes);
}

void ControlerData::SoundStarted(int number)
{
    // States written: 1 started, 2 stopped, 3 not found, 4 error.
    SoundStateChanged(number, 1);
}
void ControlerData::SoundStoped(int number)
{
    SoundStateChanged(number, 2);
}
void ControlerData::SoundNotfound(int number)
{
    SoundStateChanged(number, 3);
}
void ControlerData::SoundError(int number)
{
    SoundStateChanged(number, 4);
}

void ControlerData::WriteSMS(QString text, int number)
{
    const int base = baseRegister();
    if (!m_authorized || base < 0 || number < 0 || number >= SceneSlots)
        return;
    // Slots lie 8 registers (16 bytes) apart, as decodeScenesArea reads them. The name takes 7
    // characters padded to 8 bytes.
    SetDataInv(base + ScenesRegister + 8 * number, fixedText(text, 7, 8));
    // The local list is rebuilt, not edited in place, since earlier scene signals may share it.
    QList<SceneName> names;
    for (const SceneName &name : qAsConst(m_sceneNames))
        names.append(name);
    if (number < names.size())
        names[number].name = text.left(7);
    m_sceneNames = names;
}

void ControlerData::WriteGlobalScene(int number)
{
    if (!m_authorized || number < 0 || number >= ActivatorRecords)
        return;
    GActivators activators;
    int base;
    {
        QMutexLocker lock(&m_dataMutex);
        activators = m_currentActivators;
        base = m_controlerOffset;
    }
    // Records lie 5 registers apart from register 110. Example: number 2 goes to base + 120.
    if (base >= 0)
        SetDataInv(base + ActivatorsRegister + ActivatorRegisters * number, activators.toRecord());
}
