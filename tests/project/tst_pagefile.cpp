/*
 * Tests the page-file layer, which turns XML elements into control records and page trees and
 * turns them back into XML. Single controls go through PageFile::readControl and
 * PageFile::controlElement. Whole files go through readPageFile and writePageFile, and element
 * trees go through readPageTree and pageTree. Most tests read something, write it back, and
 * compare the text or an indented dump of it. The parse and describeTree helpers supply element
 * input and a comparable dump, ProjectBuilder supplies a throwaway folder for page files, and
 * fixture files under data/roundtrip and data/hostile drive the round-trip, bounds and
 * malformed-input checks.
 */
#include "boolcontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "floorstructv1.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "palettecontrolv1.h"
#include "projectbuilder.h"
#include "resbtcontrolv1.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "weathercontrolv1.h"
#include "xmldocument.h"

#include <QScopedPointer>
#include <QtTest>
#include <functional>

using XML::NodeElement;
using XML::NodeElementPtr;

namespace {

// Parses a string and returns its root element, or a null pointer when readString fails, so
// callers can check the result with QVERIFY.
NodeElementPtr parse(const QString &text)
{
    XML::XmlDocument doc;
    return doc.readString(text) ? doc.root() : NodeElementPtr();
}

// Reads one control element into a page of the given kind; the page owns the record.
BaseControlV1 *readOne(RoomStructV1 &page, const QString &xml)
{
    // Each call appends another record to the same page, so tests that reuse one page see
    // controlCount grow while controlAt(0) stays the first record read.
    return PageFile::readControl(parse(xml), &page);
}

// Dumps an element tree as text with one line per element, indented one space per depth level, and
// each attribute written as " key=value" in the attribute map's key order. Two trees with the same
// dump have the same shape, names and attribute text, and the number of newlines equals the number
// of elements.
QString describeTree(const NodeElementPtr &element, int depth = 0)
{
    QString text = QString(depth, ' ') + element->name();
    const auto &attributes = element->attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        text += QString(" %1=%2").arg(it.key(), it.value().toString());
    text += '\n';
    // Children are dumped in their stored order, so reordering siblings changes the dump.
    for (const NodeElementPtr &child : element->children())
        text += describeTree(child, depth + 1);
    return text;
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name.
class TestPageFile : public QObject
{
    Q_OBJECT

private slots:

    void everyControlElementKeepsItsAttributes_data();
    void everyControlElementKeepsItsAttributes();
    void missingAttributeRules();
    void valueEncodings_data();
    void valueEncodings();
    void typeDAndTextAlignAreExact();
    void systTypeUnknownReadsNoneAndWritesEmpty();
    void cameraAndSystemNamesAreReadButNotWritten();
    void sceneElementsBelongToLightAndHeatTreesOnly();
    void boolcntImageChildren();
    void scenecntSceneChildrenKeepFileOrder();
    void lampAndPaletteAddressesComeFromTheSettings();
    void fixtureRoundTripsEveryElement();
    void writingSkipsRemovedPagesAndControls();
    void writingRefusesAMissingFile();
    void hostileFilesGiveEmptyOrPartialTrees_data();
    void hostileFilesGiveEmptyOrPartialTrees();
    void absurdValuesAreBounded();
    void garbageNumbersReadAsZero();
    void streamingReaderMatchesTheElementTreeReader_data();
    void streamingReaderMatchesTheElementTreeReader();
    void pagesWriteBackExactText_data();
    void pagesWriteBackExactText();
    void everyAttributeFixtureDiffersFromEveryDefault();
};

// Gives one row per control element name. Each row lists every attribute that element writes, with
// values already in the writer's format, so the written attribute map can equal the read map
// exactly.
void TestPageFile::everyControlElementKeepsItsAttributes_data()
{
    QTest::addColumn<QString>("xml");
    // Every element, with every attribute of its row, in written form.
    const QString pos = "posX=\"1.5\" posY=\"2\" zIndex=\"0.5\"";
    // The shared position text has a fractional posX and zIndex and a whole posY, so both number
    // forms must survive the round trip.
    QTest::newRow("lamp")
        << "<lamp name=\"n\" textB=\"t\" " + pos +
               " dimmer=\"true\" isSlider=\"false\" imageOn=\"a\" imageOff=\"b\" sliderColor=\"red\" lmpNumber=\"3\"/>";
    QTest::newRow("switch") << "<switch name=\"n\" textB=\"t\" " + pos +
                                   " imageOn=\"a\" imageScene=\"b\" swcNumber=\"2\"/>";
    QTest::newRow("sensor") << "<sensor name=\"n\" textB=\"t\" " + pos +
                                   " imageOn=\"a\" imageOff=\"b\" imageDis=\"c\" snrNumber=\"4\"/>";
    QTest::newRow("heat")
        << "<heat name=\"n\" textB=\"t\" " + pos +
               " width=\"10\" height=\"11\" swcNumber=\"2\" fontColor=\"red\" titleColor=\"blue\" fontSize=\"9\""
               " showRound=\"false\" image=\"i\" imageMinus=\"m\" imagePlus=\"p\"/>";
    QTest::newRow("resbt")
        << "<resbt name=\"n\" textB=\"t\" " + pos +
               " imageOn=\"a\" imageOff=\"b\" byteAddress=\"7\" val=\"3\" typeD=\"DWORD\" writeval=\"4\"/>";
    QTest::newRow("boolcnt")
        << "<boolcnt name=\"n\" textB=\"t\" " + pos +
               " imageOn=\"a\" imageOff=\"b\" byteAddress=\"9\" bitNumber=\"7\" isReadOnly=\"true\""
               " onePass=\"false\" interval=\"100\"/>";
    QTest::newRow("bytecnt")
        << "<bytecnt name=\"n\" textB=\"t\" " + pos +
               " isReadOnly=\"false\" isEditable=\"true\" width=\"10\" height=\"11\" byteAddress=\"12\""
               " maximum=\"100\" minimum=\"-5\" precisionView=\"3\" step=\"0.25\" maxval=\"4095\" typeD=\"WORD\""
               " fontColor=\"a\" titleColor=\"b\" fontSize=\"8\" showRound=\"true\" image=\"i\""
               " imageMinus=\"m\" imagePlus=\"p\"/>";
    QTest::newRow("btncnt") << "<btncnt name=\"n\" textB=\"t\" " + pos +
                                   " width=\"10\" height=\"11\" image=\"i\" byteAddress=\"13\" bitNumber=\"5\"/>";
    QTest::newRow("textcnt") << "<textcnt name=\"n\" textB=\"t\" " + pos +
                                    " width=\"10\" height=\"11\" fontType=\"75\" fontColor=\"c\" fontFamily=\"Mono\""
                                    " fontSize=\"7\" showRound=\"true\" textAlign=\"right\"/>";
    QTest::newRow("syscontrol") << "<syscontrol fileName=\"f.xml\" textB=\"t\" " + pos +
                                       " systType=\"heat\" image=\"i\"/>";
    QTest::newRow("weather") << "<weather cityName=\"c\" cityId=\"42\" " + pos +
                                    " showRound=\"false\" fontColor=\"w\"/>";
    QTest::newRow("dyntextcnt")
        << "<dyntextcnt name=\"n\" textB=\"t\" " + pos +
               " width=\"10\" height=\"11\" fontType=\"50\" fontColor=\"c\" fontFamily=\"Arial\""
               " fontSize=\"6\" showRound=\"false\" byteAddress=\"15\" maximum=\"16\""
               " isEditable=\"true\" textAlign=\"center\"/>";
    // ipcam and avcam share one attribute set and differ only in the element name.
    const QString cam = " ipaddress=\"127.0.0.1\" " + pos +
                        " width=\"10\" height=\"11\" showptz=\"true\" port=\"81\" initial=\"/i\" ptzMoveLeft=\"/l\""
                        " ptzMoveRight=\"/r\" ptzMoveUp=\"/u\" ptzMoveDown=\"/d\" ptzMoveHome=\"/h\" ptzZoomIn=\"/zi\""
                        " ptzZoomOut=\"/zo\" login=\"u\" password=\"p\" fps=\"5\" showRound=\"true\"/>";
    QTest::newRow("ipcam") << "<ipcam camname=\"c\"" + cam;
    QTest::newRow("avcam") << "<avcam camname=\"c\"" + cam;
    // hslider and vslider likewise share one attribute set.
    const QString slider = " name=\"n\" textB=\"t\" typeD=\"WORD\" " + pos +
                           " maximum=\"10\" minimum=\"1\" maxval=\"99\" byteAddress=\"17\" width=\"10\" height=\"11\""
                           " step=\"0.5\" sliderImage=\"s\" backgroundImage=\"b\"/>";
    QTest::newRow("hslider") << "<hslider" + slider;
    QTest::newRow("vslider") << "<vslider" + slider;
    QTest::newRow("pincode")
        << "<pincode name=\"n\" fontColor=\"c\" fontSize=\"9\" byteAddress=\"19\" " + pos +
               " width=\"10\" height=\"11\" backImage=\"1\" ceImage=\"2\" enterImage=\"3\" oneImage=\"4\""
               " twoImage=\"5\" threeImage=\"6\" fourImage=\"7\" fiveImage=\"8\" sixImage=\"9\""
               " sevenImage=\"10\" eightImage=\"11\" nineImage=\"12\" zeroImage=\"13\"/>";
    QTest::newRow("palette") << "<palette name=\"n\" byteAddress=\"21\" width=\"10\" height=\"11\" " + pos +
                                    " isEditable=\"true\" brightnessWidth=\"5\" lmpNumber=\"2\"/>";
    QTest::newRow("scenecnt")
        << "<scenecnt name=\"n\" textB=\"t\" byteAddress=\"23\" width=\"10\" height=\"11\" " + pos +
               " isReadOnly=\"true\" isEditable=\"false\" showRound=\"false\" image=\"i\""
               " imageMinus=\"m\" imagePlus=\"p\" defaultText=\"d\" fontFamily=\"F\" fontType=\"60\""
               " fontColor=\"c\" fontSize=\"13\" titleFontFamily=\"T\" titleFontType=\"70\""
               " titleFontColor=\"tc\" titleFontSize=\"14\"/>";
    QTest::newRow("statuscnt") << "<statuscnt name=\"n\" textB=\"t\" imageOn=\"a\" imageOff=\"b\" " + pos + "/>";
}

void TestPageFile::everyControlElementKeepsItsAttributes()
{
    QFETCH(QString, xml);
    const NodeElementPtr element = parse(xml);
    QVERIFY(element);
    // Each row gets a fresh page, so a controlCount of 1 shows that readControl added exactly one
    // record.
    RoomStructV1 page;
    page.setProjectKind(BaseRoomV1::LIGHT);
    BaseControlV1 *control = PageFile::readControl(element, &page);
    QVERIFY(control);
    QCOMPARE(page.controlCount(), 1);
    // The record's type must map back to the element name it was read from.
    QCOMPARE(ControlTypes::elementOfType(control->controlType()), element->name());
    QCOMPARE(control->posX(), 1.5);
    QCOMPARE(control->zIndex(), 0.5);
    const NodeElementPtr written = PageFile::controlElement(control);
    QCOMPARE(written->name(), element->name());
    // Attributes compare as a map, so their order does not matter, but each value compares as
    // text. For example, posY must come back as 2 rather than 2.0, and no attribute may be added
    // or dropped.
    QCOMPARE(written->attributes(), element->attributes());
}

void TestPageFile::missingAttributeRules()
{
    // Every record read in this test goes onto this one page, and only the returned pointers are
    // checked.
    RoomStructV1 page;
    auto *lamp = static_cast<LightControlV1 *>(readOne(page, "<lamp/>"));
    QCOMPARE(lamp->zIndex(), 0.0);
    QCOMPARE(lamp->imageOn(), QString()); // a missing attribute overwrites the class default
    QCOMPARE(lamp->sliderColor(), QString());
    QCOMPARE(lamp->lmpNumber(), 0);

    // weather takes its textB from cityName and reads a missing showRound as true, unlike the lamp
    // fields above, which fall to empty or zero.
    auto *weather = static_cast<WeatherControlV1 *>(readOne(page, "<weather cityName=\"X\"/>"));
    QCOMPARE(weather->textB(), QString("X"));
    QVERIFY(weather->showRound());
    weather = static_cast<WeatherControlV1 *>(readOne(page, "<weather cityName=\"X\" showRound=\"false\"/>"));
    QVERIFY(!weather->showRound());

    // A missing writeval copies val (here 5), a missing typeD reads as 0, and an explicit writeval
    // takes precedence.
    auto *resbt = static_cast<ResbtControlV1 *>(readOne(page, "<resbt val=\"5\"/>"));
    QCOMPARE(resbt->writeval(), 5);
    QCOMPARE(resbt->typeD(), 0);
    resbt = static_cast<ResbtControlV1 *>(readOne(page, "<resbt val=\"5\" writeval=\"7\"/>"));
    QCOMPARE(resbt->writeval(), 7);

    // An empty or missing fontFamily reads as Arial for the textcnt, dyntextcnt and scenecnt
    // elements, while scenecnt's titleFontFamily stays empty.
    auto *text = static_cast<TextControlV1 *>(readOne(page, "<textcnt fontFamily=\"\"/>"));
    QCOMPARE(text->fontFamily(), QString("Arial"));
    QCOMPARE(static_cast<DynTextControlV1 *>(readOne(page, "<dyntextcnt/>"))->fontFamily(), QString("Arial"));
    auto *scene = static_cast<SceneControlV1 *>(readOne(page, "<scenecnt/>"));
    QCOMPARE(scene->fontFamily(), QString("Arial"));
    QCOMPARE(scene->titleFontFamily(), QString());

    // dataLength follows maximum, so maximum 40 gives a dataLength of 40.
    auto *dyn = static_cast<DynTextControlV1 *>(readOne(page, "<dyntextcnt maximum=\"40\"/>"));
    QCOMPARE(dyn->dataLength(), 40);

    // Page trees apply other defaults than controls do: a floor or room without zIndex reads 1.0,
    // and a floor under this main root gets kind 4.
    MainStructV1 root;
    root.setProjectKind(BaseRoomV1::MAIN);
    PageFile::readPageTree(parse("<subsystems><floor name=\"F1\"><room/></floor></subsystems>"), &root);
    FloorStructV1 *floor = root.floors().first();
    QCOMPARE(floor->zIndex(), 1.0);
    QCOMPARE(floor->width(), 0);
    QCOMPARE(floor->fontColor(), QString());
    QCOMPARE(floor->projectKind(), 4);
    QCOMPARE(floor->rooms().first()->zIndex(), 1.0);
    // readPageTree appends to the existing root, so the new floors land at indexes 1 and 2 after
    // F1. A zIndex of 1.5 falls back to 1.0, while 0.25 is kept.
    PageFile::readPageTree(parse("<subsystems><floor zIndex=\"1.5\"/><floor zIndex=\"0.25\"/></subsystems>"), &root);
    QCOMPARE(root.floors().at(1)->zIndex(), 1.0);
    QCOMPARE(root.floors().at(2)->zIndex(), 0.25);
}

// These rows pin toBool's rule: empty text, "0" and "false" in any letter case read as false, and
// every other text, including "no" and "00", reads as true.
void TestPageFile::valueEncodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("FaLsE") << "FaLsE" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("no") << "no" << true;
    QTest::newRow("00") << "00" << true;
}

void TestPageFile::valueEncodings()
{
    QFETCH(QString, text);
    // The encoder checks repeat on every row. fromDouble writes whole values without a decimal
    // point, keeps a leading minus, gives the short form 0.1, and keeps all twelve digits of
    // 123.456789012.
    QTEST(PageFile::toBool(text), "boolean");
    QCOMPARE(PageFile::fromBool(true), QString("true"));
    QCOMPARE(PageFile::fromBool(false), QString("false"));
    QCOMPARE(PageFile::fromDouble(120.0), QString("120"));
    QCOMPARE(PageFile::fromDouble(0.5), QString("0.5"));
    QCOMPARE(PageFile::fromDouble(0.1), QString("0.1"));
    QCOMPARE(PageFile::fromDouble(123.456789012), QString("123.456789012"));
    QCOMPARE(PageFile::fromDouble(-3), QString("-3"));
}

void TestPageFile::typeDAndTextAlignAreExact()
{
    // typeD names match only in exact upper case. Any other text, whether lower case or unknown,
    // reads as 0, and fromTypeD maps a value it does not know, such as 9, back to BYTE.
    QCOMPARE(PageFile::toTypeD("BYTE"), 0);
    QCOMPARE(PageFile::toTypeD("WORD"), 1);
    QCOMPARE(PageFile::toTypeD("DWORD"), 2);
    QCOMPARE(PageFile::toTypeD("word"), 0);
    QCOMPARE(PageFile::toTypeD("QWORD"), 0);
    QCOMPARE(PageFile::fromTypeD(0), QString("BYTE"));
    QCOMPARE(PageFile::fromTypeD(1), QString("WORD"));
    QCOMPARE(PageFile::fromTypeD(2), QString("DWORD"));
    QCOMPARE(PageFile::fromTypeD(9), QString("BYTE"));

    RoomStructV1 page;
    // The same exact-match rule applies when typeD arrives as an attribute on a control element.
    QCOMPARE(static_cast<ByteControlV1 *>(readOne(page, "<bytecnt typeD=\"word\"/>"))->typeD(), 0);
    // An unrecognised alignment such as "justify" reads as 132 and is written back as "center", so
    // the word does not survive the round trip.
    auto *text = static_cast<TextControlV1 *>(readOne(page, "<textcnt textAlign=\"justify\"/>"));
    QCOMPARE(text->textAlign(), 132);
    QCOMPARE(PageFile::controlElement(text)->text("textAlign"), QString("center"));
    QCOMPARE(PageFile::toTextAlign("left"), 1);
    QCOMPARE(PageFile::toTextAlign("right"), 2);
    // Case matters here as well: "Left" falls to the same 132 as any unknown word.
    QCOMPARE(PageFile::toTextAlign("Left"), 132);
    QCOMPARE(PageFile::fromTextAlign(1), QString("left"));
    QCOMPARE(PageFile::fromTextAlign(2), QString("right"));
    QCOMPARE(PageFile::fromTextAlign(4), QString("center"));
}

void TestPageFile::systTypeUnknownReadsNoneAndWritesEmpty()
{
    RoomStructV1 page;
    // A known systType name reads as its number (3 for alerts) and writes back under the same
    // name.
    auto *alerts = static_cast<SystemControlV1 *>(readOne(page, "<syscontrol systType=\"alerts\"/>"));
    QCOMPARE(alerts->systType(), 3);
    QCOMPARE(PageFile::controlElement(alerts)->text("systType"), QString("alerts"));
    // An unknown name reads as 111. The written element still carries a systType attribute, but
    // its text is empty, so the original word is lost.
    auto *unknown = static_cast<SystemControlV1 *>(readOne(page, "<syscontrol systType=\"garage\"/>"));
    QCOMPARE(unknown->systType(), 111);
    const NodeElementPtr written = PageFile::controlElement(unknown);
    QVERIFY(written->hasAttribute("systType"));
    QCOMPARE(written->text("systType"), QString());
}

void TestPageFile::cameraAndSystemNamesAreReadButNotWritten()
{
    RoomStructV1 page;
    // For both cameras and syscontrol, name is kept on the record but left off the written
    // element.
    for (const char *element : {"ipcam", "avcam", "syscontrol"}) {
        BaseControlV1 *control = readOne(page, QString("<%1 name=\"kept in memory\"/>").arg(element));
        QCOMPARE(control->name(), QString("kept in memory"));
        QVERIFY(!PageFile::controlElement(control)->hasAttribute("name"));
    }
    // weather ignores both name and textB on read; its textB comes only from cityName.
    auto *weather = readOne(page, "<weather name=\"ignored\" textB=\"ignored\"/>");
    QVERIFY(weather->name().isEmpty());
    QVERIFY(weather->textB().isEmpty());
}

void TestPageFile::sceneElementsBelongToLightAndHeatTreesOnly()
{
    // The same body is used under four file names: a scene at root, floor and room level, plus a
    // glscene at root.
    const QString body = "<scene textB=\"Root\"/><glscene textB=\"Global\"/>"
                         "<floor><scene textB=\"F\"/><room><scene textB=\"R\"/></room></floor>";
    ProjectBuilder project;
    project.page("main_config.xml", body)
        .page("light_config.xml", body)
        .page("heat_config.xml", body)
        .page("x.xml", body);
    // Each file reads with the kind its name gives. Only kinds 1 and 2 keep plain scene elements
    // at every level, while the glscene text is kept at root in every kind.
    for (const QString &file : project.pageFiles()) {
        QScopedPointer<MainStructV1> root(PageFile::readPageFile(project.folder(), file));
        const bool kept = root->projectKind() == 1 || root->projectKind() == 2;
        const QStringList rootScenes = kept ? QStringList{"Root", "Global"} : QStringList{"Global"};
        QCOMPARE(root->scenes(), rootScenes);
        QCOMPARE(root->floors().first()->scenes(), kept ? QStringList{"F"} : QStringList());
        QCOMPARE(root->floors().first()->rooms().first()->scenes(), kept ? QStringList{"R"} : QStringList());
        // Scene elements never become control records, whichever kind reads them.
        QCOMPARE(root->controlCount(), 0);
    }
}

void TestPageFile::boolcntImageChildren()
{
    RoomStructV1 page;
    // Only image children count, keyed by id. pathOff wins over pathOn on the same child, so id 3
    // lands only in the off map. The id 2 child, with neither path, adds nothing, and the picture
    // child is skipped.
    auto *boolcnt = static_cast<BoolControlV1 *>(
        readOne(page, "<boolcnt><image id=\"3\" pathOff=\"off3\" pathOn=\"ignored\"/><image id=\"1\" pathOn=\"on1\"/>"
                      "<image id=\"2\"/><picture id=\"4\" pathOn=\"x\"/><image id=\"0\" pathOff=\"off0\"/></boolcnt>"));
    QCOMPARE(boolcnt->offImages(), (QMap<int, QString>{{0, "off0"}, {3, "off3"}}));
    QCOMPARE(boolcnt->onImages(), (QMap<int, QString>{{1, "on1"}}));
    // The written children list off images in id order (0, then 3) followed by on images (1). Each
    // child carries its id and its single path, so three children come back from five input
    // children.
    const NodeElementPtr written = PageFile::controlElement(boolcnt);
    QCOMPARE(written->children().size(), 3);
    QCOMPARE(written->children().at(0)->attributes(), (QMap<QString, QVariant>{{"id", "0"}, {"pathOff", "off0"}}));
    QCOMPARE(written->children().at(1)->attributes(), (QMap<QString, QVariant>{{"id", "3"}, {"pathOff", "off3"}}));
    QCOMPARE(written->children().at(2)->attributes(), (QMap<QString, QVariant>{{"id", "1"}, {"pathOn", "on1"}}));
}

void TestPageFile::scenecntSceneChildrenKeepFileOrder()
{
    RoomStructV1 page;
    // scene children are kept in file order, and the other element is skipped. A non-numeric val
    // reads as 0, and a missing text reads as empty.
    auto *scene =
        static_cast<SceneControlV1 *>(readOne(page, "<scenecnt><scene val=\"5\" text=\"Five\"/><other/><scene "
                                                    "val=\"x\" text=\"Zero\"/><scene val=\"1\"/></scenecnt>"));
    QCOMPARE(scene->sceneItems().size(), 3);
    QCOMPARE(scene->sceneItems().at(0).value, 5);
    QCOMPARE(scene->sceneItems().at(0).text, QString("Five"));
    QCOMPARE(scene->sceneItems().at(1).value, 0);
    QCOMPARE(scene->sceneItems().at(2).text, QString());
    // The scene items are written back as scene children in the same order, with val as decimal
    // text.
    const NodeElementPtr written = PageFile::controlElement(scene);
    QCOMPARE(written->children().size(), 3);
    QCOMPARE(written->children().at(0)->name(), QString("scene"));
    QCOMPARE(written->children().at(0)->text("val"), QString("5"));
    QCOMPARE(written->children().at(1)->text("text"), QString("Zero"));
}

void TestPageFile::lampAndPaletteAddressesComeFromTheSettings()
{
    RoomStructV1 page;
    // With addressing (100, 50), lamp 1 (on the palette) sits at 200 and lamp 2 at 208, so
    // consecutive lamps are 8 bytes apart. Heat switch 3 sits at 108. The byteAddress of lamps and
    // heat controls is derived from their numbers.
    page.setAddressing(ControlAddressing(100, 50));
    QCOMPARE(static_cast<LightControlV1 *>(readOne(page, "<lamp lmpNumber=\"2\"/>"))->byteAddress(), 208);
    QCOMPARE(static_cast<HeatControlV1 *>(readOne(page, "<heat swcNumber=\"3\"/>"))->byteAddress(), 108);
    // The palette keeps its file byteAddress of 21 as ownAddress and writes that value back, while
    // its byteAddress follows lmpNumber and its dataLength is 32.
    auto *palette = static_cast<PaletteControlV1 *>(readOne(page, "<palette byteAddress=\"21\" lmpNumber=\"1\"/>"));
    QCOMPARE(palette->byteAddress(), 200);
    QCOMPARE(palette->ownAddress(), 21);
    QCOMPARE(palette->dataLength(), 32);
    QCOMPARE(PageFile::controlElement(palette)->text("byteAddress"), QString("21"));
    // Derived and run-time fields are never written.
    const NodeElementPtr lamp = PageFile::controlElement(page.controlAt(0));
    // controlAt(0) is the lamp read first on this page, and its derived 208 address must stay out
    // of the written element.
    QVERIFY(!lamp->hasAttribute("byteAddress"));
    QVERIFY(!lamp->hasAttribute("uid"));
    QVERIFY(!lamp->hasAttribute("level"));
}

void TestPageFile::fixtureRoundTripsEveryElement()
{
    // QFINDTESTDATA returns an empty string when the fixture cannot be found, which the next check
    // catches.
    const QString fixture = QFINDTESTDATA("data/roundtrip/light_config.xml");
    QVERIFY(!fixture.isEmpty());
    XML::XmlDocument original;
    QVERIFY(original.readFile(fixture));

    // Every element type of the list is in the fixture.
    const QString text = describeTree(original.root());
    // A type counts as present when its element name appears between two spaces in the dump: the
    // indent before it and the attribute after it. Each type's element must therefore sit below
    // the root and carry at least one attribute.
    for (int type : ControlTypes::recordTypes())
        QVERIFY2(text.contains(" " + ControlTypes::elementOfType(type) + " "),
                 qPrintable(ControlTypes::elementOfType(type)));

    ProjectBuilder project;
    QFile source(fixture);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The fixture is copied into the throwaway folder so that writing it back leaves the test data
    // untouched.
    project.file("light_config.xml", source.readAll());
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(project.folder(), "light_config.xml"));
    QCOMPARE(root->projectKind(), 1);
    QCOMPARE(root->floors().size(), 2);
    // Reading the file as the light file gives kind 1 and two floors. writePageFile then
    // overwrites the copy, which must already exist.
    QVERIFY(PageFile::writePageFile(root.data(), project.folder(), "light_config.xml"));

