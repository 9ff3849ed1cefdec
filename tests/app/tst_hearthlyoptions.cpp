// The hearthly program's own command-line options, through the real process: answers that need no display,
// mistakes that end with status 2, a data directory given for one run and a full-screen (kiosk) start.

#include "panelprocess.h"
#include "projectbuilder.h"
#include "simprocess.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

using PanelProcess::HomePage;
using TestFiles::readFile;

// Builds a project configuration by adding fixed timeout, language, view and geometry values to
// the loopback settings for the given port. The geometry (30, 20, 640 × 420) is what the
// full-screen test later expects to find written back, for example width 640 and posy 20.
ProjectBuilder::Settings settings(quint16 port, const QString &view)
{
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("250")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("wndview"), view},
        {QStringLiteral("posx"), QStringLiteral("30")},
        {QStringLiteral("posy"), QStringLiteral("20")},
        {QStringLiteral("width"), QStringLiteral("640")},
        {QStringLiteral("height"), QStringLiteral("420")},
    };
    return ProjectBuilder::loopback(port) + own;
}

// The panel logs the window view it opens with at info level.
QProcessEnvironment panelEnvironment(const QString &home)
{
    QProcessEnvironment env = PanelProcess::environment(home);
    // Turns off debug output everywhere but enables info for hearthly.app, so the panel's "window
    // view …" line reaches standard error, where the full-screen test looks for it.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;hearthly.app.info=true"));
    return env;
}

} // namespace

// Runs the real panel binary as a child process. initTestCase starts one simulated controller in
// m_sim, which the later tests reach through its port and its text commands.
class TestHearthlyOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersWithoutStartingThePanel_data();
    void answersWithoutStartingThePanel();
    void dataDirOptionOpensTheProjectsOfThatFolderOnly();
    void fullScreenStartKeepsTheStoredWindowView_data();
    void fullScreenStartKeepsTheStoredWindowView();

private:
    // Runs the panel until the project has opened and the controller has authorized it, then stops it as
    // the system does; returns its standard error.
    QByteArray runUntilOpened(const QStringList &arguments, const QString &home);

    // Holds every project, data folder and home folder the tests create, so all of them are
    // removed together with this directory.
    QTemporaryDir m_scratch;
    // Started once in initTestCase. runUntilOpened drives it with "lock" and "status" commands,
    // and the project tests point their loopback settings at its port.
    SimProcess m_sim;
    QString m_simProject;
};

// Everything after this depends on it: the panel binary must exist, and the simulator must be
// running on its own project, built with port 0 and a normal view.
void TestHearthlyOptions::initTestCase()
{
    QVERIFY(QFileInfo(PanelProcess::program()).isExecutable());
    QVERIFY(m_scratch.isValid());
    m_simProject = m_scratch.filePath(QStringLiteral("sim.hrp"));
    QVERIFY(ProjectBuilder(m_simProject)
                .config(settings(0, QStringLiteral("normal")))
                .file(QStringLiteral("main_config.xml"), HomePage)
                .isValid());
    QVERIFY2(m_sim.start(m_simProject, {}, 300), qPrintable(m_sim.errorText()));
}

