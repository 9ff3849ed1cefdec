/*
 * Checks how attribute tables move values between XML attributes and control records, and that
 * each record type has a well-formed table of its own. A local table covers each missing-value
 * rule once: plain, default when absent, copied from another attribute when absent, unchanged when
 * absent, and read-only. The same XML is read once from a QXmlStreamReader's attributes and once
 * from a parsed document, both through ElementAttributes, and the two records must describe
 * identically. The streamed record is then written into a fresh element. The two describe helpers
 * turn a record or an element into one comparable line.
 */
#include "attributetable.h"
#include "basecontrolv1.h"
#include "controlattributes.h"
#include "controltypes.h"
#include "elementattributes.h"
#include "nodeelement.h"
#include "xmldocument.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Table = AttributeTable<BaseControlV1>;

// One attribute of each missing-value rule, over fields of the base record.
const Table &rules()
{
    // Built once on first use and shared by every test. x is read-only, so writing never produces
    // it, as every row's written column shows.
    static const Table table{
        Table::field<AttributeCodec::Text, &BaseControlV1::name, &BaseControlV1::setName>("name"),
        Table::field<AttributeCodec::Real, &BaseControlV1::zIndex, &BaseControlV1::setZIndex>("z").whenAbsent("0.5"),
        Table::field<AttributeCodec::Text, &BaseControlV1::textB, &BaseControlV1::setTextB>("caption").sameAsWhenAbsent(
            "name"),
        Table::field<AttributeCodec::Boolean, &BaseControlV1::isEditable, &BaseControlV1::setIsEditable>("edit")
            .unchangedWhenAbsent(),
        Table::readOnly<AttributeCodec::Real, &BaseControlV1::setPosX>("x"),
    };
    return table;
}

// The expected strings show isEditable as 1 or 0, not as true or false.
QString describe(const BaseControlV1 &record)
{
    return QString("name=%1 z=%2 caption=%3 edit=%4 x=%5")
        .arg(record.name())
        .arg(record.zIndex())
        .arg(record.textB())
        .arg(record.isEditable())
        .arg(record.posX());
}

// Lists each attribute as key=value, in the order the element's attribute container iterates, with
// each value converted to text; the expected written strings follow that order.
QString describe(const XML::NodeElement &element)
{
    QStringList parts;
    const auto &attributes = element.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        parts << it.key() + '=' + it.value().toString();
    return parts.join(' ');
}

} // namespace

class TestControlAttributes : public QObject
{
    Q_OBJECT

private slots:
    void missingAttributesFollowTheirRule_data();
    void missingAttributesFollowTheirRule();
    void treeValuesThatAreNotTextReadAsTheirText();
    void everyControlElementHasOneTable();
    void tablesNameEachAttributeOnce();
};

void TestControlAttributes::missingAttributesFollowTheirRule_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("written");
    // The record starts editable, at x 7: an attribute left unchanged keeps that.
    QTest::newRow("all present") << "<c name=\"n\" z=\"0.25\" caption=\"c\" edit=\"false\" x=\"3\"/>"
                                 << "name=n z=0.25 caption=c edit=0 x=3"
                                 << "caption=c edit=false name=n z=0.25";
    // The order of attributes in the XML does not change what is read.
    QTest::newRow("any order") << "<c x=\"3\" edit=\"false\" caption=\"c\" z=\"0.25\" name=\"n\"/>"
                               << "name=n z=0.25 caption=c edit=0 x=3"
                               << "caption=c edit=false name=n z=0.25";
    // With nothing present, z takes its 0.5 default, caption copies the empty name, edit keeps the
    // record's true, and x reads 0 even though the record started at 7.
    QTest::newRow("all absent") << "<c/>"
                                << "name= z=0.5 caption= edit=1 x=0"
                                << "caption= edit=true name= z=0.5";
    // Only name is given, so caption copies lamp and both are written back.
    QTest::newRow("caption from name") << "<c name=\"lamp\"/>"
                                       << "name=lamp z=0.5 caption=lamp edit=1 x=0"
                                       << "caption=lamp edit=true name=lamp z=0.5";
    // An empty value counts as present: z reads 0 instead of its default, caption stays empty
    // instead of copying name, and edit reads false.
    QTest::newRow("present but empty is not absent") << "<c z=\"\" caption=\"\" name=\"n\" edit=\"\"/>"
                                                     << "name=n z=0 caption= edit=0 x=0"
                                                     << "caption= edit=false name=n z=0";
    // Text that does not parse gives 0 for z and x and false for edit.
    QTest::newRow("malformed numbers read as zero") << "<c z=\"half\" x=\"1e\" edit=\"FALSE\"/>"
                                                    << "name= z=0 caption= edit=0 x=0"
                                                    << "caption= edit=false name= z=0";
    // Attribute names must match whole and in exact case, so zz, Name and xname leave every field
    // at its absent value.
    QTest::newRow("other attributes ignored") << "<c zz=\"1\" Name=\"N\" xname=\"x\"/>"
                                              << "name= z=0.5 caption= edit=1 x=0"
                                              << "caption= edit=true name= z=0.5";
}

