/*
 * Tests ProjectStorage's choice of data folder (hearthly under the documents location, the
 * executable's folder as fallback, or a run-wide override), its listing of project folders and
 * page files, its file lookup, and its project removal. init points the documents location at a
 * fresh temporary folder and creates hearthly inside it. cleanup clears the override and the
 * documents location, since both are settings held by ProjectStorage itself that would otherwise
 * carry over into the next test.
 */
#include "projectstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProjectStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataDirectoryIsHearthlyInDocuments();
    void dataDirectoryFallsBackToTheExecutableFolderAndIsNeverCreated();
    void dataDirectoryOverrideWinsForTheRunUntilCleared();
    void projectNamesListOnlyHrpFoldersSortedIgnoringCase();
    void removeProjectDeletesTheFolderWithItsContent();
    void removeProjectRefusesAnythingButAProjectFolder_data();
    void removeProjectRefusesAnythingButAProjectFolder();
    void removeProjectNeverFollowsLinksInside();
    void findFileReturnsAnExistingFileOnly();
    void pageFilesListXmlFilesWithoutTheSettingsFile();

private:
    bool touch(const QString &path, const QByteArray &content = "x");

    QScopedPointer<QTemporaryDir> m_documents;
    QString m_data;
};

// Creates or truncates the file; false if opening fails or the content is not written whole.
bool TestProjectStorage::touch(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void TestProjectStorage::init()
{
    m_documents.reset(new QTemporaryDir);
    QVERIFY(m_documents->isValid());
    ProjectStorage::setDocumentsLocation(m_documents->path());
    // The data folder, made before each test; the fallback test removes it again.
    m_data = m_documents->filePath("hearthly");
    QVERIFY(QDir().mkpath(m_data));
}

void TestProjectStorage::cleanup()
{
    // Clearing the override and the documents location keeps one test's settings from reaching the
    // next.
    ProjectStorage::setDataDirectoryOverride(QString());
    ProjectStorage::setDocumentsLocation(QString());
}

void TestProjectStorage::dataDirectoryIsHearthlyInDocuments()
{
    QCOMPARE(ProjectStorage::dataDirectory(), QDir(m_data).absolutePath());
}

void TestProjectStorage::dataDirectoryFallsBackToTheExecutableFolderAndIsNeverCreated()
{
    QVERIFY(QDir(m_data).removeRecursively());
    // With hearthly gone, the executable's folder is used, and looking it up must not create
    // hearthly again.
    QCOMPARE(ProjectStorage::dataDirectory(), QCoreApplication::applicationDirPath());
    QVERIFY(!QFileInfo::exists(m_data));

    // A plain file of that name is not a data directory either.
    QVERIFY(touch(m_data));
    QCOMPARE(ProjectStorage::dataDirectory(), QCoreApplication::applicationDirPath());
}

void TestProjectStorage::dataDirectoryOverrideWinsForTheRunUntilCleared()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    QVERIFY(QDir(other.path()).mkdir("given.hrp"));
    QVERIFY(QDir(m_data).mkdir("usual.hrp"));

    // Given relative to the working folder, as on a command line; kept absolute.
    const QString saved = QDir::currentPath();
    // The working folder is changed only while the relative name is given and is restored before
    // the lookup. The matching absolute path shows the name was resolved when it was set.
    QVERIFY(QDir::setCurrent(QFileInfo(other.path()).absolutePath()));
    ProjectStorage::setDataDirectoryOverride(QFileInfo(other.path()).fileName());
    QVERIFY(QDir::setCurrent(saved));
    QCOMPARE(ProjectStorage::dataDirectory(), QFileInfo(other.path()).absoluteFilePath());
    QCOMPARE(ProjectStorage::projectNames(), QStringList{"given.hrp"});

    ProjectStorage::setDataDirectoryOverride(QString());
    QCOMPARE(ProjectStorage::dataDirectory(), QDir(m_data).absolutePath());
    QCOMPARE(ProjectStorage::projectNames(), QStringList{"usual.hrp"});
}

void TestProjectStorage::projectNamesListOnlyHrpFoldersSortedIgnoringCase()
{
    QDir data(m_data);
    QVERIFY(data.mkdir("new.hrp"));
    QVERIFY(data.mkdir("Beta.hrp"));
    QVERIFY(data.mkdir("alpha.hrp"));
    QVERIFY(data.mkdir("notes"));
    QVERIFY(data.mkdir("archive.hrpa"));
    QVERIFY(touch(data.filePath("old.hrp")));
    // A link named like a project, pointing to a real project folder.
    QVERIFY(QFile::link(data.filePath("alpha.hrp"), data.filePath("linked.hrp")));

    // Only real folders ending in .hrp are listed: the plain file, the .hrpa folder, the bare
    // folder and the link are all left out. The sort ignores case, so Beta falls between alpha and
    // new.
    QCOMPARE(ProjectStorage::projectNames(), (QStringList{"alpha.hrp", "Beta.hrp", "new.hrp"}));
}

void TestProjectStorage::removeProjectDeletesTheFolderWithItsContent()
{
    QDir data(m_data);
    QVERIFY(data.mkpath("house.hrp/img/deep"));
    QVERIFY(touch(data.filePath("house.hrp/config.xml")));
    QVERIFY(touch(data.filePath("house.hrp/img/deep/a.png")));
    QVERIFY(data.mkdir("other.hrp"));

    QVERIFY(ProjectStorage::removeProject("house.hrp"));
    QVERIFY(!QFileInfo::exists(data.filePath("house.hrp")));
    QCOMPARE(ProjectStorage::projectNames(), QStringList{"other.hrp"});
}

