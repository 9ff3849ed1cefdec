// The hearthly program as a user runs it: started on a data directory of its own (found through the documents
// folder of its home), connected to the controller simulator on 127.0.0.1, and stopped by the system. Checks what
// the controller and the files on disk show afterwards.

#include "panelprocess.h"
#include "simprocess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

using PanelProcess::HomePage;
using PanelProcess::readFile;
using PanelProcess::writeFile;

QByteArray config(quint16 port)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n"
                          " <ipaddress value=\"127.0.0.1\"/>\n <ipaddress2 value=\"127.0.0.1\"/>\n"
                          " <ipport value=\"%1\"/>\n <timeout value=\"200\"/>\n <language value=\"en_US\"/>\n"
                          " <writearchive value=\"true\"/>\n <writealarm value=\"true\"/>\n"
                          " <archivedelay value=\"300\"/>\n <wndview value=\"normal\"/>\n"
                          " <posx value=\"0\"/>\n <posy value=\"0\"/>\n <width value=\"700\"/>\n"
                          " <height value=\"500\"/>\n <drawtype value=\"auto\"/>\n"
                          " <message id=\"2\" textB=\"Smoke in the kitchen\" minimum=\"0\" maximum=\"1\"/>\n"
                          "</config>\n")
        .arg(port)
        .toUtf8();
}

} // namespace

class TestHearthlyProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsOnTheOnlyProjectAndSavesWhenStopped();

private:
    QTemporaryDir m_home;
    QString m_project;
    SimProcess m_sim;
};

void TestHearthlyProcess::initTestCase()
{
    QVERIFY(QFileInfo(PanelProcess::program()).isExecutable());
    QVERIFY(m_home.isValid());
    m_project = m_home.path() + QStringLiteral("/Documents/hearthly/cabin.hrp");
    QVERIFY(writeFile(m_project + QStringLiteral("/config.xml"), config(0)));
    QVERIFY(writeFile(m_project + QStringLiteral("/main_config.xml"), HomePage));
    QVERIFY2(m_sim.start(m_project), qPrintable(m_sim.errorText()));
    QVERIFY(writeFile(m_project + QStringLiteral("/config.xml"), config(m_sim.port())));
}

void TestHearthlyProcess::runsOnTheOnlyProjectAndSavesWhenStopped()
{
    QProcess panel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    panel.setProcessEnvironment(env);
    panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    panel.start(PanelProcess::program(), QStringList());
    QVERIFY(panel.waitForStarted(10000));

    // The project was found in the documents folder and opened at once: the controller sees the panel's keys.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")), 20000);
    const QString day = QDate::currentDate().toString(QStringLiteral("dd_MM_yy"));
    const QString archive = m_project + QStringLiteral("/Archive/Out_") + day + QStringLiteral(".csv");
    QTRY_VERIFY_WITH_TIMEOUT(readFile(archive).count('\n') >= 2, 15000);
    QCOMPARE(m_sim.command(QStringLiteral("alarm 2")), QStringLiteral("ok"));
    const QString alarms = m_project + QStringLiteral("/Alarms/Alarm_") + day + QStringLiteral(".csv");
    QTRY_VERIFY_WITH_TIMEOUT(readFile(alarms).contains("Smoke in the kitchen"), 15000);

    // Stopped by the system: the panel shuts down as from its exit page.
    ::kill(pid_t(panel.processId()), SIGTERM);
    QVERIFY(panel.waitForFinished(15000));
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);

    const QByteArray saved = readFile(m_project + QStringLiteral("/config.xml"));
    QVERIFY2(saved.contains("<wndview value=\"normal\"/>"), saved.constData());
    QVERIFY(saved.contains("<width value=\"700\"/>"));
    QVERIFY(saved.contains("<height value=\"500\"/>"));
    QVERIFY(saved.contains("Smoke in the kitchen"));
    QVERIFY(saved.contains(QStringLiteral("<ipport value=\"%1\"/>").arg(m_sim.port()).toUtf8()));
    // Nothing was edited, so the page file is as it was written.
    QCOMPARE(readFile(m_project + QStringLiteral("/main_config.xml")), QByteArray(HomePage));
    // Nothing else was written next to the project.
    QCOMPARE(
        QDir(m_home.path() + QStringLiteral("/Documents/hearthly")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList{"cabin.hrp"});
}

QTEST_MAIN(TestHearthlyProcess)
#include "tst_hearthlyprocess.moc"
