// Every setting of a project's config.xml, each set to a value other than its default, against the real hearthly
// program and the controller simulator on 127.0.0.1. The panel's requests pass through a recording relay, so each
// effect is read from outside the program: frames on the wire, the simulator's memory, the log files on disk, the
// settings file written back at exit, and the line the panel logs about its window when a project opens.

#include "modbustap.h"
#include "panelprocess.h"
#include "projectbuilder.h"
#include "simprocess.h"
#include "testfiles.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>

namespace {

using TestFiles::readFile;

constexpr int Offset = 0x1A0;
constexpr int LightStart = 400;
constexpr int HeatStart = 230;
constexpr int LampNumber = 6;
constexpr int HeatNumber = 3;
constexpr int LampRegister = Offset + LightStart + 4 * (LampNumber - 1);
constexpr int HeatRegister = Offset + HeatStart + 2 * (HeatNumber - 1);
constexpr int PeriodMs = 250;
constexpr int ArchiveDelayMs = 1500;
constexpr quint16 ReadTransaction = 7;
constexpr quint16 WriteTransaction = 9;
constexpr int PassKey = 4242;
// Page numbers as the panel counts them: the lighting tree first (root, floor, seven rooms), then heating (root,
// floor, room), then main.
constexpr int LightRoomPage = 9;
constexpr int HeatRoomPage = 12;

// Key, value: all 39 keys, none at its default (the port is the relay's, known once it listens).
const ProjectBuilder::Settings &settingsUnderTest()
{
    static const ProjectBuilder::Settings keys{
        {"readtransactionid", "7"},
        {"writetransactionid", "9"},
        {"lightstart", "400"},
        {"heatstart", "230"},
        {"language", "ru_RU"},
        {"timeautoclose", "45"},
        {"fontname", "Liberation Serif"},
        {"show_settings", "false"},
        {"fulllevelimage", "true"},
        {"archivedelay", "1500"},
        {"writearchive", "true"},
        {"writealarm", "true"},
        {"savestate", "true"},
        {"wndview", "maximized"},
        {"foneimage", "wall.png"},
        {"ipaddress", "127.0.0.3"}, // nothing listens there: the panel must go on to the second address
        {"ipaddress2", "127.0.0.1"},
        {"ipport", "PORT"},
        {"timeout", "250"},
        {"offset", "1A0"},
        {"reconnecttime", "1"},
        {"keyx", "4321"},
        {"passkey", "4242"},
        {"request", "13579"},
        {"closable", "false"},
        {"posx", "40"},
        {"posy", "30"},
        {"width", "900"},
        {"height", "640"},
        {"drawtype", "scale"},
        {"zoomwidth", "1280"},
        {"zoomheight", "600"},
        {"isHideAlertColumns", "false"},
        {"shwingen", "true"},
        {"shwmedia", "true"},
        {"readfunctionmb", "4"},
        {"hidenavigationbar", "true"},
        {"alertbackground", "fone/alert.png"},
        {"scenesbackground", "fone/scenes.png"},
    };
    return keys;
}

const char *ConfigElements = " <message id=\"2\" textB=\"Smoke in the cellar\" minimum=\"0\" maximum=\"1\"/>\n"
                             " <parameter id=\"1\" textB=\"Boiler\" minimum=\"0\" maximum=\"100\"/>\n"
                             // Not on disk: the panel reports the sound as not found, a write it makes only
                             // while authorised.
                             " <sound fileName=\"sounds/chime.wav\" value=\"7\"/>\n";

// Page requests up to the home page's index name system pages, so the rooms the controller asks for come after
// six others.
const char *LightPages = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<subsystems name=\"light\" textB=\"Lighting\">\n"
                         " <floor name=\"f1\" textB=\"Ground floor\">\n"
                         "  <room name=\"r1\" textB=\"Study\"/>\n  <room name=\"r2\" textB=\"Pantry\"/>\n"
                         "  <room name=\"r3\" textB=\"Porch\"/>\n  <room name=\"r4\" textB=\"Stairs\"/>\n"
                         "  <room name=\"r5\" textB=\"Loft\"/>\n  <room name=\"r6\" textB=\"Attic\"/>\n"
                         "  <room name=\"hall\" textB=\"Hall\">\n"
                         "   <lamp name=\"l6\" textB=\"Hall lamp\" lmpNumber=\"6\" posX=\"10\" posY=\"10\"/>\n"
                         "  </room>\n"
                         " </floor>\n"
                         "</subsystems>\n";
const char *HeatPages = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<subsystems name=\"heat\" textB=\"Heating\">\n"
                        " <floor name=\"h1\" textB=\"Ground floor\">\n"
                        "  <room name=\"bath\" textB=\"Bath\">\n"
                        "   <heat name=\"h3\" textB=\"Bath floor\" swcNumber=\"3\" posX=\"10\" posY=\"10\"/>\n"
                        "  </room>\n"
                        " </floor>\n"
                        "</subsystems>\n";
QByteArray wordBytes(int value)
{
    // Modbus sends a register high byte first.
    QByteArray bytes;
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
    return bytes;
}

} // namespace