void TestProjectStorage::removeProjectRefusesAnythingButAProjectFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("dot dot") << QString("..");
    QTest::newRow("climbing") << QString("../victim.hrp");
    QTest::newRow("nested climb") << QString("house.hrp/../../victim.hrp");
    // %1 becomes the documents path, giving an absolute path to a real .hrp folder outside the
    // data folder.
    QTest::newRow("absolute") << QString("%1/victim.hrp");
    QTest::newRow("backslash") << QString("..\\victim.hrp");
    QTest::newRow("not a project") << QString("keep");
    QTest::newRow("bare suffix") << QString(".hrp");
    QTest::newRow("plain file") << QString("old.hrp");
    QTest::newRow("symlink to folder") << QString("link.hrp");
    QTest::newRow("missing") << QString("missing.hrp");
}

void TestProjectStorage::removeProjectRefusesAnythingButAProjectFolder()
{
    QFETCH(QString, name);
    if (name.contains("%1"))
        name = name.arg(m_documents->path());

    QDir data(m_data);
    QDir documents(m_documents->path());
    // The same fixture is built for every row, and all of it must still be there after the refused
    // removal.
    QVERIFY(documents.mkpath("victim.hrp"));
    QVERIFY(touch(documents.filePath("victim.hrp/precious")));
    QVERIFY(data.mkpath("keep"));
    QVERIFY(data.mkpath("house.hrp"));
    QVERIFY(data.mkpath(".hrp"));
    QVERIFY(touch(data.filePath("old.hrp")));
    // link.hrp leads to victim.hrp, which lies outside the data folder.
    QVERIFY(QFile::link(documents.filePath("victim.hrp"), data.filePath("link.hrp")));

    QVERIFY(!ProjectStorage::removeProject(name));
    QVERIFY(QFileInfo::exists(documents.filePath("victim.hrp/precious")));
    QVERIFY(QFileInfo(data.filePath("keep")).isDir());
    QVERIFY(QFileInfo(data.filePath("old.hrp")).isFile());
    QVERIFY(QFileInfo(data.filePath("link.hrp")).isSymLink());
}

void TestProjectStorage::removeProjectNeverFollowsLinksInside()
{
    QDir data(m_data);
    QDir documents(m_documents->path());
    QVERIFY(documents.mkpath("outside"));
    QVERIFY(touch(documents.filePath("outside/precious")));
    QVERIFY(data.mkpath("house.hrp"));
    // img inside the project links to a folder outside it. The removal must delete the link
    // without emptying its target.
    QVERIFY(QFile::link(documents.filePath("outside"), data.filePath("house.hrp/img")));

    QVERIFY(ProjectStorage::removeProject("house.hrp"));
    QVERIFY(!QFileInfo::exists(data.filePath("house.hrp")));
    QVERIFY(QFileInfo::exists(documents.filePath("outside/precious")));
}

void TestProjectStorage::findFileReturnsAnExistingFileOnly()
{
    QDir data(m_data);
    QVERIFY(data.mkpath("house.hrp/sub"));
    QVERIFY(touch(data.filePath("house.hrp/config.xml")));
    const QString folder = data.filePath("house.hrp");

    // The result is the absolute path. A missing name, a folder, or an empty project folder each
    // give an empty string.
    QCOMPARE(ProjectStorage::findFile(folder, "config.xml"),
             QFileInfo(data.filePath("house.hrp/config.xml")).absoluteFilePath());
    QCOMPARE(ProjectStorage::findFile(folder, "missing.xml"), QString());
    QCOMPARE(ProjectStorage::findFile(folder, "sub"), QString());
    QCOMPARE(ProjectStorage::findFile(QString(), "config.xml"), QString());
}

void TestProjectStorage::pageFilesListXmlFilesWithoutTheSettingsFile()
{
    QDir data(m_data);
    // A folder named folder.xml is not a page file.
    QVERIFY(data.mkpath("house.hrp/folder.xml"));
    const QString folder = data.filePath("house.hrp");
    QVERIFY(touch(data.filePath("house.hrp/config.xml")));
    QVERIFY(touch(data.filePath("house.hrp/main_config.xml")));
    QVERIFY(touch(data.filePath("house.hrp/notes.txt")));
    // The settings file name passed in is left out, as are non-XML files and the folder.
    QCOMPARE(ProjectStorage::pageFiles(folder, "config.xml"), QStringList{"main_config.xml"});

    QVERIFY(touch(data.filePath("house.hrp/Light_config.xml")));
    QVERIFY(touch(data.filePath("house.hrp/heat_config.xml")));
    QVERIFY(QFile::link(data.filePath("house.hrp/main_config.xml"), data.filePath("house.hrp/linked.xml")));
    // The link is left out, and the sort ignores case, so Light_config.xml falls between heat and
    // main.
    QCOMPARE(ProjectStorage::pageFiles(folder, "config.xml"),
             (QStringList{"heat_config.xml", "Light_config.xml", "main_config.xml"}));
    // An empty folder argument gives an empty list.
    QCOMPARE(ProjectStorage::pageFiles(QString(), "config.xml"), QStringList());
}

QTEST_GUILESS_MAIN(TestProjectStorage)
#include "tst_projectstorage.moc"
