#include "baseroomv1.h"
#include "controladdressing.h"
#include "controlerdata.h"
#include "controltypes.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "nappsettings.h"
#include "roomsv1.h"
#include "simprocess.h"
#include "threadcall.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtTest>
#include <atomic>
#include <functional>

// The link against the real controller stand-in, hearthly-sim, on 127.0.0.1, and the simulator
// against independent Modbus implementations (mbpoll, pymodbus).
class TestLinkSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshakeAuthorizesThePanel();
    void lampCommandsReachTheControllerAndComeBackPolled();
    void houseAndRoomCommandsSwitchTheRightLamps();
    void heatingCircuitFollowsTheNewSetPoint();
    void scenesPageShowsTheConfiguredNames();
    void soundAndPageRequestsReachThePanel();
    void inputRegistersReadTheSameAsHoldingRegisters();
    void mbpollReadsAndWritesTheSimulator();
    void linkTalksToAnIndependentModbusServer();

private:
    void startLink(int readFunction = 3);
    void inLink(const std::function<void()> &f);
    BaseRoomV1 *page(const QString &name, int kind) const;
    // Applies the next polled blocks of the open room to it, as the room page does.
    bool applyNextUpdate(BaseRoomV1 *room);

    QString projectDir;
    NAppSettings settings;
    RoomsV1 rooms;
    int offset = 0;
    SimProcess *sim = nullptr;
    ControlerData *link = nullptr;
    QList<ReservVariables> alerts;
    QList<QList<SubsUpdate>> updates;
    QList<ScenesStruct> scenes;
};

void TestLinkSimulator::initTestCase()
{
    projectDir = QFileInfo(QFINDTESTDATA("../shared/data/simhouse.hrp/config.xml")).absolutePath();
    QVERIFY(settings.load(projectDir + "/config.xml"));
    bool ok = false;
    offset = settings.value(NAppSettings::Offset).toString().toInt(&ok, 16);
    QVERIFY(ok);
    QCOMPARE(offset, 0x1A);
    QVERIFY(rooms.load(projectDir, {"heat_config.xml", "light_config.xml"}, ControlAddressing::fromSettings(settings)));
}


void TestLinkSimulator::init()
{
    sim = new SimProcess;
    QVERIFY2(sim->start(projectDir, {"--tick", "100"}, 60), qPrintable(sim->errorText()));
    alerts.clear();
    updates.clear();
    scenes.clear();
}

void TestLinkSimulator::cleanup()
{
    if (link) {
        QMetaObject::invokeMethod(link, [l = link] { l->terminateMainThread(); }, Qt::QueuedConnection);
        QVERIFY(link->stopThread(10000));
        delete link;
        link = nullptr;
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }
    delete sim;
    sim = nullptr;
}

BaseRoomV1 *TestLinkSimulator::page(const QString &name, int kind) const
{
    for (BaseRoomV1 *p : rooms.pages())
        if (p->name() == name && p->projectKind() == kind)
            return p;
    return nullptr;
}

void TestLinkSimulator::startLink(int readFunction)
{
    link = new ControlerData;
    // The settings' own addresses are loopback too, but the port is the simulator's.
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), sim->port());
    link->setReadFunctionMB(readFunction);
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    link->setReadTransactionID(settings.value(NAppSettings::ReadTransactionId).toInt());
    link->setWriteTransactionID(settings.value(NAppSettings::WriteTransactionId).toInt());
    link->setTimingsForTesting(2000, 60000);
    link->SetControlerOffset(offset);
    link->SetControlerKeyX(short(settings.value(NAppSettings::KeyX).toInt()));
    link->SetControlerPassword(short(settings.value(NAppSettings::PassKey).toInt()));
    link->SetControlerRequest(short(settings.value(NAppSettings::Request).toInt()));
    link->setMessParameters(settings.messages(), settings.parameters());
    connect(
        link, &ControlerData::ReadyUpdateAlerts, this, [this](const ReservVariables &v) { alerts.append(v); },
        Qt::QueuedConnection);
    connect(
        link, &ControlerData::ReadyUpdateControls, this,
        [this](const QList<SubsUpdate> &blocks, int) { updates.append(blocks); }, Qt::QueuedConnection);
    connect(
        link, &ControlerData::ReadyUpdateScenes, this, [this](const ScenesStruct &s) { scenes.append(s); },
        Qt::QueuedConnection);
    link->start();
    QMetaObject::invokeMethod(link, [l = link] { l->SetUpdateTimeout(100); }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(link->isAuthorized(), 10000);
}