class TestSettingsEffects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyKeyTakesEffect_data();
    void everyKeyTakesEffect();

private:
    QList<ModbusTap::Frame> framesOf(bool (*pick)(const ModbusTap::Frame &)) const;
    QString projectFile(const QString &name) const { return m_project + QLatin1Char('/') + name; }

    QTemporaryDir m_home;
    QString m_project;
    SimProcess m_sim;
    ModbusTap m_tap;
    QProcess m_panel;
    QString m_openedLine;
    QByteArray m_savedConfig;
    QByteArray m_archive;
    QByteArray m_alarms;
    int m_archiveRowsInWindow = 0;
    QString m_simStatus;
    int m_lampMark = -1;
    int m_reconnectConnections = 0;
};

void TestSettingsEffects::initTestCase()
{
    QVERIFY(QFileInfo(PanelProcess::program()).isExecutable());
    QVERIFY(m_home.isValid());
    m_project = m_home.path() + QStringLiteral("/Documents/hearthly/villa.hrp");
    ProjectBuilder project(m_project);
    project.file(QStringLiteral("light_config.xml"), LightPages)
        .file(QStringLiteral("heat_config.xml"), HeatPages)
        .file(QStringLiteral("main_config.xml"), PanelProcess::HomePage);
    QImage wall(64, 48, QImage::Format_RGB32);
    wall.fill(QColor(30, 90, 60));
    QDir().mkpath(projectFile("fone"));
    QVERIFY(wall.save(projectFile("fone/wall.png")));

    // The simulator reads the same settings (base register, access words, lamp and heating areas) and
    // serves behind the recording relay the panel connects to.
    project.config(settingsUnderTest(), QLatin1String(ConfigElements))
        .setting(QStringLiteral("ipport"), QStringLiteral("1"));
    QVERIFY(project.isValid());
    QVERIFY2(m_sim.start(m_project, {}, 240), qPrintable(m_sim.errorText()));
    QVERIFY(m_tap.listen(m_sim.port()));
    QVERIFY(project.setting(QStringLiteral("ipport"), QString::number(m_tap.port())).isValid());

    QProcessEnvironment env = PanelProcess::environment(m_home.path());
    // The log files are written in the locale's 8-bit encoding; UTF-8 carries the Russian catalogue whole.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;hearthly.app.info=true"));
    m_panel.setProcessEnvironment(env);
    m_panel.setProcessChannelMode(QProcess::MergedChannels);
    m_panel.start(PanelProcess::program(), QStringList());
    QVERIFY(m_panel.waitForStarted(10000));

    // Authorised: the panel answered the simulator's request word with its pass key.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")), 30000);
    const QString day = QDate::currentDate().toString(QStringLiteral("dd_MM_yy"));
    const QString archivePath = projectFile(QStringLiteral("Archive/Out_") + day + QStringLiteral(".csv"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(archivePath).count('\n') >= 2, 20000);
    // Archive rows over a stretch of six seconds: the period is archivedelay, not the built-in ten seconds.
    const int rowsBefore = readFile(archivePath).count('\n');
    QTest::qWait(6000);
    m_archiveRowsInWindow = readFile(archivePath).count('\n') - rowsBefore;

    // An alarm and a sound request: the alarm log gets its row, and the sound state comes back (only an
    // authorised panel writes it, so it proves the access key too).
    QCOMPARE(m_sim.command(QStringLiteral("alarm 2")), QStringLiteral("ok"));
    QCOMPARE(m_sim.command(QStringLiteral("sound 7")), QStringLiteral("ok"));
    const QString alarmsPath = projectFile(QStringLiteral("Alarms/Alarm_") + day + QStringLiteral(".csv"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(alarmsPath).contains("Smoke in the cellar"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.command(QStringLiteral("status")).contains(QStringLiteral("sound-state 0")), 20000);
    m_simStatus = m_sim.command(QStringLiteral("status"));

    // The controller asks for the lighting room, then the heating room: their records are polled where
    // lightstart and heatstart put them, and the lighting page marks its lamp with the page number.
    QCOMPARE(m_sim.command(QStringLiteral("page %1").arg(LightRoomPage)), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!framesOf([](const ModbusTap::Frame &f) { return f.isWrite() && f.covers(LampRegister + 2); })
                                  .isEmpty(),
                             20000);
    m_lampMark = m_sim.reg(LampRegister + 2) >> 8;
    QCOMPARE(m_sim.command(QStringLiteral("page %1").arg(HeatRoomPage)), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !framesOf([](const ModbusTap::Frame &f) { return f.isRead() && f.covers(HeatRegister); }).isEmpty(), 20000);

    // reconnecttime of one minute: the panel drops and makes its connection again about a minute after it connected.
    QTRY_VERIFY_WITH_TIMEOUT(m_tap.connectionCount() >= 2, 90000);
    m_reconnectConnections = m_tap.connectionCount();

    ::kill(pid_t(m_panel.processId()), SIGTERM);
    QVERIFY(m_panel.waitForFinished(15000));
    QCOMPARE(m_panel.exitStatus(), QProcess::NormalExit);
    const QString log = QString::fromUtf8(m_panel.readAll());
    const QRegularExpressionMatch opened = QRegularExpression(QStringLiteral("opened villa.hrp: [^\n]*")).match(log);
    QVERIFY2(opened.hasMatch(), qPrintable(log.right(3000)));
    m_openedLine = opened.captured(0);
    m_savedConfig = readFile(projectFile("config.xml"));
    m_archive = readFile(archivePath);
    m_alarms = readFile(alarmsPath);
}

void TestSettingsEffects::cleanupTestCase()
{
    if (m_panel.state() != QProcess::NotRunning) {
        m_panel.kill();
        m_panel.waitForFinished(5000);
    }
    m_sim.stop();
}

QList<ModbusTap::Frame> TestSettingsEffects::framesOf(bool (*pick)(const ModbusTap::Frame &)) const
{
    QList<ModbusTap::Frame> out;
    for (const ModbusTap::Frame &frame : m_tap.frames())
        if (pick(frame))
            out.append(frame);
    return out;
}

void TestSettingsEffects::everyKeyTakesEffect_data()
{
    QTest::addColumn<QString>("key");
    for (const auto &key : settingsUnderTest())
        QTest::newRow(qPrintable(key.first)) << key.first;
}

void TestSettingsEffects::everyKeyTakesEffect()
{
    QFETCH(QString, key);
    const QList<ModbusTap::Frame> reads = framesOf([](const ModbusTap::Frame &f) { return f.isRead(); });
    const QList<ModbusTap::Frame> writes = framesOf([](const ModbusTap::Frame &f) { return f.isWrite(); });
    const QList<ModbusTap::Frame> headerReads = framesOf(
        [](const ModbusTap::Frame &f) { return f.isRead() && f.address() == Offset && f.registers() == 30; });
    QVERIFY(!reads.isEmpty());
    QVERIFY(!writes.isEmpty());

    if (key == "readtransactionid") {
        for (const ModbusTap::Frame &frame : reads)
            QCOMPARE(frame.transactionId(), ReadTransaction);
    } else if (key == "writetransactionid") {
        for (const ModbusTap::Frame &frame : writes)
            QCOMPARE(frame.transactionId(), WriteTransaction);
    } else if (key == "readfunctionmb") {
        for (const ModbusTap::Frame &frame : reads)
            QCOMPARE(int(frame.function()), 4);
    } else if (key == "offset") {
        QVERIFY(!headerReads.isEmpty());
        QCOMPARE(reads.first().address(), Offset);
    } else if (key == "timeout") {
        QList<qint64> gaps;
        for (int i = 1; i < headerReads.size(); ++i)
            if (headerReads.at(i).connection == headerReads.at(i - 1).connection)
                gaps.append(headerReads.at(i).atMs - headerReads.at(i - 1).atMs);
        QVERIFY(gaps.size() >= 10);
        std::sort(gaps.begin(), gaps.end());
        const qint64 median = gaps.at(gaps.size() / 2);
        QVERIFY2(median >= PeriodMs - 60 && median < 2 * PeriodMs - 50, qPrintable(QString::number(median)));
    } else if (key == "lightstart") {
        QVERIFY(!framesOf([](const ModbusTap::Frame &f) { return f.isRead() && f.covers(LampRegister); }).isEmpty());
        // Record byte 5 (high byte of its third register) carries the number of the page that shows the lamp.
        QCOMPARE(m_lampMark, LightRoomPage);
    } else if (key == "heatstart") {
        QVERIFY(!framesOf([](const ModbusTap::Frame &f) { return f.isRead() && f.covers(HeatRegister); }).isEmpty());
        // Nothing is read where the built-in start would put heating channel 3.
        QVERIFY(framesOf([](const ModbusTap::Frame &f) { return f.isRead() && f.covers(Offset + 150 + 4); })
                    .isEmpty());
    } else if (key == "ipaddress" || key == "ipaddress2" || key == "ipport") {
        // The first address refuses, so every connection the relay saw went to the second one, on the port set.
        QVERIFY(m_tap.connectionCount() >= 1);
        QCOMPARE(headerReads.first().connection, 1);
    } else if (key == "keyx" || key == "passkey" || key == "request") {
        // The answer to the request word is the pass key, written into the access register.
        bool answered = false;
        for (const ModbusTap::Frame &frame : writes)
            if (frame.address() == Offset + 18 && frame.written() == wordBytes(PassKey))
                answered = true;
        QVERIFY(answered);
        QVERIFY2(m_simStatus.startsWith(QStringLiteral("authorized 1")), qPrintable(m_simStatus));
        // The sound state is written only while the header shows keyx.
        QVERIFY2(!m_simStatus.contains(QStringLiteral("sound-state 0")), qPrintable(m_simStatus));
    } else if (key == "reconnecttime") {
        QVERIFY(m_reconnectConnections >= 2);
    } else if (key == "archivedelay") {
        // 1.5 s: three or more rows in six seconds (ten seconds, the built-in period, gives at most one).
        QVERIFY2(m_archiveRowsInWindow >= 3 && m_archiveRowsInWindow <= 5, qPrintable(QString::number(m_archiveRowsInWindow)));
    } else if (key == "writearchive") {
        QVERIFY(m_archive.count('\n') >= 4);
    } else if (key == "writealarm") {
        QVERIFY(m_alarms.contains("Smoke in the cellar"));
    } else if (key == "language") {
        QVERIFY2(m_archive.contains(QStringLiteral("Время панели").toUtf8()), m_archive.left(200).constData());
        QVERIFY2(m_openedLine.contains(QStringLiteral("catalogue ru_RU")), qPrintable(m_openedLine));
    } else if (key == "wndview") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("window maximized")), qPrintable(m_openedLine));
        QVERIFY(m_savedConfig.contains("<wndview value=\"maximized\"/>"));
    } else if (key == "posx" || key == "posy" || key == "width" || key == "height") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("normal geometry 40,30 900x640")), qPrintable(m_openedLine));
        // Kept as the geometry to go back to from the maximized window.
        QVERIFY(m_savedConfig.contains("<posx value=\"40\"/>"));
        QVERIFY(m_savedConfig.contains("<height value=\"640\"/>"));
    } else if (key == "drawtype" || key == "zoomheight") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("drawing scale at height 600")), qPrintable(m_openedLine));
    } else if (key == "hidenavigationbar") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("navigation bar hidden")), qPrintable(m_openedLine));
    } else if (key == "foneimage") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("background wall.png")), qPrintable(m_openedLine));
    } else if (key == "show_settings") {
        QVERIFY2(m_openedLine.contains(QStringLiteral("administration off")), qPrintable(m_openedLine));
    } else {
        // Only stored: the settings file written back at exit holds the value unchanged.
        const auto it = std::find_if(settingsUnderTest().begin(), settingsUnderTest().end(),
                                     [&key](const QPair<QString, QString> &k) { return k.first == key; });
        QVERIFY(it != settingsUnderTest().end());
        const QByteArray element = QStringLiteral("<%1 value=\"%2\"/>").arg(it->first, it->second).toUtf8();
        QVERIFY2(m_savedConfig.contains(element), element.constData());
    }
    // Whatever the key, it is still in the file written back at exit.
    QVERIFY2(m_savedConfig.contains(QStringLiteral("<%1 ").arg(key).toUtf8()), qPrintable(key));
}

QTEST_MAIN(TestSettingsEffects)
#include "tst_settingseffects.moc"