    XML::XmlDocument written;
    QVERIFY(written.readFile(project.path("light_config.xml")));
    // The rewritten file must parse to the same dump: the same elements, order and attribute text.
    QCOMPARE(describeTree(written.root()), text);

    // A second pass writes the same bytes.
    const QByteArray first = project.read("light_config.xml");
    // A second read-write cycle must produce byte-identical output.
    QScopedPointer<MainStructV1> again(PageFile::readPageFile(project.folder(), "light_config.xml"));
    QVERIFY(PageFile::writePageFile(again.data(), project.folder(), "light_config.xml"));
    QCOMPARE(project.read("light_config.xml"), first);
    // The output starts with a UTF-8 XML declaration and keeps non-ASCII text intact.
    QVERIFY(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(first.contains("Ночь"));
}

void TestPageFile::writingSkipsRemovedPagesAndControls()
{
    ProjectBuilder project;
    // The page has two root lamps, a floor with two rooms (the second holding a switch), and a
    // second floor.
    project.page("main_config.xml",
                 "<lamp name=\"a\"/><lamp name=\"b\"/>"
                 "<floor name=\"F1\"><room name=\"R1\"/><room name=\"R2\"><switch name=\"s\"/></room></floor>"
                 "<floor name=\"F2\"/>");
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(project.folder(), "main_config.xml"));
    // Marking the first lamp, F1's first room and all of F2 as removed keeps them in memory, but
    // pageTree leaves them out when it builds the output.
    root->controlAt(0)->setIsRemoved(true);
    root->floors().at(0)->rooms().at(0)->setIsRemoved(true);
    root->floors().at(1)->setIsRemoved(true);
    const NodeElementPtr tree = PageFile::pageTree(root.data());
    QCOMPARE(describeTree(tree).count('\n'), 5); // subsystems, lamp b, F1, R2, switch
    // With lamp a gone, lamp b is the first child, and R2 becomes F1's first room.
    QCOMPARE(tree->children().at(0)->text("name"), QString("b"));
    QCOMPARE(tree->children().at(1)->children().at(0)->text("name"), QString("R2"));
}