void TestLinkSimulator::inLink(const std::function<void()> &f)
{
    ThreadCall::run(link, f);
}

bool TestLinkSimulator::applyNextUpdate(BaseRoomV1 *room)
{
    updates.clear();
    for (int i = 0; i < 200 && updates.isEmpty(); ++i)
        QTest::qWait(10);
    if (updates.isEmpty())
        return false;
    room->applyBlocks(SubsUpdate::toRegisterBlocks(updates.last()), offset);
    return true;
}

void TestLinkSimulator::handshakeAuthorizesThePanel()
{
    QCOMPARE(sim->command("status").left(12), QString("authorized 0"));
    startLink();
    QCOMPARE(sim->command("status").left(12), QString("authorized 1"));
    // The controller withdraws the key: commands stop until the panel has answered again.
    QCOMPARE(sim->command("lock"), QString("ok"));
    QCOMPARE(sim->command("status").left(12), QString("authorized 0"));
    alerts.clear();
    QTRY_VERIFY_WITH_TIMEOUT(alerts.size() >= 3 && link->isAuthorized(), 10000);
    QCOMPARE(sim->command("status").left(12), QString("authorized 1"));
}

void TestLinkSimulator::lampCommandsReachTheControllerAndComeBackPolled()
{
    BaseRoomV1 *living = page("living", BaseRoomV1::LIGHT);
    QVERIFY(living);
    auto *ceiling = static_cast<LightControlV1 *>(living->controlAt(0));
    QCOMPARE(ceiling->controlType(), int(ControlTypes::Light));
    startLink();
    link->setRoom(living);
    QVERIFY(applyNextUpdate(living));
    QCOMPARE(ceiling->offFlag(), 1);
    QCOMPARE(ceiling->level(), 8);

    inLink([this] {
        link->EnableLight(0);
        link->ChangeLightBright(0, 12);
    });
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && ceiling->offFlag() == 0 && ceiling->level() == 12), 10000);
    auto *wall = static_cast<LightControlV1 *>(living->controlAt(1));
    QCOMPARE(wall->offFlag(), 1);

    inLink([this] { link->AddSwitchToLamp(1, 1); });
    // Room-wide commands work on what the last tick read: let one see the new binding.
    QVERIFY(applyNextUpdate(living));
    QCOMPARE(int(wall->linkSwitch1()), 1);
    inLink([this] { link->SwitchLightClick(1); }); // wall lamp bound to switch 1, off: turns on
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && wall->offFlag() == 0), 10000);
}

void TestLinkSimulator::houseAndRoomCommandsSwitchTheRightLamps()
{
    BaseRoomV1 *living = page("living", BaseRoomV1::LIGHT);
    BaseRoomV1 *kitchen = page("kitchen", BaseRoomV1::LIGHT);
    QVERIFY(living && kitchen);
    auto *kitchenLamp = static_cast<LightControlV1 *>(kitchen->controlAt(0));
    auto *livingLamp = static_cast<LightControlV1 *>(living->controlAt(0));
    startLink();
    // Showing each light page marks its lamps, which is how the controller knows the rooms.
    link->setRoom(kitchen);
    QVERIFY(applyNextUpdate(kitchen));
    QVERIFY(applyNextUpdate(kitchen));
    link->setRoom(living);
    QVERIFY(applyNextUpdate(living));
    QVERIFY(applyNextUpdate(living));

    inLink([this] { link->GlobalOnActivate(); });
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && livingLamp->offFlag() == 0), 10000);
    inLink([&] { link->LightOffInRoom(kitchen->number()); });
    link->setRoom(kitchen);
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(kitchen) && kitchenLamp->offFlag() == 1), 10000);
    link->setRoom(living);
    QVERIFY(applyNextUpdate(living));
    QVERIFY(applyNextUpdate(living));
    QCOMPARE(livingLamp->offFlag(), 0); // another room's command left it on

    // Saved as mini-scene 1 of the living room (on), switched off, the scene brings it back.
    inLink([&] { link->SaveGlobalMiniLight(0, 1, living->number()); });
    inLink([this] { link->GlobalOffActivate(); });
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && livingLamp->offFlag() == 1), 10000);
    inLink([&] { link->Miniscene1InRoom(living->number()); });
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && livingLamp->offFlag() == 0), 10000);
}

