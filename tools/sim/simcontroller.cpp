/*
 * Holds the simulated controller's memory image and the state behind it. The constructor seeds the
 * image from the project: status header, lamps, heating circuits, control records, scene names and
 * records, then any initial messages. tick() moves the clock, temperatures, archive bytes and the
 * message rotation from the time it is given. written() follows each write the panel makes, reads
 * the new values from the image, acts on the commands they hold and clears them, while command()
 * serves text commands. Message state is kept in m_messages by id, and every change is published
 * through the single message slot by reportMessage().
 */
#include "simcontroller.h"

#include "controltypes.h"

#include <QDateTime>
#include <QStringList>
#include <QTextCodec>
#include <algorithm>
#include <cmath>

namespace {

// Status header positions (image bytes from the base register).
constexpr int AlarmSummary = 0;
// The message slot: id, flags and raw value in bytes 5 to 7, and a four-byte time in 8 to 11. It
// holds only the last message reported.
constexpr int MessageId = 5;
constexpr int MessageFlags = 6;
constexpr int MessageValue = 7;
constexpr int MessageTime = 8;
// Two bytes: the message id, then the flag bits the panel chooses.
constexpr int AlarmCommand = 12;
constexpr int SoundNumber = 14;
// Bytes 16 to 19 (house command, global save, room command, room number) form one register pair,
// read and cleared together in written().
constexpr int LightCommand = 16;
constexpr int GlobalSave = 17;
constexpr int RoomCommand = 18;
constexpr int RoomNumber = 19;
constexpr int HeatCommand = 20;
// Four bytes, 26 to 29.
constexpr int Password = 26;
constexpr int SecureState = 30;
constexpr int PageRequest = 32;
constexpr int SoundState = 35;
constexpr int AccessRequest = 36;
constexpr int AccessKey = 38;
constexpr int Clock = 40;
constexpr int Archive = 44;
// Ten name slots of 16 bytes fill bytes 60 to 219, up to the scene records at 220, which are 10
// bytes each.
constexpr int SceneNames = 60;
constexpr int Activators = 220;

constexpr quint8 FlagActive = 0x04;
constexpr quint8 FlagAlarm = 0x08;
constexpr quint8 FlagSms = 0x10;
constexpr quint8 FlagSiren = 0x20;
constexpr quint8 FlagNotified = 0x80;
constexpr quint8 AmbientTemp = 75; // 15 °C in steps of 0.2 °C

// Heating record: byte 0 actual temperature, byte 1 set-point (both in steps of 0.2 °C), byte 3 the heating
// level in percent; byte 2 is not the panel's.
constexpr int HeatLevel = 3;

// Full power from 1 °C below the set-point, a little to hold it, nothing above it or with the heating off.
quint8 heatLevel(int temperature, int setpoint, bool on)
{
    // With set-point 105 (21 °C): a temperature of 100 gives 10 + 18 × 5 = 100, 104 gives 28, 105
    // gives 10 and 106 gives 0.
    if (!on || temperature > setpoint)
        return 0;
    return quint8(qMin(100, 10 + 18 * (setpoint - temperature)));
}

// True when the half-open register ranges [address, address + count) and [first, first + size)
// share a register. A write of 2 registers from 8 overlaps first 9, size 1.
bool overlaps(int address, int count, int first, int size)
{
    return address < first + size && first < address + count;
}

} // namespace

