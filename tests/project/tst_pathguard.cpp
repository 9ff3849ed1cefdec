// Files planted in a project folder as links or special files: saves never write through a link that leaves
// the folder (the old file stays), and reads never open a FIFO.

#include "mainstructv1.h"
#include "nappsettings.h"
#include "pagefile.h"
#include "pathguard.h"
#include "testfiles.h"
#include "xmldocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

using TestFiles::readFile;
using TestFiles::writeFile;

// Settings text with a version and a port; it is loaded before a save is attempted through a
// planted link.
const QByteArray Config = "<?xml version=\"1.0\"?>\n<config version=\"2\"><ipport value=\"1502\"/></config>\n";
// A page holding one lamp control, which the link test counts after reading it back.
const QByteArray Page = "<?xml version=\"1.0\"?>\n<subsystems name=\"home\"><lamp name=\"l\"/></subsystems>\n";

} // namespace

class TestPathGuard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void insideOrOutside_data();
    void insideOrOutside();
    void savesRefuseLinksLeavingTheFolder_data();
    void savesRefuseLinksLeavingTheFolder();
    void linksWithinTheFolderAreSavedThrough();
    void readsRefuseSpecialFilesWithoutBlocking_data();
    void readsRefuseSpecialFilesWithoutBlocking();
    void writesRefuseLinksAndSpecialFiles_data();
    void writesRefuseLinksAndSpecialFiles();
    void boundedReadsTakeTheFileNotTheBound_data();
    void boundedReadsTakeTheFileNotTheBound();

private:
    // init replaces this each test; resetting the pointer deletes the previous temporary folder
    // with its contents, so every test starts with fresh folders.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_project;
    QString m_outside;
};

void TestPathGuard::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The project and the outside folder are siblings in one temporary folder, so a link or ".."
    // can lead from one to the other.
    m_project = m_dir->filePath("house.hrp");
    m_outside = m_dir->filePath("elsewhere");
    QVERIFY(QDir().mkpath(m_project));
    QVERIFY(QDir().mkpath(m_outside));
}

void TestPathGuard::insideOrOutside_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("linkTarget"); // relative to the temporary folder; empty: no link
    QTest::addColumn<bool>("inside");

    QTest::newRow("plain file") << "config.xml" << QString() << true;
    QTest::newRow("new file in new folder") << "Archive/Out_01_01_26.csv" << QString() << true;
    QTest::newRow("dot dot out") << "../elsewhere/x" << QString() << false;
    QTest::newRow("link out") << "config.xml" << "elsewhere/victim.xml" << false;
    // The link's target does not exist, yet following it still leaves the project.
    QTest::newRow("dangling link out") << "config.xml" << "elsewhere/new.xml" << false;
    QTest::newRow("link within") << "config.xml" << "house.hrp/real.xml" << true;
    QTest::newRow("folder link out") << "Archive/x.csv" << "elsewhere" << false;
    // Archive links to elsewhere, so Archive/../x.csv resolves to the temporary folder itself and
    // lies outside. Read literally, the same path would be house.hrp/x.csv and inside.
    QTest::newRow("dots taken after a link, not before") << "Archive/../x.csv" << "elsewhere" << false;
    QTest::newRow("dots within") << "img/../config.xml" << QString() << true;
}

void TestPathGuard::insideOrOutside()
{
    QFETCH(QString, relative);
    QFETCH(QString, linkTarget);
    QFETCH(bool, inside);
    // Both targets are written for every row, since init gave a fresh folder.
    QVERIFY(writeFile(m_outside + "/victim.xml", "precious"));
    QVERIFY(writeFile(m_project + "/real.xml", "real"));
    if (!linkTarget.isEmpty()) {
        // The link takes the place of the first path component: for "Archive/x.csv" it is
        // house.hrp/Archive.
        const QString linkName = m_project + "/" + relative.section('/', 0, 0);
        QVERIFY(QFile::link(m_dir->filePath(linkTarget), linkName));
    }
    QCOMPARE(PathGuard::staysInside(m_project, m_project + "/" + relative), inside);
}

void TestPathGuard::savesRefuseLinksLeavingTheFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("settings") << "config.xml";
    QTest::newRow("page file") << "main_config.xml";
}

void TestPathGuard::savesRefuseLinksLeavingTheFolder()
{
    QFETCH(QString, fileName);
    const QString victim = m_outside + "/victim.xml";
    QVERIFY(writeFile(victim, "precious"));
    const QString planted = m_project + "/" + fileName;
    QVERIFY(QFile::link(victim, planted));

    // QTest::ignoreMessage also makes the test fail if this warning is never emitted, so the
    // refusal must be reported as well as enforced.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not saving .*" + fileName + " - it is a link that leads out"));
    if (fileName == "config.xml") {
        NAppSettings settings;
        // The settings are loaded from a regular file and changed, then saved through the planted
        // link.
        QVERIFY(writeFile(m_project + "/real.xml", Config));
        QVERIFY(settings.load(m_project + "/real.xml"));
        settings.setValue(NAppSettings::Timeout, 900);
        QVERIFY(!settings.save(planted));
    } else {
        MainStructV1 root;
        root.setName("home");
        root.setFileName(fileName);
        QVERIFY(!PageFile::writePageFile(&root, m_project, fileName));
    }
    // The link's target is untouched, and the link itself was not replaced by a regular file.
    QCOMPARE(readFile(victim), QByteArray("precious"));
    QVERIFY(QFileInfo(planted).isSymLink());
}

