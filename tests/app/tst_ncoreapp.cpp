// The core object: loading a project folder, the image lookup with its shared decoded-image cache, the sound
// table and saving the open project.

#include "controlimages.h"
#include "controltexts.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "projectbuilder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

// Drives the NCoreApp singleton through one project folder built in initTestCase, which holds a
// ru_RU settings file with a sound table, two page files and an 8 by 6 red picture. Every slot
// fetches the same instance, so state carries over between slots, which Qt Test runs in
// declaration order. The no-project check therefore has to come first, and the saving test
// rewrites settings and page files that the last test reloads. Images come from loadImage, whose
// decoded pictures are shared until the file on disk changes. ControlImages and ControlTexts are
// checked to follow whichever folder loadProject opened last.
class TestNCoreApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsInEnglishWithoutProject();
    void loadImageResolvesNames_data();
    void loadImageResolvesNames();
    void eachFileIsDecodedOnceUntilItChanges();
    void folderWithoutSettingsKeepsTheOpenProject();
    void loadProjectReadsSettingsLanguageAndPages();
    void soundPathFollowsTheSoundTable_data();
    void soundPathFollowsTheSoundTable();
    void openingAnotherProjectSavesTheOpenOne();
    void controlWidgetsFollowTheOpenProjectWithoutAPage();

private:
    // Folder shared by all slots; eachFileIsDecodedOnceUntilItChanges replaces and restores its
    // picture, and openingAnotherProjectSavesTheOpenOne rewrites its settings and main page on
    // disk.
    ProjectBuilder m_project;
};

void TestNCoreApp::initTestCase()
{
    NResources::init();
    QVERIFY(m_project.isValid());
    // Sound number 2 is listed twice so soundPathFollowsTheSoundTable can check that the first
    // entry wins; ru_RU is the language later slots expect after loading this folder.
    m_project.file(QStringLiteral("config.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <language value="ru_RU"/>
 <ipaddress value="127.0.0.1"/>
 <sound value="1" fileName="sounds/bell.wav"/>
 <sound value="2" fileName="sounds/siren.wav"/>
 <sound value="2" fileName="sounds/second.wav"/>
</config>
)");
    // The textB "Home" on this page is what rooms().mainProject() is later compared against.
    m_project.page(QStringLiteral("main_config.xml"), QString(), QStringLiteral(R"(name="home" textB="Home")"));
    m_project.page(QStringLiteral("Light_config.xml"), QString(), QStringLiteral(R"(textB="Lighting")"));
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(QDir().mkpath(m_project.path(QStringLiteral("img"))));
    // This picture is the reference for the project-file rows and is the content the cache test
    // puts back after replacing it.
    QVERIFY(picture.save(m_project.path(QStringLiteral("img/red.png"))));
}

void TestNCoreApp::startsInEnglishWithoutProject()
{
    // Must run before any loadProject, since the singleton keeps the last project; with no folder
    // set, saveProject reports failure.
    NCoreApp *core = NCoreApp::instance();
    QCOMPARE(core, NCoreApp::instance());
    QCOMPARE(core->locale().language(), QStringLiteral("en_US"));
    QVERIFY(core->projectDir().isEmpty());
    QVERIFY(!core->saveProject());
}

void TestNCoreApp::loadImageResolvesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowNull");
    QTest::addColumn<QString>("expected"); // "null", "placeholder", or the path of the expected picture

    QTest::newRow("empty name, null allowed") << QString() << true << "null";
    QTest::newRow("empty name") << QString() << false << "placeholder";
    QTest::newRow("none, null allowed") << QStringLiteral("none") << true << "null";
    QTest::newRow("none") << QStringLiteral("none") << false << "placeholder";
    QTest::newRow("resource") << QStringLiteral(":/resources/home.png") << false << ":/resources/home.png";
    QTest::newRow("missing resource, null allowed") << QStringLiteral(":/resources/nothing.png") << true << "null";
    QTest::newRow("project file") << QStringLiteral("img/red.png") << false << "project:img/red.png";
    QTest::newRow("missing project file") << QStringLiteral("img/blue.png") << false << "placeholder";
    QTest::newRow("missing project file, null allowed") << QStringLiteral("img/blue.png") << true << "null";
}