SimController::SimController(const SimProject &project) : m_project(project), m_memory(project.offset)
{
    // 0xFF is the no-alarm value; updateAlarmSummary() keeps real counts at 254 or below.
    m_memory.setByte(AlarmSummary, 0xFF);
    // The request word waits for the panel's pass key; see written().
    m_memory.setWord(AccessRequest, m_project.request);
    for (int lamp : qAsConst(m_project.lamps))
        m_memory.setByte(lampByte(lamp), quint8(8 << 4)); // off, half brightness
    for (int circuit : qAsConst(m_project.heatCircuits)) {
        m_memory.setByte(heatByte(circuit), 100); // 20 °C
        // Set-points cycle 105, 110, 115 (21, 22, 23 °C) by circuit number modulo 3. Starting at
        // 20 °C, each circuit's level comes out at 100.
        m_memory.setByte(heatByte(circuit) + 1, 105 + circuit % 3 * 5);
        m_memory.setByte(heatByte(circuit) + HeatLevel, heatLevel(100, 105 + circuit % 3 * 5, true));
    }
    for (const SimControl &control : qAsConst(m_project.others))
        seedControl(control);
    writeScenesArea();
    // Initial messages with ids the project does not list are skipped, and a zero time means now.
    // Each is reported in turn, so the slot ends showing the last one.
    for (const SimMessage &message : qAsConst(m_project.initialMessages)) {
        const bool known = std::any_of(m_project.messages.cbegin(), m_project.messages.cend(),
                                       [&message](const AlertStruct &m) { return m.id == message.id; });
        if (!known)
            continue;
        MessageState &state = m_messages[message.id];
        state.flags = message.flags;
        state.value = message.value;
        state.time = message.time ? message.time : quint32(QDateTime::currentSecsSinceEpoch());
        reportMessage(message.id);
    }
}

// Every record starts with a value the panel can tell from an empty one, in the layout it decodes.
void SimController::seedControl(const SimControl &control)
{
    const int at = control.byteAddress;
    // typeD 2 means four bytes, 1 two bytes, anything else one. Bytes are stored low first.
    const int width = control.typeD == 2 ? 4 : control.typeD == 1 ? 2 : 1;
    auto put = [&](quint32 value) {
        // A scale wider than the value's bytes (a byte control counting to 1000) saturates rather than wraps.
        if (width < 4)
            value = qMin(value, (quint32(1) << (8 * width)) - 1);
        // Example: a byte control with scale 1000 gets 666, saturated to 255.
        for (int i = 0; i < width; ++i)
            m_memory.setByte(at + i, quint8(value >> (8 * i)));
    };
    switch (control.type) {
    case ControlTypes::Bool:
        // The OR keeps bits already set by other controls sharing the byte. A bit number outside
        // 0..7 leaves the byte alone.
        if (control.bitNumber >= 0 && control.bitNumber <= 7)
            m_memory.setByte(at, quint8(m_memory.byte(at) | (1 << control.bitNumber)));
        break;
    case ControlTypes::Byte:
        // Byte values start at two thirds of the scale, sliders at half of it, and the two counter
        // kinds at their configured value.
        put(quint32(control.scale) * 2 / 3);
        break;
    case ControlTypes::HSlider:
    case ControlTypes::VSlider:
        put(quint32(control.scale) / 2);
        break;
    case ControlTypes::Resbt:
    case ControlTypes::SceneCnt:
        put(quint32(control.value));
        break;
    case ControlTypes::DynText: {
        QByteArray text = QTextCodec::codecForLocale()->fromUnicode(QStringLiteral("Controller online"));
        // The text is cut or zero-padded to exactly dataLength bytes, so it never spills into the
        // next record.
        text = text.left(control.dataLength);
        text.append(QByteArray(control.dataLength - text.size(), '\0'));
        m_memory.setBytes(at, text);
        break;
    }
    case ControlTypes::Palette: // red, green, blue; the fourth byte is not shown
        m_memory.setBytes(at, QByteArray::fromHex("f2b13400"));
        break;
    default: // push buttons start released, the PIN pad empty
        break;
    }
}