void TestPageFile::writingRefusesAMissingFile()
{
    ProjectBuilder project;
    MainStructV1 root;
    // The project folder has no main_config.xml, so writePageFile returns false and creates no
    // file. A null root also returns false.
    QVERIFY(!PageFile::writePageFile(&root, project.folder(), "main_config.xml"));
    QVERIFY(!QFile::exists(project.path("main_config.xml")));
    QVERIFY(!PageFile::writePageFile(nullptr, project.folder(), "main_config.xml"));
}

// Each row gives a hostile file, the root name it should read as, and how many floors and root
// controls survive.
void TestPageFile::hostileFilesGiveEmptyOrPartialTrees_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("floors");
    QTest::addColumn<int>("controls");
    // Unreadable files, including a missing one, give an empty tree rather than a failure.
    QTest::newRow("truncated") << "truncated.xml"
                               << "" << 0 << 0;
    QTest::newRow("wrong root") << "wrongroot.xml"
                                << "" << 0 << 0;
    QTest::newRow("empty") << "empty.xml"
                           << "" << 0 << 0;
    QTest::newRow("binary") << "binary.xml"
                            << "" << 0 << 0;
    QTest::newRow("nested too deep") << "deep.xml"
                                     << "" << 0 << 0;
    QTest::newRow("missing") << "nothere.xml"
                             << "" << 0 << 0;
    QTest::newRow("entity expansion") << "entitybomb.xml"
                                      << "" << 0 << 0;
    // Files that parse keep their valid parts, which the root name and the floor and control
    // counts show.
    QTest::newRow("unknown elements") << "unknownelements.xml"
                                      << "Unknown" << 1 << 1;
    QTest::newRow("garbage numbers") << "garbagenumbers.xml"
                                     << "Garbage" << 1 << 3;
    QTest::newRow("absurd values") << "absurdvalues.xml"
                                   << "Absurd" << 1 << 6;
}

