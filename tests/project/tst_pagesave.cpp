// Saving one page file at a time: only the changed file is written, and a process killed at any moment
// while it saves leaves every page file as the old or the new version, never a torn one.
//
// The kill test runs this same executable as the saving process ("--child FOLDER FIRST"): it loads the
// project, then edits and saves one page file after another and reports each finished save on stdout.

#include "dynamiccontrolv1.h"
#include "floorstructv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "projectbuilder.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "xmldocument.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace {

const QStringList PageFiles{"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml"};

// Version k of the project changes page file k % 4 only, with a caption whose length varies so that
// consecutive versions of a file differ in size.
int fileOfVersion(int version)
{
    return version % PageFiles.size();
}

QString captionOf(int version)
{
    return QStringLiteral("v%1-").arg(version) + QString((version * 37) % 3000, QLatin1Char('x'));
}

MainStructV1 *treeNamed(RoomsV1 &rooms, const QString &fileName)
{
    QList<MainStructV1 *> roots = rooms.otherProjects();
    roots << rooms.mainProject() << rooms.lightProject() << rooms.heatProject();
    for (MainStructV1 *root : roots) {
        if (root && root->fileName() == fileName)
            return root;
    }
    return nullptr;
}

// The saving process: applies versions first, first + 1, ... and prints "saved K" after each save.
int runChild(const QString &folder, int first)
{
    RoomsV1 rooms;
    if (!rooms.load(folder, PageFiles))
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int version = first;; ++version) {
        MainStructV1 *root = treeNamed(rooms, PageFiles.at(fileOfVersion(version)));
        if (!root)
            return 4;
        root->setTextB(captionOf(version));
        root->setIsModified(true);
        if (!rooms.savePageFile(root, folder))
            return 5;
        std::printf("saved %d\n", version);
        std::fflush(stdout);
    }
}

ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString lamps(int count)
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<lamp name=\"lamp%1\" textB=\"Lamp %1\" lmpNumber=\"%2\" posX=\"%3\" posY=\"5\"/>")
                    .arg(i)
                    .arg(i % 60 + 1)
                    .arg(i % 90);
    return body;
}

} // namespace

class TestPageSave : public QObject
{
    Q_OBJECT

private slots:
    void savesOnlyThePageFileOfTheChangedPage_data();
    void savesOnlyThePageFileOfTheChangedPage();
    void aSavedTreeIsNoLongerModified();
    void aPageOfNoTreeIsNotSaved();
    void aFailedSaveKeepsTheMarksForTheNextSave();
    void aKilledSaveLeavesTheOldOrTheNewFile();
};

void TestPageSave::savesOnlyThePageFileOfTheChangedPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("floor");
    QTest::addColumn<int>("room");
    QTest::newRow("root of the main tree") << "main_config.xml" << -1 << -1;
    QTest::newRow("floor of the lighting tree") << "light_config.xml" << 0 << -1;
    QTest::newRow("room of the heating tree") << "heat_config.xml" << 1 << 0;
    QTest::newRow("room of another tree") << "garden.xml" << 0 << 1;
}

void TestPageSave::savesOnlyThePageFileOfTheChangedPage()
{
    QFETCH(QString, file);
    QFETCH(int, floor);
    QFETCH(int, room);
    ProjectBuilder project;
    const QString floors = "<floor name=\"F0\"><room name=\"R0\"/><room name=\"R1\"/></floor>"
                           "<floor name=\"F1\"><room name=\"R2\"/></floor>";
    for (const QString &name : PageFiles)
        project.page(name, floors + lamps(3), QStringLiteral("name=\"%1\"").arg(name));
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), PageFiles, ControlAddressing(344, 182)));

    QMap<QString, QByteArray> before;
    QMap<QString, ino_t> inodes;
    for (const QString &name : PageFiles) {
        before[name] = project.read(name);
        inodes[name] = inodeOf(project.path(name));
    }
    MainStructV1 *root = treeNamed(rooms, file);
    QVERIFY(root);
    BaseRoomV1 *page = root;
    if (floor >= 0)
        page = root->floors().at(floor);
    if (room >= 0)
        page = root->floors().at(floor)->rooms().at(room);
    page->setTextB("Edited on the panel");
    page->setIsModified(true);
    QCOMPARE(rooms.treeOf(page), root);

    QVERIFY(rooms.savePageFile(page, project.folder()));
    for (const QString &name : PageFiles) {
        if (name == file) {
            QVERIFY(project.read(name).contains("textB=\"Edited on the panel\""));
            QVERIFY(inodeOf(project.path(name)) != inodes[name]); // replaced in one step, not rewritten in place
        } else {
            QCOMPARE(project.read(name), before[name]);
            QCOMPARE(inodeOf(project.path(name)), inodes[name]); // not even rewritten with the same bytes
        }
    }
    // The file reads back with the edit and the project's lamp addresses.
    RoomsV1 again;
    QVERIFY(again.load(project.folder(), PageFiles, ControlAddressing(344, 182)));
    auto *lamp = dynamic_cast<DynamicControlV1 *>(treeNamed(again, file)->controlAt(0));
    QVERIFY(lamp);
    QCOMPARE(lamp->byteAddress(), dynamic_cast<DynamicControlV1 *>(treeNamed(rooms, file)->controlAt(0))->byteAddress());
}