void TestPathGuard::linksWithinTheFolderAreSavedThrough()
{
    QVERIFY(writeFile(m_project + "/pages/main.xml", Page));
    // The link points to a file inside the project, so a save through it is allowed.
    QVERIFY(QFile::link(m_project + "/pages/main.xml", m_project + "/main_config.xml"));
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(m_project, "main_config.xml"));
    QCOMPARE(root->controls().size(), 1);
    root->setName("renamed");
    QVERIFY(PageFile::writePageFile(root.data(), m_project, "main_config.xml"));
    // The write went through the link to the real file under pages/.
    QVERIFY(readFile(m_project + "/pages/main.xml").contains("renamed"));
}

void TestPathGuard::readsRefuseSpecialFilesWithoutBlocking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("directory") << "directory";
    QTest::newRow("link to a fifo") << "link";
    QTest::newRow("character device") << "device";
}

void TestPathGuard::readsRefuseSpecialFilesWithoutBlocking()
{
    QFETCH(QString, kind);
    QString path = m_project + "/config.xml";
    if (kind == "fifo") {
        // Opening a FIFO for reading blocks until a writer appears; the timer check at the end
        // catches a guard that opens before it checks the file type.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "link") {
        QCOMPARE(::mkfifo(QFile::encodeName(m_outside + "/pipe").constData(), 0600), 0);
        QVERIFY(QFile::link(m_outside + "/pipe", path));
    } else {
        // A character device that never ends, so an unguarded read would never reach end of file.
        path = "/dev/zero";
    }
    QElapsedTimer timer;
    timer.start();
    QFile file;
    QCOMPARE(PathGuard::openForRead(file, path), PathGuard::Open::NotRegular);
    XML::XmlDocument document;
    QVERIFY(!document.readFile(path));
    NAppSettings settings;
    QVERIFY(!settings.load(path));
    // The page reader still returns a root, since it is dereferenced, but one with no controls.
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName()));
    QVERIFY(root->controls().isEmpty());
    QVERIFY(timer.elapsed() < 5000);
}

void TestPathGuard::writesRefuseLinksAndSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("append");
    QTest::newRow("fifo, append") << "fifo" << true;
    QTest::newRow("fifo, write") << "fifo" << false;
    QTest::newRow("link, append") << "link" << true;
    QTest::newRow("link, write") << "link" << false;
    QTest::newRow("device, write") << "device" << false;
}

void TestPathGuard::writesRefuseLinksAndSpecialFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, append);
    const QString path = m_project + "/target";
    const QString victim = m_outside + "/victim";
    QVERIFY(writeFile(victim, "precious"));
    QString target = path;
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link")
        QVERIFY(QFile::link(victim, path));
    else
        target = "/dev/null";
    QFile file;
    const PathGuard::Open result =
        append ? PathGuard::openForAppend(file, target) : PathGuard::openForWrite(file, target);
    QCOMPARE(result, PathGuard::Open::NotRegular);
    // After a refusal the file is left closed, and the link's target keeps its content.
    QVERIFY(!file.isOpen());
    QCOMPARE(readFile(victim), QByteArray("precious"));

    // A regular file is opened, and truncated only for writing.
    QVERIFY(writeFile(m_project + "/plain", "abc"));
    QFile plain;
    QCOMPARE(append ? PathGuard::openForAppend(plain, m_project + "/plain")
                    : PathGuard::openForWrite(plain, m_project + "/plain"),
             PathGuard::Open::Opened);
    plain.write("d");
    plain.close();
    // The file held "abc": an append gives "abcd", while a write truncates first and gives "d".
    QCOMPARE(readFile(m_project + "/plain"), append ? QByteArray("abcd") : QByteArray("d"));
}


void TestPathGuard::boundedReadsTakeTheFileNotTheBound_data()
{
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << 0 << qint64(100) << 0;
    QTest::newRow("well inside") << 1000 << qint64(64 * 1024 * 1024) << 1000;
    QTest::newRow("exactly the bound") << 70000 << qint64(70000) << 70000;
    // One byte past the bound says the file is too large; nothing more is read.
    QTest::newRow("past the bound") << 200000 << qint64(70000) << 70001;
    QTest::newRow("larger than one chunk") << 300000 << qint64(1000000) << 300000;
}

void TestPathGuard::boundedReadsTakeTheFileNotTheBound()
{
    QFETCH(int, fileSize);
    QFETCH(qint64, limit);
    QFETCH(int, expected);
    // Filled with a repeating a to z pattern, so bytes read out of order fail the content
    // comparison.
    QByteArray bytes(fileSize, Qt::Uninitialized);
    for (int i = 0; i < fileSize; ++i)
        bytes[i] = char('a' + i % 26);
    const QString path = m_project + "/file.xml";
    QVERIFY(TestFiles::writeFile(path, bytes));
    QFile file;
    QCOMPARE(PathGuard::openForRead(file, path), PathGuard::Open::Opened);
    const QByteArray read = PathGuard::readBounded(file, limit);
    QCOMPARE(read.size(), expected);
    // The bytes read must be the file's own prefix, not only the right count.
    QCOMPARE(read, bytes.left(expected));
    // Memory follows the file: a 64 MiB bound does not reserve 64 MiB for a 1000-byte file.
    QVERIFY(read.capacity() <= qMax(expected, 1) * 2);
}

QTEST_GUILESS_MAIN(TestPathGuard)
#include "tst_pathguard.moc"
