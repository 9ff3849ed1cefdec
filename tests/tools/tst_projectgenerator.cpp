/*
 * Tests the project generator both as a library class and as the hearthly-gen command-line tool,
 * checking its output by loading it back with RoomsV1 and XML::XmlDocument. The library tests
 * generate into a temporary folder and check page and control counts, that every record type
 * appears, the config file and the default pictures. They also check that saving an unchanged main
 * project reproduces main_config.xml byte for byte. The tool tests start the built binary through
 * QProcess and check exit codes 0 and 2, the error prefix on stderr, the refusal of a non-empty
 * folder and the help text.
 */
#include "basecontrolv1.h"
#include "controltypes.h"
#include "mainstructv1.h"
#include "projectgenerator.h"
#include "roomsv1.h"
#include "xmldocument.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestProjectGenerator : public QObject
{
    Q_OBJECT

private slots:
    void generatedProjectLoadsWithEveryControlType();
    void generatedProjectRewritesUnchanged();
    void commandLineRejectsBadArguments_data();
    void commandLineRejectsBadArguments();
    void commandLineWritesTheRequestedProject();

private:
    // The binary path is fixed at compile time from HEARTHLY_BINARY_DIR.
    static QString tool() { return QStringLiteral(HEARTHLY_BINARY_DIR "/tools/gen/hearthly-gen"); }
};

void TestProjectGenerator::generatedProjectLoadsWithEveryControlType()
{
    QTemporaryDir dir;
    ProjectGenerator generator;
    generator.setPages(33);
    generator.setControlsPerPage(21);
    QVERIFY2(generator.generate(dir.path()), qPrintable(generator.errorString()));
    // The 33 pages are spread over five page files, which RoomsV1 sorts into main, light and heat
    // projects and two others.
    QCOMPARE(generator.pageFiles().size(), 5);

    RoomsV1 rooms;
    QVERIFY(rooms.load(dir.path(), generator.pageFiles()));
    QCOMPARE(rooms.pageCount(), 33);
    QVERIFY(rooms.mainProject() && rooms.lightProject() && rooms.heatProject());
    QCOMPARE(rooms.otherProjects().size(), 2);
    QSet<int> types;
    for (BaseRoomV1 *page : rooms.pages()) {
        QCOMPARE(page->controlCount(), 21);
        for (BaseControlV1 *control : page->controls())
            types.insert(control->controlType());
    }
    // Every record type must appear on some page; a missing one fails with its element name.
    for (int type : ControlTypes::recordTypes())
        QVERIFY2(types.contains(type), qPrintable(ControlTypes::elementOfType(type)));

    XML::XmlDocument config;
    QVERIFY(config.readFile(dir.filePath("config.xml")));
    QCOMPARE(config.root()->name(), QString("config"));
    QCOMPARE(config.root()->text("version"), QString("2"));
    for (const QString &picture : ProjectGenerator::defaultPictures())
        QVERIFY2(!QImage(dir.filePath("img/" + picture)).isNull(), qPrintable(picture));
}

void TestProjectGenerator::generatedProjectRewritesUnchanged()
{
    QTemporaryDir dir;
    ProjectGenerator generator;
    generator.setPages(12);
    generator.setControlsPerPage(20);
    QVERIFY(generator.generate(dir.path()));
    QFile file(dir.filePath("main_config.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    RoomsV1 rooms;
    rooms.load(dir.path(), generator.pageFiles());
    // Marking the main project modified makes saveModified write it, and the file must come out
    // identical to what the generator wrote.
    rooms.mainProject()->setIsModified(true);
    QVERIFY(rooms.saveModified(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestProjectGenerator::commandLineRejectsBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder") << QStringList{} << "no project folder";
    QTest::newRow("two folders") << QStringList{"a", "b"} << "only one";
    QTest::newRow("pages not a number") << QStringList{"--pages", "many", "x"} << "--pages";
    QTest::newRow("pages zero") << QStringList{"--pages", "0", "x"} << "--pages";
    // 99999999999 is beyond the int range and must be rejected just like zero.
    QTest::newRow("pages huge") << QStringList{"--pages", "99999999999", "x"} << "--pages";
    QTest::newRow("controls negative") << QStringList{"--controls", "-1", "x"} << "--controls";
    QTest::newRow("unknown option") << QStringList{"--colour", "x"} << "Unknown option";
    QTest::newRow("missing value") << QStringList{"x", "--pages"} << "Missing value";
}

void TestProjectGenerator::commandLineRejectsBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QProcess process;
    // The process runs in an empty temporary folder, where a relative folder such as x would
    // appear if the tool wrote anything. The final check therefore shows that each rejection comes
    // before any writing.
    process.setWorkingDirectory(dir.path());
    process.start(tool(), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(error.startsWith("hearthly-gen: error: "), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestProjectGenerator::commandLineWritesTheRequestedProject()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("small.hrp");
    QProcess process;
    process.start(tool(), {"--pages", "7", "--controls", "3", folder});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    RoomsV1 rooms;
    // Loads the five page file names expected in the tool's output; pageAt(6) is the last of the
    // seven pages.
    rooms.load(folder, {"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml", "workshop.xml"});
    QCOMPARE(rooms.pageCount(), 7);
    QCOMPARE(rooms.pageAt(6)->controlCount(), 3);

    // A folder that is not empty is refused unless forced.
    process.start(tool(), {"--pages", "5", folder});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    // --force lets the tool write over the existing project, which then reloads with the new count
    // of 5.
    process.start(tool(), {"--force", "--pages", "5", folder});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    rooms.load(folder, {"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml", "workshop.xml"});
    QCOMPARE(rooms.pageCount(), 5);

    process.start(tool(), {"--help"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // --help exits with 0 and prints the option list on standard output.
    QVERIFY(process.readAllStandardOutput().contains("--controls"));
}

QTEST_GUILESS_MAIN(TestProjectGenerator)
#include "tst_projectgenerator.moc"