void TestPageFile::hostileFilesGiveEmptyOrPartialTrees()
{
    QFETCH(QString, file);
    // All hostile files share the folder that holds truncated.xml.
    const QString folder = QFileInfo(QFINDTESTDATA("data/hostile/truncated.xml")).absolutePath();
    QVERIFY(!folder.isEmpty());
    // readPageFile returns a root for every row. The root has kind 3 for each of these names and
    // carries the requested file name, even when the file is missing.
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(folder, file));
    QVERIFY(root);
    QCOMPARE(root->projectKind(), 3);
    QCOMPARE(root->fileName(), file);
    QTEST(root->name(), "name");
    QTEST(root->floors().size(), "floors");
    QTEST(root->controlCount(), "controls");
}

void TestPageFile::absurdValuesAreBounded()
{
    const QString folder = QFileInfo(QFINDTESTDATA("data/hostile/absurdvalues.xml")).absolutePath();
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(folder, "absurdvalues.xml"));
    // The six controls, in order, are a dyntext, a byte control, a lamp, a heat control, a palette
    // and a boolcnt.
    QCOMPARE(root->controlCount(), 6);
    auto *dyn = static_cast<DynTextControlV1 *>(root->controlAt(0));
    // An oversized maximum is clamped to MaxDataLength, and readLength is that value plus 2.
    QCOMPARE(dyn->maximum(), DynamicControlV1::MaxDataLength);
    QCOMPARE(dyn->readLength(), DynamicControlV1::MaxDataLength + 2);
    auto *byte = static_cast<ByteControlV1 *>(root->controlAt(1));
    // An oversized width clamps to MaxExtent, and the other out-of-range position and size values
    // read as 0, except posX, which keeps its 1e308.
    QCOMPARE(byte->width(), BaseControlV1::MaxExtent);
    QCOMPARE(byte->height(), 0);
    QCOMPARE(byte->posX(), 1e308);
    QCOMPARE(byte->posY(), 0.0);
    QCOMPARE(byte->zIndex(), 0.0);
    // Lamp, heat and palette numbers that give no valid address leave byteAddress at -1. The
    // palette still keeps its raw own address, the lowest int.
    QCOMPARE(static_cast<LightControlV1 *>(root->controlAt(2))->byteAddress(), -1);
    QCOMPARE(static_cast<HeatControlV1 *>(root->controlAt(3))->byteAddress(), -1);
    auto *palette = static_cast<PaletteControlV1 *>(root->controlAt(4));
    QCOMPARE(palette->byteAddress(), -1);
    QCOMPARE(palette->ownAddress(), std::numeric_limits<int>::min());
    auto *boolcnt = static_cast<BoolControlV1 *>(root->controlAt(5));
    // Only one off image and one on image survive from the boolcnt's image children.
    QCOMPARE(boolcnt->offImages().size(), 1);
    QCOMPARE(boolcnt->onImages().size(), 1);
    FloorStructV1 *floor = root->floors().first();
    // The floor clamps width the same way, but reads its out-of-range zIndex as the 1.0 default.
    QCOMPARE(floor->width(), BaseControlV1::MaxExtent);
    QCOMPARE(floor->height(), 0);
    QCOMPARE(floor->posX(), 0.0);
    QCOMPARE(floor->posY(), 0.0);
    QCOMPARE(floor->zIndex(), 1.0);

    // A whole page of such records still decodes without reading out of bounds.
    root->applyBlocks({RegisterBlock(0, 1000, QByteArray(2000, '\x55'))}, 0);
    // After a block of 2000 filler bytes at offset 0 is applied across the page, the dyntext with
    // the clamped length holds no data.
    QCOMPARE(dyn->data().size(), 0);
}

