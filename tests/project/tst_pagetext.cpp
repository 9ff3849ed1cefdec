// A page file's text written straight from the records (PageFile::pageText, what a save writes) is byte for byte
// the text XmlDocument writes for the element tree of the same records (PageFile::pageTree): on the demo house, a
// generated project, the test fixtures, every control type with odd values on every attribute, and random trees.

#include "boolcontrolv1.h"
#include "controlattributes.h"
#include "controltypes.h"
#include "floorstructv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "projectbuilder.h"
#include "projectgenerator.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "xmldocument.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopedPointer>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// The reference text: the element tree PageFile::pageTree builds from the records, serialized by
// XmlDocument::toByteArray, against which every test below compares PageFile::pageText.
QByteArray treeText(const MainStructV1 *root)
{
    return XML::XmlDocument::toByteArray(PageFile::pageTree(root));
}

// The first differing line of two texts, for a failure message.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    // Both texts are split on '\n' and walked up to the longer line count; QList::value gives an
    // empty line past the end, so an extra line is compared against an empty one.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i);
        const QByteArray right = e.value(i);
        // Each side is cut to 600 bytes so the 7003-character entry of oddTexts does not flood the
        // failure message.
        if (left != right)
            return "line " + QByteArray::number(i + 1) + "\n  written: " + left.left(600) +
                   "\n  tree:    " + right.left(600);
    }
    // Reached when every line compares equal yet the texts differ, for example "a\n" against "a":
    // the first splits into "a" and an empty line, and value(1) of the second is also empty.
    return "same lines, different sizes";
}

// The do/while(false) makes the macro one statement, so it is usable under an unbraced if. The
// argument is evaluated twice, once by each writer, so it must have no side effects. QVERIFY2
// returns from the calling test function on failure, so the macro belongs only in void test slots.
#define COMPARE_TEXTS(root)                                                                                            \
    do {                                                                                                               \
        const QByteArray written_ = PageFile::pageText(root);                                                          \
        const QByteArray tree_ = treeText(root);                                                                       \
        QVERIFY2(written_ == tree_, firstDifference(written_, tree_).constData());                                     \
    } while (false)

// Texts a writer must neither garble nor let break the markup.
QStringList oddTexts()
{
    // Twenty entries: a null string, markup and entity text, control characters ending in NUL,
    // unpaired and reversed surrogates, non-characters, leading and trailing spaces, and a
    // 7003-character mix. Both writers must agree on each, whatever they do with characters XML
    // cannot carry.
    return {
        QString(),
        QStringLiteral("Living room"),
        QStringLiteral("\"double\" and 'single' quotes"),
        QStringLiteral("<room name=\"x\">&amp;</room> a>b<c & d"),
        QStringLiteral("]]> <!-- not a comment --> <?pi?>"),
        QStringLiteral("&#10; &lt; already escaped"),
        QStringLiteral("tab\there, line\nbreak, return\r\nend"),
        QString::fromUtf16(u"controls \u0001\u0008\u000b\u000c\u001b\u001f del \u007f nul:") + QChar(0),
        QString::fromUtf16(u"K\u00fcche \u00b7 Stra\u00dfe \u00f1 \u00e9\u00e8 \u20ac 100"),
        QString::fromUtf16(u"\u5bdd\u5ba4 \u0421\u043f\u0430\u043b\u044c\u043d\u044f \u05d7\u05d3\u05e8"),
        QString::fromUtf16(u"emoji \U0001F600 \U0001F3E0 edge \U00010000 \U0010FFFF"),
        QString(QChar(0xd800)) + QStringLiteral(" lone high"),
        QStringLiteral("lone low ") + QChar(0xdc00),
        QString(QChar(0xdc00)) + QChar(0xd800) + QStringLiteral(" reversed pair"),
        QStringLiteral("high at the end ") + QChar(0xdbff),
        QString::fromUtf16(u"non-characters \ufffe \uffff replacement \ufffd bom \ufeff"),
        QStringLiteral("  leading and trailing spaces  "),
        QString(4000, QLatin1Char('x')) + QStringLiteral("<&>") + QString(3000, QChar(0x00e9)),
        QStringLiteral("img/lamp on.png"),
        QStringLiteral("#FF00ff"),
    };
}