void SimController::writeScenesArea()
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    auto writeName = [&](int slot, const QString &text) {
        // A name keeps at most 7 encoded bytes and is padded with zeros to its 16-byte slot.
        QByteArray name = codec->fromUnicode(text).left(7);
        name.append(QByteArray(16 - name.size(), '\0'));
        m_memory.setBytes(SceneNames + 16 * slot, name);
    };
    // Global scene n (numbered from 1 in the project) is slot and record n - 1 of the controller.
    for (const auto &scene : qAsConst(m_project.sceneNames)) {
        const int slot = scene.first - 1;
        // Scene numbers outside 1..10 have no slot and are dropped.
        if (slot >= 0 && slot <= 9)
            writeName(slot, scene.second);
    }
    // Eight default records. For example, k = 1 gives bytes 2, 3, 0, 0, 0, 7, 30, 0, 0, 0.
    for (int k = 0; k < 8; ++k) {
        // A plain scene: lighting and heating scenes 1..4 in turn, a morning timer that does not repeat.
        QByteArray record(10, '\0');
        record[0] = char(k % 4 + 1);
        record[1] = char((k + 1) % 4 + 1);
        record[5] = char(6 + k);
        record[6] = char(k % 2 ? 30 : 0);
        m_memory.setBytes(Activators + 10 * k, record);
    }
    // Project scenes come after the defaults and names, so they replace them. The SMS text goes to
    // slot scene.number and the record to record scene.number, without the minus one used for
    // names. A record that is not exactly 10 bytes is ignored.
    for (const SimScene &scene : qAsConst(m_project.scenes)) {
        if (scene.hasSms)
            writeName(scene.number, scene.sms);
        if (scene.record.size() == 10)
            m_memory.setBytes(Activators + 10 * scene.number, scene.record);
    }
}

void SimController::tick(qint64 now)
{
    ++m_ticks;
    // m_clockShift carries the offset the panel set through the clock registers.
    m_memory.setDword(Clock, quint32(now + m_clockShift));

    for (int circuit : qAsConst(m_project.heatCircuits)) {
        const int at = heatByte(circuit);
        const quint8 temp = m_memory.byte(at);
        // Temperatures move one step (0.2 °C) per tick towards the set-point, or towards 15 °C
        // with the heating off. The level follows the new temperature.
        const quint8 target = m_heatingOn ? m_memory.byte(at + 1) : AmbientTemp;
        if (temp != target)
            m_memory.setByte(at, quint8(temp < target ? temp + 1 : temp - 1));
        m_memory.setByte(at + HeatLevel, heatLevel(m_memory.byte(at), m_memory.byte(at + 1), m_heatingOn));
    }

    // Sixteen archive bytes trace a sine wave between 28 and 228, each 7 ticks ahead of the one
    // before. A full period takes about 188 ticks.
    for (int i = 0; i < 16; ++i) {
        const double phase = (m_ticks + 7 * i) / 30.0;
        m_memory.setByte(Archive + i, quint8(128 + std::lround(100 * std::sin(phase))));
    }

    // Every ten seconds one configured message changes state, round the list.
    if (m_rotation && !m_project.messages.isEmpty() && m_ticks % 10 == 0) {
        const int index = m_nextMessage++ % m_project.messages.size();
        const quint8 id = m_project.messages.at(index).id;
        showMessage(index, !(m_messages.value(id).flags & FlagActive));
    }
}

void SimController::showMessage(int index, bool active)
{
    const AlertStruct &message = m_project.messages.at(index);
    MessageState &state = m_messages[message.id];
    // SMS, siren and notified are the user's and the controller's choices; they outlive activation.
    quint8 flags = quint8(state.flags & (FlagSms | FlagSiren | FlagNotified));
    if (active)
        flags |= FlagActive;
    // Messages at even positions in the project list are alarms; odd ones are plain messages.
    if (index % 2 == 0)
        flags |= FlagAlarm;
    // An event that raises an SMS or the siren counts as notified.
    if (active && (flags & (FlagSms | FlagSiren)))
        flags |= FlagNotified;
    state.flags = flags;
    // A changing raw value: index 1 at tick 20 gives (740 + 50) % 256 = 22.
    state.value = quint8((m_ticks * 37 + index * 50) % 256);
    state.time = m_memory.dword(Clock);
    reportMessage(message.id);
}

