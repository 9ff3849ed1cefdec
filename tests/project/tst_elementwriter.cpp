// ElementWriter gives the text XmlDocument writes for the same elements: nesting and indent, escaping and UTF-8
// of every UTF-16 unit, and numbers spelt as QString::number spells them (shortest form for reals).

#include "elementwriter.h"
#include "nodeelement.h"
#include "xmldocument.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>

using XML::ElementWriter;
using XML::NodeElement;
using XML::NodeElementPtr;

namespace {

// What the writer gives for <e v="value"/> when value is appended by append.
QByteArray writtenValue(const std::function<void(ElementWriter &)> &append)
{
    // No endElement is called: finish closes the element still open, the behaviour
    // unfinishedElementsAreClosedByFinish checks, so the result is the whole document for one
    // element e carrying attribute v.
    ElementWriter out;
    out.startElement(QLatin1String("e"));
    out.beginAttribute(QLatin1String("v"));
    append(out);
    out.endAttribute();
    return out.finish();
}

// Gives the reference bytes for the same element built as a tree and serialised by
// XmlDocument::toByteArray, so writer output can be compared byte for byte with the tree's.
QByteArray treeValue(const QString &value)
{
    const NodeElementPtr element = NodeElement::create(QStringLiteral("e"));
    element->setAttribute(QStringLiteral("v"), value);
    return XML::XmlDocument::toByteArray(element);
}

// 'g' with QLocale::FloatingPointShortest picks the fewest digits that still read back as the same
// double: 0.1 gives "0.1", while 0.1 + 0.2 gives "0.30000000000000004" because that sum is not the
// double nearest 0.3.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Spells the expected document by hand, apart from both writer and tree, so a change that altered
// both alike would still fail here. toLatin1 is enough because the number spellings passed in are
// plain ASCII.
QByteArray expectedValue(const QString &plain)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e v=\"" + plain.toLatin1() + "\"/>\n";
}

// Element names the random trees use; the writer keeps references to them.
const char *const Names[] = {"subsystems", "floor", "room", "lamp", "image", "scene", "a"};
// Listed in code-unit order, so writing them in array order reproduces the order the tree lists
// attributes in. A name added out of order would make every random tree differ.
const char *const AttributeNames[] = {"id", "name", "pathOff", "posX", "textB", "val", "zIndex"};

// Builds the same random element into a tree and through the writer; attributes go in name order, as the tree
// lists them.
void randomElement(QRandomGenerator &random, int depth, const NodeElementPtr &tree, ElementWriter &out,
                   const QStringList &texts)
{
    // Each name is skipped with chance 1 in 3. The rest get one of three value kinds with equal
    // chance, and the same value goes to the tree and to the writer.
    for (const char *name : AttributeNames) {
        if (random.bounded(3) == 0)
            continue;
        switch (random.bounded(3)) {
        case 0: {
            const QString text = texts.at(random.bounded(texts.size()));
            tree->setAttribute(QLatin1String(name), text);
            out.attribute(QLatin1String(name), text);
            break;
        }
        case 1: {
            // generate() returns a 32-bit unsigned value, so the cast reaches every int, including
            // the negatives and the lowest int.
            const int value = int(random.generate());
            tree->setAttribute(QLatin1String(name), QString::number(value));
            out.attribute(QLatin1String(name), value);
            break;
        }
        default: {
            // generateDouble lies in [0, 1), so after subtracting 0.5 the factor lies in [-0.5,
            // 0.5). bounded(-6, 9) picks an exponent from -6 to 8, which gives magnitudes from
            // below 5e-7 up to below 5e7, either side of both 1e-4 and 1e6.
            const double value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-6, 9));
            tree->setAttribute(QLatin1String(name), shortest(value));
            // The tree stores the shortest() text while the writer receives the double itself.
            // This branch therefore checks appendReal against QString::number, through the begin,
            // append and end calls rather than attribute().
            out.beginAttribute(QLatin1String(name));
            out.appendReal(value);
            out.endAttribute();
            break;
        }
        }
    }
    // Depth 5 gets no children, which ends the recursion. Elements sit at depths 0 to 5, and each
    // has at most four children, since bounded(5) yields 0 to 4.
    const int children = depth >= 5 ? 0 : random.bounded(5);
    for (int i = 0; i < children; ++i) {
        const char *name = Names[random.bounded(int(std::size(Names)))];
        // The child is started in the writer before its own attributes and children are produced,
        // and ended after them, mirroring where addChild places it in the tree.
        NodeElementPtr child = tree->addChild(QLatin1String(name));
        out.startElement(QLatin1String(name));
        randomElement(random, depth + 1, child, out, texts);
        out.endElement();
    }
}

} // namespace