// Number texts as a file could hold them: each attribute decodes them in its own way.
QStringList oddNumbers()
{
    // Twenty-nine entries: out-of-range and overflowing integers, signed zero, the largest and
    // smallest doubles, nan and inf, values near rounding edges, and words such as boolean and
    // type names that are not numbers at all.
    return {
        QStringLiteral("-1"),
        QStringLiteral("0"),
        QStringLiteral("-0"),
        QStringLiteral("2147483647"),
        QStringLiteral("-2147483648"),
        QStringLiteral("99999999999"),
        QStringLiteral("1e308"),
        QStringLiteral("-1.7976931348623157e308"),
        QStringLiteral("4.9406564584124654e-324"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QStringLiteral("-inf"),
        QStringLiteral("0.1"),
        QStringLiteral("0.30000000000000004"),
        QStringLiteral("-123456.789"),
        QStringLiteral("-0.0001"),
        QStringLiteral("0.00001"),
        QStringLiteral("999999.99995"),
        QStringLiteral("1000000"),
        QStringLiteral("33.333333333333336"),
        QStringLiteral("12345678901234567890"),
        QStringLiteral("true"),
        QStringLiteral("FALSE"),
        QStringLiteral("WORD"),
        QStringLiteral("DWORD"),
        QStringLiteral("right"),
        QStringLiteral("left"),
        QStringLiteral("alerts"),
        QStringLiteral("garbage"),
    };
}

// Every attribute of the control's table read from a text of the pool, starting at offset.
void fill(BaseControlV1 *control, const QStringList &pool, int offset)
{
    // A type without an attribute table keeps its default values.
    const ControlAttributes::Table *table = ControlAttributes::forType(control->controlType());
    if (!table)
        return;
    int i = offset;
    for (const auto &attribute : table->attributes()) {
        // Attribute k takes pool[(offset + k) % size]; with the 29 numbers and offset 27, the
        // attributes get entries 27, 28, 0, 1 and so on.
        const QString text = pool.at(i++ % pool.size());
        // Each attribute is handed its text through its own reader, as if the text had been parsed
        // from a file.
        attribute.read(control, QStringRef(&text));
    }
}

// The children some controls write: images of a boolcnt, items of a scenecnt.
void addChildren(BaseControlV1 *control, const QStringList &texts, int offset)
{
    if (auto *images = dynamic_cast<BoolControlV1 *>(control)) {
        // Five ids covering both int limits, -1, 0 and an ordinary value.
        const int ids[] = {std::numeric_limits<int>::min(), -1, 0, 7, std::numeric_limits<int>::max()};
        for (int i = 0; i < 5; ++i) {
            // Off images are inserted in id order min, -1, 0, 7, max. On images use ids[(i + 2) %
            // 5], which gives 0, 7, max, min, -1, with texts drawn at odd offsets, so the two
            // image lists differ in both order and text.
            images->insertOffImage(ids[i], texts.at((offset + i) % texts.size()));
            images->insertOnImage(ids[(i + 2) % 5], texts.at((offset + 2 * i + 1) % texts.size()));
        }
    } else if (auto *scenes = dynamic_cast<SceneControlV1 *>(control)) {
        // Item ids (i - 2) * 1000003 give -2000006, -1000003, 0 and 1000003.
        for (int i = 0; i < 4; ++i)
            scenes->appendSceneItem({(i - 2) * 1000003, texts.at((offset + i) % texts.size())});
    }
}

void fillPage(BaseRoomV1 *page, const QStringList &texts, int offset)
{
    // Every text field takes a consecutive pool entry starting at offset. The numbers derive from
    // offset: offset 2 gives pageID INT_MAX, showScenes false, drawRect false, posX 24.69, posY
    // -0.002, zIndex -2.5e-7, width 2000 and height -2.
    const QString at = texts.at(offset % texts.size());
    page->setName(at);
    page->setTextB(texts.at((offset + 1) % texts.size()));
    page->setFontColor(texts.at((offset + 2) % texts.size()));
    page->setImage(texts.at((offset + 3) % texts.size()));
    page->setFoneColor(texts.at((offset + 4) % texts.size()));
    page->setCont_image(texts.at((offset + 5) % texts.size()));
    page->setPageID(offset % 2 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max());
    page->setShowScenes(offset % 2);
    page->setDrawRect(offset % 3 == 0);
    page->setPosX(offset * 12.345);
    page->setPosY(-offset * 0.001);
    page->setZIndex(offset % 2 ? 1e300 : -2.5e-7);
    page->setWidth(offset * 1000);
    page->setHeight(-offset);
    // Two scenes, the second with a null name, so an empty scene entry is written as well.
    page->addScene(texts.at((offset + 6) % texts.size()));
    page->addScene(QString());
}

MainStructV1 *newRoot(const QString &fileName)
{
    // The project kind comes from the file name through kindOfFile. The caller owns the returned
    // root and wraps it in a QScopedPointer.
    auto *root = new MainStructV1;
    root->setProjectKind(MainStructV1::kindOfFile(fileName));
    root->setFileName(fileName);
    return root;
}

} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    void demoHousePagesGiveTheTreesText_data();
    void demoHousePagesGiveTheTreesText();
    void generatedProjectGivesTheTreesText();
    void fixturesGiveTheTreesText_data();
    void fixturesGiveTheTreesText();
    void everyControlWithOddValuesGivesTheTreesText_data();
    void everyControlWithOddValuesGivesTheTreesText();
    void oddPagesScenesAndRemovedRecordsGiveTheTreesText();
    void randomTreesGiveTheTreesText();
    void savedFileHoldsTheTreesText();
};