void TestLinkSimulator::heatingCircuitFollowsTheNewSetPoint()
{
    BaseRoomV1 *living = page("living", BaseRoomV1::HEAT);
    QVERIFY(living);
    auto *floor = static_cast<HeatControlV1 *>(living->controlAt(0));
    startLink();
    link->setRoom(living);
    QVERIFY(applyNextUpdate(living));
    const double before = floor->temperature();
    QVERIFY(before > 18.2);                          // it starts at 20 °C and heads for its own set-point
    inLink([this] { link->ChangeHeatTemp(0, 90); }); // 18 °C
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && floor->rawByte1() == 90), 10000);
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && floor->temperature() < before), 10000);
    QTRY_VERIFY_WITH_TIMEOUT((applyNextUpdate(living) && qFuzzyCompare(floor->temperature(), 18.0)), 20000);
}

void TestLinkSimulator::scenesPageShowsTheConfiguredNames()
{
    startLink();
    QMetaObject::invokeMethod(link, [l = link] { l->SetCurrentScenesRoom(); }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(!scenes.isEmpty(), 10000);
    // Global scene n of the project is slot n - 1 of the controller.
    QCOMPARE(scenes.last().names.at(0).name, QString("Morning"));
    QCOMPARE(scenes.last().names.at(1).name, QString("Evening"));
    QCOMPARE(scenes.last().names.at(3).name, QString());
    inLink([this] { link->WriteSMS(QStringLiteral("Holiday home"), 4); });
    scenes.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!scenes.isEmpty(), 10000);
    QCOMPARE(scenes.last().names.at(4).name, QString("Holiday"));
}