// Each slot compares ElementWriter output either with a hand-built document around
// QString::number's spelling or with XmlDocument::toByteArray of an equal NodeElement tree.
class TestElementWriter : public QObject
{
    Q_OBJECT

private slots:
    void realsAreSpeltAsQStringNumberSpellsThem_data();
    void realsAreSpeltAsQStringNumberSpellsThem();
    void realsOfEveryMagnitudeAndShortDecimalsMatchQStringNumber();
    void integersAreSpeltAsQStringNumberSpellsThem();
    void everyUtf16UnitIsWrittenAsTheTreeWritesIt();
    void surrogatesAndLongTextsAreWrittenAsTheTreeWritesThem();
    void randomTreesAreWrittenAsTheTreeWritesThem();
    void unfinishedElementsAreClosedByFinish();
};

// Rows pair values on either side of 1e-4 and 1e6 with the double extremes, subnormals, signed
// zeros, infinities, NaNs of both signs and nextafter neighbours of short decimals.
void TestElementWriter::realsAreSpeltAsQStringNumberSpellsThem_data()
{
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *name;
        double value;
    } cases[] = {
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"one", 1.0},
        {"minus one", -1.0},
        {"half", 0.5},
        {"tenth", 0.1},
        {"three tenths", 0.3},
        {"sum of tenths", 0.1 + 0.2},
        {"third", 1.0 / 3.0},
        {"percent position", 100.0 / 3.0},
        {"smallest short decimal", 0.0001},
        {"below short decimals", 0.00001},
        {"negative short decimal", -0.0001},
        {"largest plain whole", 999999.0},
        {"largest short decimal", 999999.9999},
        {"million", 1e6},
        {"million and a half", 1000000.5},
        {"two million", 2e6},
        {"hundred thousand", 100000.0},
        {"large whole", 123456789.0},
        {"2^53", 9007199254740992.0},
        {"huge", 1.5e300},
        {"largest double", std::numeric_limits<double>::max()},
        {"lowest double", std::numeric_limits<double>::lowest()},
        {"smallest normal", std::numeric_limits<double>::min()},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"negative tiny", -2.5e-7},
        {"infinity", inf},
        {"negative infinity", -inf},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"negative nan", -std::numeric_limits<double>::quiet_NaN()},
        {"next above one", std::nextafter(1.0, 2.0)},
        {"next below a tenth", std::nextafter(0.1, 0.0)},
        {"next below a million", std::nextafter(1e6, 0.0)},
        {"half-way numerator", 0.00005},
        {"int max", 2147483647.0},
        {"int min", -2147483648.0},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.value;
}

// Both comparisons must hold, so the writer, the tree and QString::number agree on every row.
void TestElementWriter::realsAreSpeltAsQStringNumberSpellsThem()
{
    QFETCH(double, value);
    const QByteArray written = writtenValue([value](ElementWriter &out) { out.appendReal(value); });
    QCOMPARE(written, expectedValue(shortest(value)));
    QCOMPARE(written, treeValue(shortest(value)));
}