void TestPageText::demoHousePagesGiveTheTreesText_data()
{
    QTest::addColumn<QString>("path");
    // The folder is read from HEARTHLY_SOURCE_DIR. If the variable is unset, the path becomes
    // "/demo/house.hrp" and the check below fails with that path in its message.
    const QDir demo(qEnvironmentVariable("HEARTHLY_SOURCE_DIR") + QStringLiteral("/demo/house.hrp"));
    const QStringList files = demo.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // Without this check, a missing demo would give a data set with no rows, and the test would
    // pass having checked nothing.
    QVERIFY2(files.contains(QStringLiteral("light_config.xml")), qPrintable("no demo house in " + demo.path()));
    for (const QString &name : files) {
        // config.xml is the settings file, not a page, so it gets no row.
        if (name != QLatin1String("config.xml"))
            QTest::newRow(qPrintable(name)) << demo.filePath(name);
    }
}

void TestPageText::demoHousePagesGiveTheTreesText()
{
    QFETCH(QString, path);
    const QFileInfo info(path);
    // The folder and the file name are passed separately; the tree returned is owned here.
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(info.absolutePath(), info.fileName()));
    // Guards against a read that silently gave an empty tree, on which both writers would agree
    // trivially.
    QVERIFY(root->controls().size() + root->floors().size() > 0);
    COMPARE_TEXTS(root.data());
}

void TestPageText::generatedProjectGivesTheTreesText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProjectGenerator generator;
    // 60 pages of 45 controls each are requested; the checks below confirm the output is large
    // enough to matter.
    generator.setPages(60);
    generator.setControlsPerPage(45);
    QVERIFY2(generator.generate(dir.path()), qPrintable(generator.errorString()));
    QVERIFY(generator.pageFiles().size() >= 4);
    int controls = 0;
    // Controls are counted in rooms only; the 1000 minimum shows the comparisons really covered
    // many controls.
    for (const QString &fileName : generator.pageFiles()) {
        QScopedPointer<MainStructV1> root(PageFile::readPageFile(dir.path(), fileName));
        for (const FloorStructV1 *floor : root->floors()) {
            for (const RoomStructV1 *room : floor->rooms())
                controls += room->controlCount();
        }
        COMPARE_TEXTS(root.data());
    }
    QVERIFY(controls >= 1000);
}