void TestControlAttributes::missingAttributesFollowTheirRule()
{
    QFETCH(QString, xml);
    QFETCH(QString, read);
    QFETCH(QString, written);

    // From the stream reader's current element.
    BaseControlV1 streamed;
    // Both records start out the same, so the unchanged-when-absent rule has a known value to
    // keep.
    streamed.setIsEditable(true);
    streamed.setPosX(7);
    QXmlStreamReader reader(xml);
    QVERIFY(reader.readNextStartElement());
    // Held in a named local so that it outlives the ElementAttributes built from it during the
    // read.
    const QXmlStreamAttributes attributes = reader.attributes();
    rules().read(&streamed, ElementAttributes(attributes));
    QCOMPARE(describe(streamed), read);

    // From a parsed element.
    BaseControlV1 fromTree;
    fromTree.setIsEditable(true);
    fromTree.setPosX(7);
    XML::XmlDocument doc;
    QVERIFY(doc.readString(xml));
    // Reading from the parsed root must give exactly what the stream reader gave for the same XML.
    rules().read(&fromTree, ElementAttributes(*doc.root()));
    QCOMPARE(describe(fromTree), read);

    XML::NodeElement element("c");
    // Writing only the streamed record is enough, because both reads were just shown to agree.
    rules().write(&streamed, element);
    QCOMPARE(describe(element), written);
}

void TestControlAttributes::treeValuesThatAreNotTextReadAsTheirText()
{
    // Trees built in code may hold numbers; each value read must stay valid while the others are looked up.
    XML::NodeElement element("c");
    // An int name must read as the text 42 and still be the source that caption copies from.
    element.setAttribute("name", 42);
    element.setAttribute("z", 0.25);
    element.setAttribute("edit", false);
    element.setAttribute("x", QString("3"));
    BaseControlV1 record;
    record.setIsEditable(true);
    rules().read(&record, ElementAttributes(element));
    // z stays 0.25, false reads as 0, and the string 3 sets x.
    QCOMPARE(describe(record), QString("name=42 z=0.25 caption=42 edit=0 x=3"));
}

void TestControlAttributes::everyControlElementHasOneTable()
{
    // Every type that has a record must have a table; on failure the message names the element.
    for (int type : ControlTypes::recordTypes())
        QVERIFY2(ControlAttributes::forType(type), qPrintable(ControlTypes::elementOfType(type)));
    for (int type :
         {int(ControlTypes::None), int(ControlTypes::Base), int(ControlTypes::Scene), int(ControlTypes::Dynamic), 9999})
        QVERIFY(!ControlAttributes::forType(type));
    // Types sharing a record layout still have tables of their own, over their own class.
    QVERIFY(ControlAttributes::forType(ControlTypes::IpCam) != ControlAttributes::forType(ControlTypes::AVCam));
    QVERIFY(ControlAttributes::forType(ControlTypes::HSlider) != ControlAttributes::forType(ControlTypes::VSlider));
}

void TestControlAttributes::tablesNameEachAttributeOnce()
{
    for (int type : ControlTypes::recordTypes()) {
        QSet<QString> names;
        // A name may appear only once per table, and every attribute must have a read function; a
        // table with fewer than seven attributes fails.
        for (const auto &attribute : ControlAttributes::forType(type)->attributes()) {
            const QString name = attribute.name;
            QVERIFY2(!names.contains(name), qPrintable(ControlTypes::elementOfType(type) + ' ' + name));
            names.insert(name);
            QVERIFY(attribute.read);
        }
        QVERIFY(names.size() >= 7);
    }
}

QTEST_GUILESS_MAIN(TestControlAttributes)
#include "tst_controlattributes.moc"
