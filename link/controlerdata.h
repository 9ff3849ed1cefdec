#pragma once

// The controller's memory image as the panel sees it: polls the status header, the open room's
// control records and the scenes area on every tick, answers the access request, and carries the
// named write commands. Lives in the link thread (see BaseTCPModbus); data leaves it by queued signals.

#include "basetcpmodbus.h"
#include "controlerdatatypes.h"

#include <QList>
#include <QMutex>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

class BaseRoomV1;

class ControlerData : public BaseTCPModbus
{
    Q_OBJECT

public:
    // Status header and scenes area sizes in bytes; the scenes area follows the header.
    static constexpr int HeaderBytes = 60;
    static constexpr int ScenesRegister = 30;
    static constexpr int ScenesBytes = 240;
    static constexpr int SceneSlots = 10;
    static constexpr int ActivatorRecords = 8;

    explicit ControlerData(QObject *parent = nullptr);
    ~ControlerData() override;

    bool isAuthorized() const { return m_authorized; }
    // Any thread: whether the last status read on the current connection got its answer.
    bool isAnswering() const { return m_answering; }
    // After this many exchanges in a row that got no answer at all, the connection is dropped and made
    // again: a controller that rebooted behind a half-open connection is found again at once.
    static constexpr int SilentExchangesBeforeReconnect = 3;

    // Blocks for a room's controls, as the tick would read them (also used by the link itself).
    static QList<SubsUpdate> buildRequestList(const RoomView &room, int offset);
    static QList<SubsUpdate> buildRequestList(const BaseRoomV1 *room, int offset);
    // Decodes a status header image into variables (its message and parameter lists updated by
    // copy); returns whether the header shows the panel's access key. False, and nothing changed,
    // for a header shorter than HeaderBytes.
    static bool decodeHeader(const QByteArray &header, ReservVariables &variables, quint16 accessKey);
    // Scene names and activator records of a scenes area image; false for a short image.
    static bool decodeScenesArea(const QByteArray &area, QList<SceneName> &names, QList<GActivators> &activators);

signals:
    void ReadyUpdateControls(QList<SubsUpdate> answer, int contOffset);
    void ReadyUpdateAlerts(ReservVariables currentVariables);
    void ReadyUpdateScenes(ScenesStruct currentScenes);
    // A command for the control with this uid has finished (written, refused or failed); empty when the page
    // was closed meanwhile.
    void ControlDataWriten(QString uid);
    // False once a status read gets no usable answer on a connected socket (a hung or rebooting
    // controller keeps the connection open); true again with the first good read. Also false when
    // the connection is lost.
    void controlerAnswering(bool answering);

public slots:
    void TimerCNT() override;

public:
    // Any thread: hand the link a copy of the page to poll, or tell it to stop polling. They return at
    // once; the link takes them in its own thread before its next tick.
    void setRoom(const BaseRoomV1 *room);
    void closeRoom();
    // Link thread: polls view from the next tick on.
    void setRoomView(const RoomView &view);
    Q_INVOKABLE void SetCurrentScenesRoom();
    Q_INVOKABLE QList<SubsUpdate> getRequest();
    Q_INVOKABLE void terminateMainThread();
    Q_INVOKABLE void setMessParameters(QList<AlertStruct> messages, QList<ArchiveStruct> parameters);
    Q_INVOKABLE void SetControlerKeyX(short val);
    Q_INVOKABLE void SetControlerPassword(short val);
    Q_INVOKABLE void SetControlerRequest(short val);
    Q_INVOKABLE void SetControlerOffset(int val);
    Q_INVOKABLE void SetActivators(GActivators activat);

    // Per-control commands.
    Q_INVOKABLE void EnableLight(int index);
    Q_INVOKABLE void DisableLight(int index);
    Q_INVOKABLE void ChangeLightBright(int index, int bright);
    Q_INVOKABLE void AddSwitchToLamp(int lmpIndex, int switchNum);
    Q_INVOKABLE void DelSwitchFromLamp(int lmpIndex, int switchNum);
    Q_INVOKABLE void BoolClick(int bolIndex);
    Q_INVOKABLE void BoolButton1Click(int bolIndex);
    Q_INVOKABLE void ByteControlChange(int bolIndex, int value);
    Q_INVOKABLE void ChangeHeatTemp(int index, int bright);
    Q_INVOKABLE void ChangePaletteBright(int index, int r, int g, int b, int w);
    Q_INVOKABLE void TextWriteControlChange(int bolIndex, QString text);

    // Room-wide lamp commands on the blocks of the last tick.
    Q_INVOKABLE void SwitchLightClick(int number);
    Q_INVOKABLE void SensorClick(int snIndex);
    Q_INVOKABLE void SetSensorToLight(int lmpIndex, int snNum);
    Q_INVOKABLE void ChangeSwitchType(int swNumber, int iSwitchType, int iNumScene);
    Q_INVOKABLE void DeleteSwitchInRoom(int swNumber);