void TestPageText::fixturesGiveTheTreesText_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &folder : {QStringLiteral("data/roundtrip"), QStringLiteral("data/hostile")}) {
        // QFINDTESTDATA finds each fixture folder relative to the test, and every file in it
        // becomes one row.
        const QDir dir(QFileInfo(QFINDTESTDATA(folder)).absoluteFilePath());
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(folder + '/' + name)) << dir.filePath(name);
    }
}

void TestPageText::fixturesGiveTheTreesText()
{
    QFETCH(QString, path);
    QFile source(path);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // Under each kind of name: scene names are kept in light and heat trees only.
    for (const QString &fileName :
         QStringList{"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml"}) {
        // A fresh ProjectBuilder folder for each name, holding only that one file under that name.
        ProjectBuilder project;
        project.file(fileName, bytes);
        QScopedPointer<MainStructV1> root(PageFile::readPageFile(project.folder(), fileName));
        COMPARE_TEXTS(root.data());
    }
}

void TestPageText::everyControlWithOddValuesGivesTheTreesText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("numbers");
    // Two rows for each record type, named after its element, one for each pool.
    for (const int type : ControlTypes::recordTypes()) {
        const QByteArray name = ControlTypes::elementOfType(type).toLatin1();
        QTest::newRow((name + " texts").constData()) << type << false;
        QTest::newRow((name + " numbers").constData()) << type << true;
    }
}

void TestPageText::everyControlWithOddValuesGivesTheTreesText()
{
    QFETCH(int, type);
    QFETCH(bool, numbers);
    const QStringList pool = numbers ? oddNumbers() : oddTexts();
    QScopedPointer<MainStructV1> root(newRoot(QStringLiteral("light_config.xml")));
    auto *floor = new FloorStructV1;
    root->appendFloor(floor);
    auto *room = new RoomStructV1;
    floor->appendRoom(room);
    // One control per value of the pool, each attribute shifted by one: every attribute meets every value.
    for (int i = 0; i < pool.size(); ++i) {
        BaseControlV1 *control = ControlTypes::create(type);
        QVERIFY(control);
        fill(control, pool, i);
        addChildren(control, oddTexts(), i);
        // Control i goes to pages[i % 3], so the controls rotate through the root, the floor and
        // the room.
        BaseRoomV1 *const pages[] = {root.data(), floor, room};
        pages[i % 3]->appendControl(control);
    }
    COMPARE_TEXTS(root.data());
    // Not the empty text both writers would give for a tree without controls.
    QVERIFY(PageFile::pageText(root.data()).count('\n') > pool.size());
}

void TestPageText::oddPagesScenesAndRemovedRecordsGiveTheTreesText()
{
    const QStringList texts = oddTexts();
    // Named as a heat file, so its scene names are kept in the tree.
    QScopedPointer<MainStructV1> root(newRoot(QStringLiteral("heat_config.xml")));
    fillPage(root.data(), texts, 0);
    // offset grows by one for every floor and room, so the 20 pages under the root take offsets 1
    // to 20 and differ from one another in texts and numbers.
    int offset = 1;
    for (int f = 0; f < 4; ++f) {
        auto *floor = new FloorStructV1;
        fillPage(floor, texts, offset++);
        // The third floor is marked removed, as is the second room of every floor.
        floor->setIsRemoved(f == 2);
        root->appendFloor(floor);
        for (int r = 0; r < 4; ++r) {
            auto *room = new RoomStructV1;
            fillPage(room, texts, offset++);
            room->setIsRemoved(r == 1);
            floor->appendRoom(room);
            for (const int type : ControlTypes::recordTypes()) {
                BaseControlV1 *control = ControlTypes::create(type);
                // offset has already moved past this room's own value, and adding type gives each
                // control a different start in the pool.
                fill(control, texts, offset + type);
                // About a quarter of the controls are marked removed, depending on offset + type.
                control->setIsRemoved((offset + type) % 4 == 0);
                room->appendControl(control);
            }
        }
        // A floor with no rooms and no controls, and a room with neither controls nor scenes.
        if (f == 3) {
            auto *bare = new RoomStructV1;
            floor->appendRoom(bare);
        }
    }
    // A trailing floor with nothing set and no rooms.
    root->appendFloor(new FloorStructV1);
    COMPARE_TEXTS(root.data());

    // Nothing but a root, and no root at all.
    QScopedPointer<MainStructV1> bare(newRoot(QStringLiteral("main_config.xml")));
    COMPARE_TEXTS(bare.data());
    // Both writers must accept a null root and give the same text for it.
    COMPARE_TEXTS(nullptr);
}