void TestPageFile::garbageNumbersReadAsZero()
{
    const QString folder = QFileInfo(QFINDTESTDATA("data/hostile/garbagenumbers.xml")).absolutePath();
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(folder, "garbagenumbers.xml"));
    // The root's page ID reads as 0, and showScenes stays true.
    QCOMPARE(root->pageID(), 0);
    QVERIFY(root->showScenes());
    // The lamp's malformed fields all read as zero or false.
    auto *lamp = static_cast<LightControlV1 *>(root->controlAt(0));
    QCOMPARE(lamp->lmpNumber(), 0);
    QCOMPARE(lamp->posX(), 0.0);
    QCOMPARE(lamp->zIndex(), 0.0);
    QVERIFY(!lamp->dimmer());
    QVERIFY(!lamp->isSlider());
    auto *byte = static_cast<ByteControlV1 *>(root->controlAt(1));
    QCOMPARE(byte->byteAddress(), 0);
    QCOMPARE(byte->width(), 0);
    QCOMPARE(byte->step(), 0.0);
    QCOMPARE(byte->maximum(), 0);
    QCOMPARE(byte->typeD(), 0);
    // resbt's writeval reads as 5 despite the malformed input.
    QCOMPARE(static_cast<ResbtControlV1 *>(root->controlAt(2))->writeval(), 5);
    FloorStructV1 *floor = root->floors().first();
    QCOMPARE(floor->pageID(), 0);
    QCOMPARE(floor->width(), 0);
    QCOMPARE(floor->zIndex(), 0.0); // present but malformed: 0, which is in range
    QCOMPARE(floor->posX(), 0.0);
    // The first room reads with drawRect true and showScenes false.
    QVERIFY(floor->rooms().first()->drawRect());
    QVERIFY(!floor->rooms().first()->showScenes());
}