void TestPageSave::aSavedTreeIsNoLongerModified()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"F\"><room name=\"R\"/></floor>")
        .page("garden.xml", "<floor name=\"G\"/>", "name=\"garden\"");
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), {"main_config.xml", "garden.xml"}));
    BaseRoomV1 *room = rooms.mainProject()->floors().at(0)->rooms().at(0);
    room->setIsModified(true);
    rooms.otherProjects().at(0)->setIsModified(true);
    QVERIFY(rooms.savePageFile(room, project.folder()));
    QVERIFY(!room->isModified());
    // The other tree keeps its mark: shutdown still writes it.
    QVERIFY(rooms.otherProjects().at(0)->isModified());
    const ino_t main = inodeOf(project.path("main_config.xml"));
    QVERIFY(rooms.saveModified(project.folder()));
    QCOMPARE(inodeOf(project.path("main_config.xml")), main);
    QVERIFY(!rooms.otherProjects().at(0)->isModified());
    QVERIFY(!rooms.saveModified(project.folder()));
}

void TestPageSave::aPageOfNoTreeIsNotSaved()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"F\"/>");
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), {"main_config.xml"}));
    MainStructV1 stranger;
    QVERIFY(!rooms.treeOf(&stranger));
    QVERIFY(!rooms.treeOf(nullptr));
    QVERIFY(!rooms.savePageFile(&stranger, project.folder()));
    QVERIFY(!rooms.savePageFile(nullptr, project.folder()));
}

void TestPageSave::aFailedSaveKeepsTheMarksForTheNextSave()
{
    ProjectBuilder project;
    project.page("main_config.xml", "<floor name=\"F\"/>");
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), {"main_config.xml"}));
    BaseRoomV1 *floor = rooms.mainProject()->floors().at(0);
    floor->setTextB("Kept");
    floor->setIsModified(true);
    const QByteArray before = project.read("main_config.xml");
    // A folder in place of the page file: the save cannot replace it.
    QVERIFY(QFile::remove(project.path("main_config.xml")));
    QVERIFY(QDir(project.folder()).mkdir("main_config.xml"));
    QVERIFY(!rooms.savePageFile(floor, project.folder()));
    QVERIFY(floor->isModified());
    QVERIFY(QDir(project.folder()).rmdir("main_config.xml"));
    QVERIFY(project.file("main_config.xml", before).isValid());
    QVERIFY(rooms.savePageFile(floor, project.folder()));
    QVERIFY(!floor->isModified());
    QVERIFY(project.read("main_config.xml").contains("textB=\"Kept\""));
}

void TestPageSave::aKilledSaveLeavesTheOldOrTheNewFile()
{
    // Pages of a few hundred controls, so that a save takes long enough to be caught half-way.
    ProjectBuilder project;
    for (const QString &name : PageFiles)
        project.page(name, "<floor name=\"F\"><room name=\"R\"/></floor>" + lamps(300),
                     QStringLiteral("name=\"%1\" textB=\"initial\"").arg(name));
    QMap<QString, QByteArray> initial;
    for (const QString &name : PageFiles)
        initial[name] = project.read(name);

    // The bytes the saving process writes for each version, computed here from the same edits.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    for (const QString &name : PageFiles)
        QVERIFY(QFile::copy(project.path(name), scratch.filePath(name)));
    RoomsV1 model;
    QVERIFY(model.load(scratch.path(), PageFiles));
    const auto expected = [&model](int version) {
        MainStructV1 *root = treeNamed(model, PageFiles.at(fileOfVersion(version)));
        root->setTextB(captionOf(version));
        return XML::XmlDocument::toByteArray(PageFile::pageTree(root));
    };

    const QRegularExpression captionPattern(QStringLiteral("textB=\"v(\\d+)-x*\""));
    QMap<QString, int> committed; // the newest version each file must hold at least
    int next = 1;
    int kills = 0;
    int unreported = 0; // saves finished but not yet reported when the process died
    QRandomGenerator random(20261213);
    while (kills < 220) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", project.folder(), QString::number(next)});
        QVERIFY(child.waitForStarted(5000));
        QVERIFY2(child.waitForReadyRead(10000), "the saving process did not start");
        QVERIFY(child.readLine().startsWith("ready"));
        // Anywhere from before the first save to a few dozen saves in.
        QThread::usleep(random.bounded(40000));
        ::kill(child.processId(), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        ++kills;

        int announced = next - 1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("saved "))
                announced = qMax(announced, line.mid(6).toInt());
        }
        for (int version = next; version <= announced; ++version)
            committed[PageFiles.at(fileOfVersion(version))] = version;

        for (const QString &name : PageFiles) {
            const QByteArray bytes = project.read(name);
            int version = 0;
            if (bytes != initial[name]) {
                const QRegularExpressionMatch match = captionPattern.match(QString::fromUtf8(bytes));
                QVERIFY2(match.hasMatch(), qPrintable(name + " is torn after kill " + QString::number(kills)));
                version = match.captured(1).toInt();
                QCOMPARE(PageFiles.at(fileOfVersion(version)), name);
                // At most the one save that was under way when the process died, past what it reported.
                QVERIFY(version <= announced + 1);
                QVERIFY2(bytes == expected(version),
                         qPrintable(name + " differs from version " + QString::number(version)));
                if (version > announced)
                    ++unreported;
            }
            QVERIFY2(version >= committed.value(name), qPrintable(name + " lost a finished save"));
            std::unique_ptr<MainStructV1> reread(PageFile::readPageFile(project.folder(), name));
            QVERIFY2(reread, qPrintable(name + " does not read back"));
        }
        // The next process goes on from past anything this one may have written.
        next = announced + PageFiles.size() + 1;
    }
    QVERIFY(kills >= 200);
    qInfo("%d kills, %d saves in all; %d times a save the process never reported was found whole", kills,
          next - 1, unreported);
    // A killed save leaves at most its temporary file behind; the project still opens.
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), PageFiles));
    QCOMPARE(rooms.pageCount(), 3 * PageFiles.size());
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestPageSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagesave.moc"