// Each row gives the arguments, the expected exit code, and the expected standard output or the
// expected start of standard error.
void TestHearthlyOptions::answersWithoutStartingThePanel_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    // The version answer is compared exactly, newline included. The help rows only name an option
    // that must appear somewhere in the help text.
    const QString version = QStringLiteral("Hearthly ") + QStringLiteral(HEARTHLY_PROJECT_VERSION) + '\n';
    const QString missing = m_scratch.filePath(QStringLiteral("no such folder"));
    // A path to the config.xml inside the project that initTestCase built, so it exists but is a
    // file, not a directory.
    const QString file = m_scratch.filePath(QStringLiteral("sim.hrp/config.xml"));
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("short version") << QStringList{"-v"} << 0 << version << QString();
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--data-dir DIR") << QString();
    // Help is still answered when other valid options come before it.
    QTest::newRow("help after other options")
        << QStringList{"--fullscreen", "-h"} << 0 << QStringLiteral("--fullscreen") << QString();
    QTest::newRow("unknown option") << QStringList{"--kiosk"} << 2 << QString()
                                    << QStringLiteral("hearthly: unknown option '--kiosk'\n");
    QTest::newRow("data dir without a value") << QStringList{"--data-dir"} << 2 << QString()
                                              << QStringLiteral("hearthly: option '--data-dir' needs a directory\n");
    QTest::newRow("data dir that does not exist")
        << QStringList{"--data-dir", missing} << 2 << QString()
        << QStringLiteral("hearthly: --data-dir: '%1' is not a directory\n").arg(missing);
    // Uses the single-argument "--data-dir=VALUE" form rather than a separate value.
    QTest::newRow("data dir that is a file")
        << QStringList{QStringLiteral("--data-dir=") + file} << 2 << QString()
        << QStringLiteral("hearthly: --data-dir: '%1' is not a directory\n").arg(file);
    // The stray argument is refused with status 2 even though --version comes first, so arguments
    // are checked before any answer is printed.
    QTest::newRow("a mistake wins over --version") << QStringList{"--version", "house.hrp"} << 2 << QString()
                                                   << QStringLiteral("hearthly: unexpected argument 'house.hrp'\n");
    // A Qt option given without its value is refused by the program itself, with the same status
    // and hint as its own options.
    QTest::newRow("qt option without its value")
        << QStringList{"-platform"} << 2 << QString() << QStringLiteral("hearthly: option '-platform' needs a value\n");
}