void TestPageFile::streamingReaderMatchesTheElementTreeReader_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("round-trip fixture") << QFINDTESTDATA("data/roundtrip/light_config.xml");
    // Adds one row for the round-trip fixture and one for each file in the hostile folder, sorted
    // by name, so new hostile files join the comparison without code changes.
    const QDir hostile(QFileInfo(QFINDTESTDATA("data/hostile/truncated.xml")).absolutePath());
    for (const QString &name : hostile.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << hostile.filePath(name);
}

void TestPageFile::streamingReaderMatchesTheElementTreeReader()
{
    QFETCH(QString, path);
    // The same file under each well-known name, so every tree kind's rules apply.
    for (const QString &fileName : QStringList{"main_config.xml", "light_config.xml", "heat_config.xml", "other.xml"}) {
        ProjectBuilder project;
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        project.file(fileName, source.readAll());
        // readPageFile is the streaming path. The tree path below builds its root by hand from
        // kindOfFile and the file name.
        QScopedPointer<MainStructV1> streamed(PageFile::readPageFile(project.folder(), fileName));

        MainStructV1 fromTree;
        fromTree.setProjectKind(MainStructV1::kindOfFile(fileName));
        fromTree.setFileName(fileName);
        XML::XmlDocument doc;
        // When the document cannot be read, fromTree stays empty, and the streaming reader must
        // then produce the same empty tree.
        if (doc.readFile(project.path(fileName)))
            PageFile::readPageTree(doc.root(), &fromTree);

        QCOMPARE(streamed->projectKind(), fromTree.projectKind());
        // Both roots are serialised through pageTree and compared as bytes, so every attribute and
        // child must agree.
        QCOMPARE(XML::XmlDocument::toByteArray(PageFile::pageTree(streamed.data())),
                 XML::XmlDocument::toByteArray(PageFile::pageTree(&fromTree)));
    }
}