void SimController::reportMessage(int id)
{
    const MessageState state = m_messages.value(id);
    // The panel sees one message at a time: each report overwrites the slot, then the alarm count
    // is redone over all messages.
    m_memory.setByte(MessageId, quint8(id));
    m_memory.setByte(MessageFlags, state.flags);
    m_memory.setByte(MessageValue, state.value);
    m_memory.setDword(MessageTime, state.time);
    updateAlarmSummary();
}

void SimController::updateAlarmSummary()
{
    int alarms = 0;
    for (const AlertStruct &message : qAsConst(m_project.messages)) {
        const quint8 flags = m_messages.value(message.id).flags;
        alarms += (flags & FlagActive) && (flags & FlagAlarm) ? 1 : 0;
    }
    // Active alarms are capped at 254 so a count never reads as 0xFF, the no-alarm value. With
    // none active, the byte returns to 0xFF.
    m_memory.setByte(AlarmSummary, alarms ? quint8(qMin(alarms, 254)) : 0xFF);
}

void SimController::alarmCommand(quint8 id, quint8 data)
{
    bool known = false;
    for (const AlertStruct &message : qAsConst(m_project.messages))
        known = known || message.id == id;
    // Id 0 and ids the project does not configure change nothing.
    if (!id || !known)
        return;
    MessageState &state = m_messages[id];
    // The panel chooses SMS, siren and the notified mark, and may end a message but never raise one; the type
    // (alarm or message) is the controller's.
    quint8 flags = quint8(state.flags & ~(FlagSms | FlagSiren | FlagNotified | FlagActive));
    flags |= data & (FlagSms | FlagSiren | FlagNotified);
    // Active stays only if it was set and the panel kept it. Example: state 0x0C (an active alarm)
    // with data 0x10 gives 0x18, which is ended with SMS chosen.
    flags |= state.flags & data & FlagActive;
    state.flags = flags;
    reportMessage(id);
}

void SimController::passwordWritten()
{
    // The right code toggles the security function; any other code is reported as wrong and changes nothing.
    const qint64 code = qint32(m_memory.dword(Password));
    if (code == m_secureCode) {
        // Each correct write flips the state, so writing the same code twice returns it to where
        // it was.
        m_armed = !m_armed;
        m_memory.setByte(SecureState, m_armed ? Armed : Disarmed);
    } else {
        m_memory.setByte(SecureState, m_armed ? WrongCodeArmed : WrongCodeDisarmed);
    }
}

QList<int> SimController::lampsOfRoom(int room) const
{
    // A lamp belongs to the room the panel last marked in its record (byte 5).
    QList<int> out;
    for (int lamp : m_project.lamps)
        if (m_memory.byte(lampByte(lamp) + 5) == quint8(room))
            out.append(lamp);
    return out;
}

void SimController::lightCommand(quint8 code, int room, int globalSave)
{
    // A negative room means the whole house: every lamp, under scene key 0 + code. A room's scenes
    // use key room × 256 + code, so room 2 saving with 23 stores key 515.
    const QList<int> lamps = room < 0 ? m_project.lamps : lampsOfRoom(room);
    const int sceneBase = room < 0 ? 0 : (room << 8);
    // 100 sets bit 0 (on) and 101 clears it; the other bits of the lamp byte are kept.
    if (code == 100 || code == 101) {
        for (int lamp : lamps) {
            const quint8 b = m_memory.byte(lampByte(lamp));
            m_memory.setByte(lampByte(lamp), code == 100 ? quint8(b | 1) : quint8(b & ~1));
        }
    } else if (code >= 1 && code <= 4) {
        const QMap<int, quint8> saved = m_lightScenes.value(sceneBase + code);
        for (int lamp : lamps) {
            // A scene never saved switches its lamps off.
            m_memory.setByte(lampByte(lamp), saved.value(lamp, quint8(m_memory.byte(lampByte(lamp)) & ~1)));
        }
    } else if (code > 20 && code <= 30) {
        QMap<int, quint8> state;
        for (int lamp : lamps)
            state.insert(lamp, m_memory.byte(lampByte(lamp)));
        m_lightScenes.insert(sceneBase + code - 20, state);
        // A nonzero global-save byte also stores every lamp under that key, which shares the house
        // range: global save 2 is recalled by house code 2.
        if (globalSave > 0) {
            QMap<int, quint8> all;
            for (int lamp : qAsConst(m_project.lamps))
                all.insert(lamp, m_memory.byte(lampByte(lamp)));
            m_lightScenes.insert(globalSave, all);
        }
    }
}