void TestElementWriter::realsOfEveryMagnitudeAndShortDecimalsMatchQStringNumber()
{
    // A fixed seed makes every run draw the same values, so a reported failure recurs on the next
    // run.
    QRandomGenerator random(0x7ea15u);
    int checked = 0;
    // Returns false on the first mismatch so the loops below can stop. The message gives the value
    // with 17 significant digits, enough to identify any double, beside both spellings. Only
    // passing checks are counted.
    const auto check = [&checked](double value) {
        const QByteArray written = writtenValue([value](ElementWriter &out) { out.appendReal(value); });
        if (written != expectedValue(shortest(value))) {
            QTest::qFail(
                qPrintable(QStringLiteral("%1 written as %2, not %3")
                               .arg(QString::number(value, 'g', 17), QString::fromLatin1(written), shortest(value))),
                __FILE__, __LINE__);
            return false;
        }
        ++checked;
        return true;
    };
    // Every bit pattern is as likely: all magnitudes, subnormals, NaNs with payloads.
    for (int i = 0; i < 200000; ++i) {
        // memcpy reinterprets the 64 random bits as a double without breaking aliasing rules, so
        // every pattern, NaN payloads included, is reached.
        const quint64 bits = random.generate64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!check(value))
            return;
    }
    // Decimals with up to six places around the range the short spelling covers, and their neighbours.
    for (int i = 0; i < 300000; ++i) {
        const int places = random.bounded(7);
        const double scale = std::pow(10.0, places);
        // bounded(4000000001u) yields 0 to 4e9, so the numerator is a whole number from -2e9 to
        // 2e9, scaled by 0 to 6 places. For example, places 4 with a draw of 2000012345 gives
        // 12345 / 10000 = 1.2345. The nextafter calls step toward 1e9 and -1e9, which for values
        // between those are the doubles just above and below.
        const double value = (double(random.bounded(4000000001u)) - 2e9) / scale;
        if (!check(value) || !check(std::nextafter(value, 1e9)) || !check(std::nextafter(value, -1e9)))
            return;
    }
    // Every multiple of 1/10000 in a band around zero and a band just under a million.
    for (int m = -200000; m <= 200000; ++m) {
        // m / 10000.0 runs from -20 to 20 in steps of 0.0001, and (9999990000 + m) / 10000 runs
        // from 999979 to 1000019, straddling 1e6.
        if (!check(m / 10000.0) || !check((9999990000.0 + m) / 10000.0))
            return;
    }
    // When every check passes the count is 200000 + 3 × 300000 + 2 × 400001 = 1900002. The lower
    // bound catches loops that run short.
    QVERIFY(checked > 1500000);
}

void TestElementWriter::integersAreSpeltAsQStringNumberSpellsThem()
{
    const int values[] = {
        0, 1, -1, 9, 10, -10, 123456, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const int value : values) {
        QCOMPARE(writtenValue([value](ElementWriter &out) { out.appendInteger(value); }),
                 treeValue(QString::number(value)));
        // The attribute(name, int) overload is checked as well, with no endElement, since finish
        // closes e.
        ElementWriter out;
        out.startElement(QLatin1String("e"));
        out.attribute(QLatin1String("v"), value);
        QCOMPARE(out.finish(), treeValue(QString::number(value)));
    }
    // The lowest qint64 has no positive counterpart in qint64. This row checks that appendInteger
    // still spells it in full, as QString::number does.
    QCOMPARE(writtenValue([](ElementWriter &out) { out.appendInteger(std::numeric_limits<qint64>::min()); }),
             treeValue(QString::number(std::numeric_limits<qint64>::min())));
}

void TestElementWriter::everyUtf16UnitIsWrittenAsTheTreeWritesIt()
{
    // One element per unit, each with the unit alone and between plain letters.
    const NodeElementPtr root = NodeElement::create(QStringLiteral("units"));
    // The 65536 children cover NUL, control characters, markup characters, both surrogate halves
    // unpaired, and 0xFFFE and 0xFFFF.
    ElementWriter out;
    out.startElement(QLatin1String("units"));
    for (int unit = 0; unit <= 0xffff; ++unit) {
        const QString alone(1, QChar(ushort(unit)));
        const QString between = QStringLiteral("a") + alone + QStringLiteral("z");
        NodeElementPtr child = root->addChild(QStringLiteral("u"));
        child->setAttribute(QStringLiteral("a"), alone);
        child->setAttribute(QStringLiteral("b"), between);
        out.startElement(QLatin1String("u"));
        out.attribute(QLatin1String("a"), alone);
        out.attribute(QLatin1String("b"), between);
        out.endElement();
    }
    const QByteArray written = out.finish();
    const QByteArray tree = XML::XmlDocument::toByteArray(root);
    // Sizes are compared first so that a mismatch reports two numbers. QVERIFY on the bytes then
    // avoids QCOMPARE printing the whole document.
    QCOMPARE(written.size(), tree.size());
    QVERIFY(written == tree);
    // Whatever went in, the text reads back as XML.
    XML::XmlDocument doc;
    // Reading back must succeed and yield exactly 0x10000 children, one per unit. So no unit
    // produced text the reader refuses or splits into more elements.
    QVERIFY(doc.readData(written));
    QCOMPARE(doc.root()->children().size(), 0x10000);
}