void TestPageFile::pagesWriteBackExactText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Every control type with a value on every attribute that is neither the class's nor the file's default.
    QTest::newRow("every attribute set") << "data/roundtrip/everyattribute.xml"
                                         << "data/roundtrip/everyattribute.xml";
    // The same elements bare: what each attribute reads as when the file leaves it out.
    QTest::newRow("every attribute absent") << "data/roundtrip/noattributes.xml"
                                            << "data/roundtrip/noattributes-written.xml";
}

void TestPageFile::pagesWriteBackExactText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QString inputPath = QFINDTESTDATA(input);
    const QString expectedPath = QFINDTESTDATA(expected);
    QVERIFY(!inputPath.isEmpty() && !expectedPath.isEmpty());
    QFile inputFile(inputPath);
    QFile expectedFile(expectedPath);
    QVERIFY(inputFile.open(QIODevice::ReadOnly) && expectedFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = inputFile.readAll();
    const QByteArray text = expectedFile.readAll();

    // Both readers, and the file writer as well as the tree.
    ProjectBuilder project;
    // The input is stored as light_config.xml so it reads with the light kind, which the tree path
    // below sets explicitly.
    project.file("light_config.xml", bytes);
    QScopedPointer<MainStructV1> streamed(PageFile::readPageFile(project.folder(), "light_config.xml"));
    QCOMPARE(streamed->floors().size(), 1);
    // The single room must hold one record for each type in recordTypes.
    QCOMPARE(streamed->floors().first()->rooms().first()->controlCount(), ControlTypes::recordTypes().size());
    QVERIFY(PageFile::writePageFile(streamed.data(), project.folder(), "light_config.xml"));
    // The written file must equal the expected text byte for byte: the input itself for the fully
    // set fixture, and the defaults file for the bare one.
    QCOMPARE(project.read("light_config.xml"), text);

    MainStructV1 fromTree;
    fromTree.setProjectKind(BaseRoomV1::LIGHT);
    fromTree.setFileName("light_config.xml");
    XML::XmlDocument doc;
    QVERIFY(doc.readData(bytes));
    PageFile::readPageTree(doc.root(), &fromTree);
    // The element-tree reader must serialise to the same bytes as the file writer.
    QCOMPARE(XML::XmlDocument::toByteArray(PageFile::pageTree(&fromTree)), text);
}