void SimController::heatCommand(quint8 code)
{
    if (code == 100 || code == 101) {
        // 100 and 101 only switch the heating on and off; set-points stay as they are.
        m_heatingOn = code == 100;
    } else if (code >= 1 && code <= 4) {
        // Recalling restores the saved set-points and switches the heating on. A scene never saved
        // changes no set-point but still switches it on.
        const QMap<int, quint8> saved = m_heatScenes.value(code);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            m_memory.setByte(heatByte(it.key()) + 1, it.value());
        m_heatingOn = true;
    } else if (code > 20 && code <= 30) {
        // Heating scenes cover the whole house: every circuit's set-point is stored under code −
        // 20.
        QMap<int, quint8> state;
        for (int circuit : qAsConst(m_project.heatCircuits))
            state.insert(circuit, m_memory.byte(heatByte(circuit) + 1));
        m_heatScenes.insert(code - 20, state);
    }
}

// Must run after the write has reached the image, since every handler reads the new values from
// it. Byte positions become registers as base + byte / 2, e.g. LightCommand 16 is register base +
// 8.
void SimController::written(int address, int count, qint64 now)
{
    // Per-register write counts serve the writes command.
    for (int reg = address; reg < address + count; ++reg)
        ++m_writeCounts[reg];
    const int base = m_project.offset;
    // Access handshake: the panel answers the request word with its pass word in the same register.
    if (overlaps(address, count, base + AccessRequest / 2, 1) && m_memory.word(AccessRequest) == m_project.passKey) {
        m_authorized = true;
        m_memory.setWord(AccessKey, m_project.keyX);
        m_memory.setWord(AccessRequest, 0);
    }
    if (overlaps(address, count, base + LightCommand / 2, 2)) {
        const quint8 house = m_memory.byte(LightCommand);
        const quint8 room = m_memory.byte(RoomCommand);
        // When both are set, the house command runs before the room command.
        if (house)
            lightCommand(house, -1, 0);
        if (room)
            lightCommand(room, m_memory.byte(RoomNumber), m_memory.byte(GlobalSave));
        // Commands are taken once: the controller clears the area when it has acted.
        m_memory.setDword(LightCommand, 0);
    }
    if (overlaps(address, count, base + HeatCommand / 2, 1)) {
        if (const quint8 code = m_memory.byte(HeatCommand))
            heatCommand(code);
        // Only byte 20 is cleared; byte 21 of the same register is left as written.
        m_memory.setByte(HeatCommand, 0);
    }
    if (overlaps(address, count, base + AlarmCommand / 2, 1)) {
        alarmCommand(m_memory.byte(AlarmCommand), m_memory.byte(AlarmCommand + 1));
        // The id and flag bytes are cleared after every write to this register, even when the id
        // is ignored.
        m_memory.setWord(AlarmCommand, 0);
    }
    // Every write touching either password register runs the check.
    if (overlaps(address, count, base + Password / 2, 2))
        passwordWritten();
    // Example: the panel writes 1000 when now is 400, so the shift becomes 600 and the next tick
    // writes now + 600.
    if (overlaps(address, count, base + Clock / 2, 2)) {
        // The panel set the clock; it runs on from there.
        m_clockShift = qint64(m_memory.dword(Clock)) - now;
    }
}