void TestLinkSimulator::soundAndPageRequestsReachThePanel()
{
    startLink();
    QCOMPARE(sim->command("sound 7"), QString("ok"));
    QCOMPARE(sim->command("page 3"), QString("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty() && alerts.last().soundNumber == 7 && alerts.last().soundUnchanged,
                             10000);
    QCOMPARE(alerts.last().pageRequest, quint8(3));
    int changes = 0;
    for (const ReservVariables &v : qAsConst(alerts))
        changes += (v.soundNumber == 7 && !v.soundUnchanged) ? 1 : 0;
    QCOMPARE(changes, 1);
    inLink([this] { link->SoundStarted(7); });
    QVERIFY(sim->command("status").contains("sound-state 1"));
    inLink([this] { link->SoundError(7); });
    QVERIFY(sim->command("status").contains("sound-state 4"));
    // A message raised on the controller shows up with its configured text.
    QCOMPARE(sim->command("alarm 1"), QString("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty() && alerts.last().messageId == 1, 10000);
    QVERIFY(alerts.last().messages.at(0).active);
    QVERIFY(alerts.last().messages.at(0).flags & 0x0C); // active alarm
    QCOMPARE(alerts.last().messages.at(0).text, QString("Water leak"));
    QCOMPARE(alerts.last().alarmState, quint8(1));
    // The panel acknowledges it; the controller clears it.
    inLink([this] { link->WriteAlarm(1, 0); });
    alerts.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty() && alerts.last().alarmState == 0xFF, 10000);
}

void TestLinkSimulator::inputRegistersReadTheSameAsHoldingRegisters()
{
    startLink(4);
    QCOMPARE(link->getReadFunctionMB(), 4);
    QCOMPARE(sim->command("sound 9"), QString("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty() && alerts.last().soundNumber == 9, 10000);
    QVERIFY(alerts.last().controlerTime.isValid());
}

void TestLinkSimulator::mbpollReadsAndWritesTheSimulator()
{
    const QString mbpoll = QStandardPaths::findExecutable("mbpoll");
    if (mbpoll.isEmpty())
        QSKIP("mbpoll is not installed");
    const QString port = QString::number(sim->port());
    QCOMPARE(sim->command("set 1000 4660"), QString("ok"));
    QProcess write;
    write.start(mbpoll,
                {"-m", "tcp", "-p", port, "-a", "0", "-0", "-t", "4", "-r", "1001", "-1", "127.0.0.1", "77", "88"});
    QVERIFY(write.waitForFinished(10000));
    QCOMPARE(write.exitCode(), 0);
    for (const QString &table : {QStringLiteral("4"), QStringLiteral("3")}) {
        QProcess read;
        read.start(mbpoll,
                   {"-m", "tcp", "-p", port, "-a", "0", "-0", "-t", table, "-r", "1000", "-c", "3", "-1", "127.0.0.1"});
        QVERIFY(read.waitForFinished(10000));
        QCOMPARE(read.exitCode(), 0);
        const QString out = QString::fromUtf8(read.readAllStandardOutput());
        QVERIFY2(out.contains("[1000]: \t4660") && out.contains("[1001]: \t77") && out.contains("[1002]: \t88"),
                 qPrintable(out));
    }
    QCOMPARE(sim->command("get 1002"), QString("reg 1002 = 88"));
}

void TestLinkSimulator::linkTalksToAnIndependentModbusServer()
{
    // The system interpreter carries the distribution's pymodbus.
    QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable("python3");
    const QString script = QFINDTESTDATA("data/pymodbus_server.py");
    QVERIFY(!script.isEmpty());
    QProcess server;
    server.start(python, {script, "--duration", "30"});
    QVERIFY(server.waitForStarted(5000));
    // Its readiness check may take a while on a loaded machine: wait for the whole first line.
    QDeadlineTimer ready(25000);
    while (!server.canReadLine() && !ready.hasExpired())
        server.waitForReadyRead(int(qMax<qint64>(1, ready.remainingTime())));
    QVERIFY2(server.canReadLine(), server.readAllStandardError().constData());
    const QString first = QString::fromUtf8(server.readLine()).trimmed();
    if (first.startsWith("skip")) {
        server.waitForFinished(5000);
        QSKIP(qPrintable(first));
    }
    QVERIFY2(first.startsWith("listening "), qPrintable(first));
    const quint16 port = quint16(first.section(' ', 2, 2).toUInt());
    QVERIFY(port > 0);
    // The script announces its port only after a read of its own was answered; a connection from here
    // proves the same from this side before the link, which would not try again by itself, is started.
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY2(probe.waitForConnected(5000), qPrintable(probe.errorString()));
        probe.disconnectFromHost();
    }

    link = new ControlerData;
    link->setIpAdressAndPort(QStringLiteral("127.0.0.1"), port);
    link->setIpAdress2(QStringLiteral("127.0.0.1"));
    // A Python server on a busy machine may take seconds for its first answer.
    link->setTimingsForTesting(5000, 60000);
    // The reads below go out only once the socket is up.
    std::atomic<int> state{QAbstractSocket::UnconnectedState};
    QObject context;
    connect(
        link, &BaseTCPModbus::controlerStateChanged, &context,
        [&state](QAbstractSocket::SocketState s, int) { state = s; }, Qt::QueuedConnection);
    link->start();
    // Without a base register the link's tick never reconnects; should the first attempt still fail
    // (a stalled machine), the link is told to connect again rather than left unconnected.
    for (int attempt = 0; attempt < 3 && state != QAbstractSocket::ConnectedState; ++attempt) {
        if (attempt > 0)
            QMetaObject::invokeMethod(link, [l = link] { l->connectToControler(); }, Qt::QueuedConnection);
        if (QTest::qWaitFor([&state] { return state == QAbstractSocket::ConnectedState; }, 12000))
            break;
    }
    QCOMPARE(int(state), int(QAbstractSocket::ConnectedState));
    // The server holds register k = 1000 + k: the image has every register low byte first.
    QByteArray read;
    inLink([&] {
        read = link->GetDataInv(10, 8);
        link->SetDataInv(20, QByteArray::fromHex("3412"));
    });
    QCOMPARE(read.toHex(), QByteArray("f203f303f403f503"));
    QByteArray back;
    inLink([&] { back = link->GetDataInv(20, 2); });
    QCOMPARE(back.toHex(), QByteArray("3412"));
    server.terminate();
    server.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestLinkSimulator)
#include "tst_linksimulator.moc"