void TestPageFile::everyAttributeFixtureDiffersFromEveryDefault()
{
    XML::XmlDocument every;
    XML::XmlDocument defaults;
    QVERIFY(every.readFile(QFINDTESTDATA("data/roundtrip/everyattribute.xml")));
    QVERIFY(defaults.readFile(QFINDTESTDATA("data/roundtrip/noattributes-written.xml")));
    // Walks the bare tree: each of its elements has its counterpart, with the same attributes, each set otherwise.
    int compared = 0;
    // walk recurses through the bare tree and the set tree in parallel, comparing element names,
    // attribute key lists, and each set value against its default.
    std::function<void(const NodeElementPtr &, const NodeElementPtr &)> walk = [&](const NodeElementPtr &set,
                                                                                   const NodeElementPtr &bare) {
        QCOMPARE(set->name(), bare->name());
        QCOMPARE(set->attributes().keys(), bare->attributes().keys());
        for (auto it = bare->attributes().cbegin(); it != bare->attributes().cend(); ++it) {
            QVERIFY2(set->text(it.key()) != it.value().toString(),
                     qPrintable(set->name() + ' ' + it.key() + " keeps its default"));
            ++compared;
        }
        // The set tree may hold more children than the bare tree, and only the children both trees
        // share at the front are walked.
        QVERIFY(set->children().size() >= bare->children().size());
        for (int i = 0; i < bare->children().size(); ++i)
            walk(set->children().at(i), bare->children().at(i));
    };
    walk(every.root(), defaults.root());
    // More than 250 compared attributes shows that the walk covered the fixtures rather than
    // stopping at an empty root.
    QVERIFY(compared > 250);
}

// Runs the test slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestPageFile)
#include "tst_pagefile.moc"