    // House and room commands.
    Q_INVOKABLE void GlobalOnActivate();
    Q_INVOKABLE void GlobalOffActivate();
    Q_INVOKABLE void GlobalScene1Activate();
    Q_INVOKABLE void GlobalScene2Activate();
    Q_INVOKABLE void GlobalScene3Activate();
    Q_INVOKABLE void GlobalScene4Activate();
    Q_INVOKABLE void LightOnInRoom(int room);
    Q_INVOKABLE void LightOffInRoom(int room);
    Q_INVOKABLE void Miniscene1InRoom(int room);
    Q_INVOKABLE void Miniscene2InRoom(int room);
    Q_INVOKABLE void Miniscene3InRoom(int room);
    Q_INVOKABLE void Miniscene4InRoom(int room);
    Q_INVOKABLE void SaveGlobalMiniLight(int globalNumber, int miniNumber, int room);
    Q_INVOKABLE void GlobalHeatOnActivate();
    Q_INVOKABLE void GlobalHeatOffActivate();
    Q_INVOKABLE void GlobalHeatScene1Activate();
    Q_INVOKABLE void GlobalHeatScene2Activate();
    Q_INVOKABLE void GlobalHeatScene3Activate();
    Q_INVOKABLE void GlobalHeatScene4Activate();
    Q_INVOKABLE void FloorHeatSave(int scnNum);

    // Header and scenes writes.
    Q_INVOKABLE void SinchronizeTime(uint time);
    Q_INVOKABLE void WriteAlarm(int alarmId, char data);
    Q_INVOKABLE void WritePassword(int passw);
    Q_INVOKABLE void SoundStateChanged(int number, int state);
    Q_INVOKABLE void SoundStarted(int number);
    Q_INVOKABLE void SoundStoped(int number);
    Q_INVOKABLE void SoundNotfound(int number);
    Q_INVOKABLE void SoundError(int number);
    Q_INVOKABLE void WriteSMS(QString text, int number);
    Q_INVOKABLE void WriteGlobalScene(int number);

protected:
    void run() override;
    void socketStateHook(QAbstractSocket::SocketState state) override;

private:
    // What a per-control command needs of the record, copied under the mutex.
    struct ControlInfo
    {
        int type = 0;
        int address = 0;
        int d = 0;
        int size = 0;
        int typeD = 0;
        int bitNumber = 0;
        int dataLength = 0;
        bool readOnly = false;
    };
    enum class Refusal
    {
        Silent,
        Signal
    };

    void acknowledge(int index);
    bool lookupControl(int index, std::initializer_list<int> types, ControlInfo *info);
    bool mayCommand(int index, Refusal refusal);
    // Reads S bytes of the record, lets change edit them and writes them back.
    template <class Change>
    bool rewriteRecord(int index, std::initializer_list<int> types, int minimumFromD, Refusal refusal, Change change,
                       bool signalAfterWrite);
    template <class Change> void roomLampCommand(Change change);
    void globalArea(int byteInArea, int value, int extraByte = -1, int extraValue = 0);
    void heatArea(int value);
    int baseRegister();

    static QList<SubsUpdate> ownedCopy(const QList<SubsUpdate> &blocks);
    void readRoomBlocks();
    void readScenesArea();
    void dropRoom();
    // Queues a page's view (none for a closed page) and the call that takes it in the link's thread.
    void handOver(std::optional<RoomView> view);
    // In the link's thread: applies hand-over serial, and drops any older one whose call never came.
    void takeHandOver(quint64 serial);
    void noteAnswer(bool answered);

public:
    QMutex m_dataMutex;

protected:
    std::atomic<bool> m_authorized{false};
    std::atomic<bool> m_terminateRequested{false};
    bool m_scenesRequested = false;
    int m_controlerOffset = -1;
    quint16 m_keyX = 6407;
    quint16 m_passKey = 9152;
    quint16 m_requestCode = 24680;
    RoomView m_currentRoom;
    QList<SceneName> m_sceneNames;
    QList<GActivators> m_sceneActivators;
    GActivators m_currentActivators;
    ReservVariables m_reservVariables;
    QList<SubsUpdate> m_requestList;
    bool m_headerSeen = false;
    std::atomic<bool> m_answering{false};
    int m_silentExchanges = 0;

private:
    // Pages handed from the GUI thread to the link's, oldest first, each with the serial of the queued call that
    // takes it. The queue's own lock (not the event queue inside Qt) orders the hand-over, so every tool sees what
    // is handed over.
    std::mutex m_handOverMutex;
    std::deque<std::pair<quint64, std::optional<RoomView>>> m_handOvers;
    quint64 m_handOverSerial = 0;
};