QString SimController::command(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QString verb = words.first().toLower();
    QList<int> args;
    for (int i = 1; i < words.size(); ++i) {
        bool ok = false;
        // Arguments are parsed with base 0, so "0x10" is 16 and "010" is 8. An argument that is
        // not a number rejects the line before the verb is looked at.
        args.append(words.at(i).toInt(&ok, 0));
        if (!ok)
            return QStringLiteral("error: not a number: %1").arg(words.at(i));
    }
    // A known verb with the wrong number of arguments falls through to the unknown-command reply.
    auto want = [&](int n) { return args.size() == n; };
    if (verb == QLatin1String("sound") && want(1)) {
        m_memory.setWord(SoundNumber, quint16(args.at(0)));
    } else if (verb == QLatin1String("page") && want(1)) {
        m_memory.setByte(PageRequest, quint8(args.at(0)));
    } else if (verb == QLatin1String("secure") && want(1)) {
        // Writes the state byte directly. m_armed is not changed, so the next correct code still
        // toggles from the old state.
        m_memory.setByte(SecureState, quint8(args.at(0)));
    } else if (verb == QLatin1String("alarm") && want(1)) {
        // The first message with that id is shown active, whatever its state was.
        for (int i = 0; i < m_project.messages.size(); ++i)
            if (m_project.messages.at(i).id == args.at(0)) {
                showMessage(i, true);
                return QStringLiteral("ok");
            }
        return QStringLiteral("error: no message %1").arg(args.at(0));
    } else if (verb == QLatin1String("message") && (want(3) || want(4))) {
        bool known = false;
        for (const AlertStruct &message : qAsConst(m_project.messages))
            known = known || message.id == args.at(0);
        if (!known)
            return QStringLiteral("error: no message %1").arg(args.at(0));
        // Flags and value are taken as given, cut to a byte each. Without a time, the current
        // clock is used.
        MessageState &state = m_messages[args.at(0)];
        state.flags = quint8(args.at(1));
        state.value = quint8(args.at(2));
        state.time = args.size() > 3 ? quint32(args.at(3)) : m_memory.dword(Clock);
        reportMessage(args.at(0));
    } else if (verb == QLatin1String("flags") && want(1)) {
        return QStringLiteral("flags %1 = %2").arg(args.at(0)).arg(m_messages.value(args.at(0)).flags);
    } else if (verb == QLatin1String("rotate") && want(1)) {
        m_rotation = args.at(0) != 0;
    } else if (verb == QLatin1String("clear") && want(0)) {
        // Ends every active message and reports each one, so the slot ends showing the last one
        // ended.
        for (int i = 0; i < m_project.messages.size(); ++i)
            if (m_messages.value(m_project.messages.at(i).id).flags & FlagActive)
                showMessage(i, false);
    } else if (verb == QLatin1String("lock") && want(0)) {
        // Revokes authorization and puts the request word back, so the panel must answer it again.
        m_authorized = false;
        m_memory.setWord(AccessKey, 0);
        m_memory.setWord(AccessRequest, m_project.request);
    } else if (verb == QLatin1String("set") && want(2)) {
        // set and get address registers, not the byte positions used above.
        m_memory.setReg(args.at(0), quint16(args.at(1)));
    } else if (verb == QLatin1String("get") && want(1)) {
        return QStringLiteral("reg %1 = %2").arg(args.at(0)).arg(m_memory.reg(args.at(0)));
    } else if (verb == QLatin1String("writes") && want(1)) {
        return QStringLiteral("writes %1 = %2").arg(args.at(0)).arg(m_writeCounts.value(args.at(0)));
    } else if (verb == QLatin1String("status") && want(0)) {
        return QStringLiteral("authorized %1 sound-state %2 password %3 secure %4")
            .arg(m_authorized ? 1 : 0)
            .arg(m_memory.byte(SoundState))
            .arg(m_memory.dword(Password))
            .arg(m_memory.byte(SecureState));
    } else {
        return QStringLiteral("error: unknown command: %1 (sound N, page N, secure N, alarm ID, clear, lock, "
                              "set REG VALUE, get REG, writes REG, message ID FLAGS VALUE [TIME], flags ID, "
                              "rotate 0|1, status, quit)")
            .arg(line.simplified());
    }
    // Every command that has no reply of its own answers "ok".
    return QStringLiteral("ok");
}