void TestHearthlyOptions::answersWithoutStartingThePanel()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);

    // No display at all and a platform that needs one: the panel would abort if it created its window.
    QProcessEnvironment env = panelEnvironment(m_scratch.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess panel;
    panel.setProcessEnvironment(env);
    panel.start(PanelProcess::program(), arguments);
    // A hang, or an abort from trying to open the xcb window, fails here or at the NormalExit
    // check.
    QVERIFY(panel.waitForFinished(10000));
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromLocal8Bit(panel.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(panel.readAllStandardError());
    QCOMPARE(panel.exitCode(), status);
    if (status == 0) {
        // An exact match covers the version rows. Otherwise containment is enough, as with
        // "--data-dir DIR" in the help text.
        QVERIFY2(out == output || (output != QLatin1String("\n") && out.contains(output)), qPrintable(out));
        QVERIFY(err.isEmpty());
    } else {
        QVERIFY(out.isEmpty());
        // Only the start of the message is fixed. The next check requires the help hint as the
        // last line.
        QVERIFY2(err.startsWith(error), qPrintable(err));
        QVERIFY(err.endsWith(QStringLiteral("Try 'hearthly --help' for more information.\n")));
    }
    // Nothing was created by a refused run.
    QVERIFY(!QFileInfo::exists(m_scratch.filePath(QStringLiteral("no such folder"))));
    QVERIFY(!QFileInfo::exists(m_scratch.filePath(QStringLiteral("home"))));
}

// The simulator gets "lock" before the panel starts. The panel is stopped whether or not
// authorization arrived, so a failed wait never leaves it running.
QByteArray TestHearthlyOptions::runUntilOpened(const QStringList &arguments, const QString &home)
{
    m_sim.command(QStringLiteral("lock"));
    QProcess panel;
    panel.setProcessEnvironment(panelEnvironment(home));
    panel.start(PanelProcess::program(), arguments);
    if (!panel.waitForStarted(10000))
        return QByteArray("did not start");
    // Polls the simulator's status for up to 20 seconds, until the reply starts with "authorized
    // 1".
    const bool authorized = QTest::qWaitFor(
        [this] { return m_sim.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")); }, 20000);
    ::kill(pid_t(panel.processId()), SIGTERM);
    panel.waitForFinished(15000);
    QByteArray err = panel.readAllStandardError();
    if (!authorized)
        err.prepend("never authorized\n");
    // The markers are prepended, so the last one added comes first. A run that was never
    // authorized and also exited badly starts with "did not end cleanly\nnever authorized\n", and
    // callers test both prefixes.
    if (panel.exitStatus() != QProcess::NormalExit || panel.exitCode() != 0)
        err.prepend("did not end cleanly\n");
    return err;
}

void TestHearthlyOptions::dataDirOptionOpensTheProjectsOfThatFolderOnly()
{
    // The usual data directory holds one project of its own; it must be neither opened nor written.
    const QString home = m_scratch.filePath(QStringLiteral("home-data"));
    const QString usual = home + QStringLiteral("/Documents/hearthly/usual.hrp");
    // Port 1 and a maximized view make this project differ from the given one.
    const ProjectBuilder::Settings usualSettings = settings(1, QStringLiteral("maximized"));
    QVERIFY(ProjectBuilder(usual).config(usualSettings).file(QStringLiteral("main_config.xml"), HomePage).isValid());

    const QString data = m_scratch.filePath(QStringLiteral("panel data"));
    // The folder name contains a space, so the path must be passed as a single argument.
    const QString project = data + QStringLiteral("/given.hrp");
    // Without the geometry keys: the shutdown writes them back, which shows this folder was the one in use.
    QVERIFY(ProjectBuilder(project)
                .config(settings(m_sim.port(), QStringLiteral("normal")))
                .setting(QStringLiteral("posx"), QString())
                .file(QStringLiteral("main_config.xml"), HomePage)
                .isValid());

    // Qt's own options stay with Qt: the platform comes from the command line here.
    const QByteArray err = runUntilOpened(
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--data-dir"), data}, home);
    QVERIFY2(!err.startsWith("never authorized") && !err.startsWith("did not end cleanly"), err.constData());

    // A posx entry now exists, so the given project's configuration was the one written at
    // shutdown.
    QVERIFY(readFile(project + QStringLiteral("/config.xml")).contains("<posx value="));
    // The usual project still matches, byte for byte, the text the builder produces for its
    // settings.
    QCOMPARE(readFile(usual + QStringLiteral("/config.xml")), ProjectBuilder::configText(usualSettings));
    // Nothing new appeared beside the usual project in the default data folder.
    QCOMPARE(QDir(home + QStringLiteral("/Documents/hearthly")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"usual.hrp"});
}

// Each row gives the extra options, the view stored in the configuration, and the view the panel
// should log when it opens.
void TestHearthlyOptions::fullScreenStartKeepsTheStoredWindowView_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("storedView");
    QTest::addColumn<QString>("shownView");

    QTest::newRow("kiosk start over a normal window") << QStringList{"--fullscreen"} << "normal"
                                                      << "fullscreen";
    QTest::newRow("kiosk start over a maximized window") << QStringList{"--fullscreen"} << "maximized"
                                                         << "fullscreen";
    QTest::newRow("without the option") << QStringList() << "normal"
                                        << "normal";
}

void TestHearthlyOptions::fullScreenStartKeepsTheStoredWindowView()
{
    QFETCH(QStringList, options);
    QFETCH(QString, storedView);
    QFETCH(QString, shownView);

    // The data tag gives each row its own data folder, so the rows never share or overwrite a
    // project.
    const QString data = m_scratch.filePath(QStringLiteral("kiosk-%1").arg(QTest::currentDataTag()));
    const QString project = data + QStringLiteral("/kiosk.hrp");
    QVERIFY(ProjectBuilder(project)
                .config(settings(m_sim.port(), storedView))
                .file(QStringLiteral("main_config.xml"), HomePage)
                .isValid());

    const QByteArray err = runUntilOpened(options + QStringList{QStringLiteral("--data-dir"), data},
                                          m_scratch.filePath(QStringLiteral("home-kiosk")));
    QVERIFY2(!err.startsWith("never authorized") && !err.startsWith("did not end cleanly"), err.constData());
    // The info logging enabled in panelEnvironment makes this line appear in standard error.
    QVERIFY2(err.contains(QStringLiteral("window view %1").arg(shownView).toUtf8()), err.constData());

    const QByteArray saved = readFile(project + QStringLiteral("/config.xml"));
    // Even after a full-screen run, the stored view is written back unchanged.
    QVERIFY2(saved.contains(QStringLiteral("<wndview value=\"%1\"/>").arg(storedView).toUtf8()), saved.constData());
    QVERIFY(saved.contains("<width value=\"640\"/>"));
    // A window that was not normal at the end keeps the normal geometry of the settings, position included.
    if (shownView != QLatin1String("normal"))
        QVERIFY2(saved.contains("<posy value=\"20\"/>"), saved.constData());
}

// Supplies main, which runs the private slots in declaration order. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestHearthlyOptions)
#include "tst_hearthlyoptions.moc"