void TestNCoreApp::loadImageResolvesNames()
{
    QFETCH(QString, name);
    QFETCH(bool, allowNull);
    QFETCH(QString, expected);
    NCoreApp *core = NCoreApp::instance();
    // Loaded on every row so that relative names such as img/red.png resolve against the test
    // folder.
    QVERIFY(core->loadProject(m_project.folder()));
    const QImage image = core->loadImage(name, allowNull);
    if (expected == QLatin1String("null")) {
        QVERIFY(image.isNull());
        return;
    }
    // Placeholder rows compare with the built-in no_image resource; "project:img/red.png" drops
    // its 8-character prefix through mid(8) and becomes the absolute path of img/red.png in the
    // test folder.
    QString path = expected == QLatin1String("placeholder") ? QStringLiteral(":/resources/no_image.png") : expected;
    if (path.startsWith(QLatin1String("project:")))
        path = m_project.path(path.mid(8));
    const QImage reference(path);
    QVERIFY(!reference.isNull());
    QCOMPARE(image, reference);
}

void TestNCoreApp::eachFileIsDecodedOnceUntilItChanges()
{
    NCoreApp *core = NCoreApp::instance();
    QVERIFY(core->loadProject(m_project.folder()));
    const QImage first = core->loadImage(QStringLiteral("img/red.png"));
    const QImage second = core->loadImage(QStringLiteral("img/red.png"));
    // One decode: both lookups share the same pixels.
    QCOMPARE(first.cacheKey(), second.cacheKey());
    // Resource pictures are shared through the same cache as project files.
    QCOMPARE(core->loadImage(QStringLiteral(":/resources/menu.png")).cacheKey(),
             core->loadImage(QStringLiteral(":/resources/menu.png")).cacheKey());

    // A picture replaced on disk is read again.
    QImage green(10, 10, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString path = m_project.path(QStringLiteral("img/red.png"));
    QVERIFY(QFile::remove(path));
    QVERIFY(green.save(path));
    // A 10 by 10 result proves a fresh decode rather than the cached 8 by 6 picture.
    const QImage third = core->loadImage(QStringLiteral("img/red.png"));
    QCOMPARE(third.size(), QSize(10, 10));
    QCOMPARE(third.pixelColor(1, 1), QColor(Qt::green));

    // Putting the 8 by 6 red picture back keeps later rows and
    // controlWidgetsFollowTheOpenProjectWithoutAPage, which expect red pixels, independent of this
    // slot.
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(QFile::remove(path));
    QVERIFY(red.save(path));
}

void TestNCoreApp::folderWithoutSettingsKeepsTheOpenProject()
{
    NCoreApp *core = NCoreApp::instance();
    QVERIFY(core->loadProject(m_project.folder()));
    const int pages = core->rooms().pageCount();
    QVERIFY(pages > 0);
    ProjectBuilder empty;
    empty.page(QStringLiteral("main_config.xml"), QString());
    // A folder with a page but no config.xml is refused; configurationPath is cleared while the
    // loaded pages and the ru_RU language stay.
    QVERIFY(!core->loadProject(empty.folder()));
    QVERIFY(core->configurationPath().isEmpty());
    QCOMPARE(core->rooms().pageCount(), pages);
    QCOMPARE(core->locale().language(), QStringLiteral("ru_RU"));
}

void TestNCoreApp::loadProjectReadsSettingsLanguageAndPages()
{
    NCoreApp *core = NCoreApp::instance();
    QVERIFY(core->loadProject(m_project.folder()));
    // projectDir ends with a separator, so relative names can be appended directly, as
    // soundPathFollowsTheSoundTable does.
    QCOMPARE(core->projectDir(), m_project.folder() + QDir::separator());
    QCOMPARE(core->configurationPath(), QFileInfo(m_project.path(QStringLiteral("config.xml"))).absoluteFilePath());
    QCOMPARE(core->locale().language(), QStringLiteral("ru_RU"));
    // Page files sorted ignoring case, without the settings file.
    QCOMPARE(core->projectFiles(), (QStringList{"Light_config.xml", "main_config.xml"}));
    QVERIFY(core->rooms().mainProject());
    QCOMPARE(core->rooms().mainProject()->textB(), QStringLiteral("Home"));
}

void TestNCoreApp::soundPathFollowsTheSoundTable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("first") << 1 << QStringLiteral("sounds/bell.wav");
    QTest::newRow("first entry of a number listed twice") << 2 << QStringLiteral("sounds/siren.wav");
    QTest::newRow("no entry") << 3 << QString();
    QTest::newRow("zero") << 0 << QString();
}