void TestPageText::randomTreesGiveTheTreesText()
{
    // A fixed seed, so a failure can be replayed; printed so the run says which trees it checked.
    const quint32 seed = 0x5eed1e55u;
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    // 20 texts, 29 numbers and 4 plain values: 53 entries in all.
    QStringList pool = oddTexts() + oddNumbers();
    pool << QStringLiteral("12.5") << QStringLiteral("640") << QStringLiteral("img/a.png") << QString();
    const QVector<int> types = ControlTypes::recordTypes();
    const QStringList fileNames{"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml"};
    for (int round = 0; round < 60; ++round) {
        QScopedPointer<MainStructV1> root(newRoot(fileNames.at(round % 4)));
        // Adds 0 to 11 controls of random types, each removed with chance 1/8. Every random draw
        // here and below moves the sequence on, so adding or reordering a call changes every later
        // tree built for this seed.
        const auto addControls = [&](BaseRoomV1 *page) {
            const int count = random.bounded(12);
            for (int c = 0; c < count; ++c) {
                BaseControlV1 *control = ControlTypes::create(types.at(random.bounded(types.size())));
                fill(control, pool, random.bounded(pool.size()));
                addChildren(control, pool, random.bounded(pool.size()));
                control->setIsRemoved(random.bounded(8) == 0);
                page->appendControl(control);
            }
        };
        // The root is filled half the time and rooms three times in four, so pages left at their
        // defaults also get written.
        if (random.bounded(2))
            fillPage(root.data(), pool, random.bounded(pool.size()));
        addControls(root.data());
        // 0 to 4 floors, each with 0 to 4 rooms; floors and rooms are each removed with chance
        // 1/6.
        const int floors = random.bounded(5);
        for (int f = 0; f < floors; ++f) {
            auto *floor = new FloorStructV1;
            fillPage(floor, pool, random.bounded(pool.size()));
            floor->setIsRemoved(random.bounded(6) == 0);
            root->appendFloor(floor);
            addControls(floor);
            const int rooms = random.bounded(5);
            for (int r = 0; r < rooms; ++r) {
                auto *room = new RoomStructV1;
                if (random.bounded(4))
                    fillPage(room, pool, random.bounded(pool.size()));
                room->setIsRemoved(random.bounded(6) == 0);
                floor->appendRoom(room);
                addControls(room);
            }
        }
        COMPARE_TEXTS(root.data());
    }
}

void TestPageText::savedFileHoldsTheTreesText()
{
    QScopedPointer<MainStructV1> root(newRoot(QStringLiteral("light_config.xml")));
    fillPage(root.data(), oddTexts(), 3);
    for (const int type : ControlTypes::recordTypes()) {
        BaseControlV1 *control = ControlTypes::create(type);
        fill(control, oddTexts(), type);
        root->appendControl(control);
    }
    ProjectBuilder project;
    // An older page file is already there, so the save must replace it rather than create it.
    project.file("light_config.xml", "<subsystems name=\"old\"/>");
    QVERIFY(PageFile::writePageFile(root.data(), project.folder(), "light_config.xml"));
    // The file on disk must hold exactly the tree's text, byte for byte.
    QCOMPARE(project.read("light_config.xml"), treeText(root.data()));
    // Nothing beside it: the temporary file became the page file.
    QCOMPARE(QDir(project.folder()).entryList(QDir::Files), QStringList{"light_config.xml"});
}

QTEST_GUILESS_MAIN(TestPageText)
#include "tst_pagetext.moc"