void TestElementWriter::surrogatesAndLongTextsAreWrittenAsTheTreeWritesThem()
{
    QStringList texts;
    // Pairs, pairs cut by the end of the text, reversed and doubled halves.
    texts << QString::fromUtf16(u"\U0001F600\U00010000\U0010FFFF") << QString(QChar(0xd83d)) << QString(QChar(0xde00))
          << QString(QChar(0xde00)) + QChar(0xd83d) << QString(QChar(0xd83d)) + QChar(0xd83d) + QChar(0xde00)
          << QStringLiteral("x") + QChar(0xdbff);
    // Long enough to be escaped in several slices, with a pair across each slice boundary.
    QString longText;
    // Each piece holds markup characters, a pair, Latin-1 and other BMP characters and an unpaired
    // low half, then three letters. The loop stops once the text reaches 300000 units.
    while (longText.size() < 300000)
        longText += QString::fromUtf16(u"<\U0001F3E0>&\"\n\u00e9\u20ac") + QChar(0xdc00) + QStringLiteral("abc");
    // mid(1) and mid(2) shift every unit by one and two places, so a slice edge that falls between
    // the halves of a pair in one text falls elsewhere in the next. The 200000 quotes make a text
    // in which every character must be escaped.
    texts << longText << longText.mid(1) << longText.mid(2) << QString(200000, QLatin1Char('"'));
    for (int shift = 0; shift < 8; ++shift) {
        // The first pair starts at unit 65536 - shift. Over shifts 0 to 7, the 65536-unit mark
        // falls before the pairs, between the halves of one, between the two pairs, or after both.
        QString cut = QString(65536 - shift, QLatin1Char('y'));
        cut += QString::fromUtf16(u"\U0001F600\U0001F600");
        texts << cut;
    }
    for (const QString &text : texts) {
        const QByteArray written = writtenValue([&text](ElementWriter &out) { out.appendText(text); });
        // The message gives only the unit count, which identifies the text without printing
        // hundreds of thousands of units.
        QVERIFY2(written == treeValue(text), qPrintable(QStringLiteral("text of %1 units").arg(text.size())));
    }
}

void TestElementWriter::randomTreesAreWrittenAsTheTreeWritesThem()
{
    QRandomGenerator random(0xe1e3e47u);
    // The values are empty text, markup characters, non-ASCII text with a pair and control
    // characters, an unpaired high half, and whitespace only. Each must be written as the tree
    // writes it.
    const QStringList texts{QString(),
                            QStringLiteral("plain"),
                            QStringLiteral("<&>\"'"),
                            QString::fromUtf16(u"\u00fc\u5bdd\U0001F600\u0001\t\r\n"),
                            QString(QChar(0xd800)),
                            QStringLiteral("   ")};
    for (int round = 0; round < 300; ++round) {
        const char *name = Names[random.bounded(int(std::size(Names)))];
        const NodeElementPtr tree = NodeElement::create(QLatin1String(name));
        // Half the rounds pass 0 to the constructor and half pass 1 << 16; both must give the
        // tree's bytes.
        ElementWriter out(random.bounded(2) ? 0 : 1 << 16);
        out.startElement(QLatin1String(name));
        randomElement(random, 0, tree, out, texts);
        out.endElement();
        const QByteArray written = out.finish();
        // With the fixed seed, the round number in the message names a tree that recurs on every
        // run.
        QVERIFY2(written == XML::XmlDocument::toByteArray(tree), qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// Three starts are made without an end. finish must close room, floor and subsystems in turn and
// give what the tree gives for the same nesting.
void TestElementWriter::unfinishedElementsAreClosedByFinish()
{
    const NodeElementPtr tree = NodeElement::create(QStringLiteral("subsystems"));
    tree->addChild(QStringLiteral("floor"))->addChild(QStringLiteral("room"))->setAttribute("name", "r");
    ElementWriter out;
    out.startElement(QLatin1String("subsystems"));
    out.startElement(QLatin1String("floor"));
    out.startElement(QLatin1String("room"));
    out.attribute(QLatin1String("name"), QStringLiteral("r"));
    QCOMPARE(out.finish(), XML::XmlDocument::toByteArray(tree));
    // Nothing but the declaration, as for an empty tree; and an end without a start is ignored.
    ElementWriter empty;
    // An endElement with nothing open must leave the writer empty, so that finish gives what
    // toByteArray gives for a null tree.
    empty.endElement();
    QCOMPARE(empty.finish(), XML::XmlDocument::toByteArray(NodeElementPtr()));
}

QTEST_GUILESS_MAIN(TestElementWriter)
#include "tst_elementwriter.moc"
