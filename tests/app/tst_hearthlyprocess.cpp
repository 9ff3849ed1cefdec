// The hearthly program as a user runs it: started on a data directory of its own (found through the documents
// folder of its home), connected to the controller simulator on 127.0.0.1, and stopped by the system. Checks what
// the controller and the files on disk show afterwards.

#include "panelprocess.h"
#include "projectbuilder.h"
#include "simprocess.h"
#include "testfiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

using PanelProcess::HomePage;
using TestFiles::readFile;

ProjectBuilder::Settings settings(quint16 port)
{
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("200")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("true")},
        {QStringLiteral("writealarm"), QStringLiteral("true")},
        {QStringLiteral("archivedelay"), QStringLiteral("300")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("posx"), QStringLiteral("0")},
        {QStringLiteral("posy"), QStringLiteral("0")},
        {QStringLiteral("width"), QStringLiteral("700")},
        {QStringLiteral("height"), QStringLiteral("500")},
        {QStringLiteral("drawtype"), QStringLiteral("auto")},
    };
    return ProjectBuilder::loopback(port) + own;
}

const char *Messages = " <message id=\"2\" textB=\"Smoke in the kitchen\" minimum=\"0\" maximum=\"1\"/>\n";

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
    ProjectBuilder project(m_project);
    project.config(settings(0), QLatin1String(Messages)).file(QStringLiteral("main_config.xml"), HomePage);
    QVERIFY(project.isValid());
    QVERIFY2(m_sim.start(m_project), qPrintable(m_sim.errorText()));
    QVERIFY(project.setting(QStringLiteral("ipport"), QString::number(m_sim.port())).isValid());
}

void TestHearthlyProcess::runsOnTheOnlyProjectAndSavesWhenStopped()
{
    QProcess panel;
    panel.setProcessEnvironment(PanelProcess::environment(m_home.path()));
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