void TestNCoreApp::soundPathFollowsTheSoundTable()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    NCoreApp *core = NCoreApp::instance();
    QVERIFY(core->loadProject(m_project.folder()));
    // Example: number 2 gives projectDir() + "sounds/siren.wav"; numbers 0 and 3 have no entry and
    // give a null string.
    QCOMPARE(core->soundPath(number), file.isEmpty() ? QString() : core->projectDir() + file);
}

void TestNCoreApp::openingAnotherProjectSavesTheOpenOne()
{
    NCoreApp *core = NCoreApp::instance();
    QVERIFY(core->loadProject(m_project.folder()));
    // A setting and a page marked modified are both changed, so the save made on switching must
    // cover config.xml and the page file.
    core->settings().setValue(NAppSettings::WndView, QStringLiteral("maximized"));
    core->rooms().mainProject()->setTextB(QStringLiteral("Home sweet home"));
    core->rooms().mainProject()->setIsModified(true);

    ProjectBuilder other;
    other.config();
    // Loading another folder writes the open project back first; other.config() gives that folder
    // a settings file so the load succeeds.
    QVERIFY(core->loadProject(other.folder()));
    QVERIFY(m_project.read(QStringLiteral("config.xml")).contains(R"(<wndview value="maximized"/>)"));
    QVERIFY(m_project.read(QStringLiteral("main_config.xml")).contains("Home sweet home"));
    // The untouched page file is left as it was.
    QVERIFY(m_project.read(QStringLiteral("Light_config.xml")).contains(R"(textB="Lighting")"));
    // Reloading reads the saved text back; from here on the main page on disk reads "Home sweet
    // home".
    QVERIFY(core->loadProject(m_project.folder()));
    QCOMPARE(core->rooms().mainProject()->textB(), QStringLiteral("Home sweet home"));
}

void TestNCoreApp::controlWidgetsFollowTheOpenProjectWithoutAPage()
{
    NCoreApp *core = NCoreApp::instance();
    // The widgets take the core's catalogue from the start, and each opened project's folder, with no page built.
    QCOMPARE(ControlTexts::catalogue(), &core->locale());
    ProjectBuilder other;
    other.config();
    QVERIFY(core->loadProject(other.folder()));
    // The other folder has no img/red.png, so the widget lookup yields a null image.
    QCOMPARE(ControlImages::projectFolder(), other.folder() + QDir::separator());
    QVERIFY(ControlImages::image(QStringLiteral("img/red.png")).isNull());
    QVERIFY(core->loadProject(m_project.folder()));
    QCOMPARE(ControlImages::projectFolder(), core->projectDir());
    QCOMPARE(ControlImages::image(QStringLiteral("img/red.png")).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(ControlTexts::language(), QStringLiteral("ru_RU"));
    // Widget texts come from the same catalogue as the core's locale.
    QCOMPARE(ControlTexts::text(61141), core->locale().text(61141));
}

QTEST_MAIN(TestNCoreApp)
#include "tst_ncoreapp.moc"
