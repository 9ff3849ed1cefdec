// Bounds on what one XML text may hold, applied before the streaming reader sees it: through the generic reader
// (settings, weather) and the page-file reader, with texts built at run time.

#include "mainstructv1.h"
#include "markuplimits.h"
#include "pagefile.h"
#include "roomstructv1.h"
#include "floorstructv1.h"
#include "xmldocument.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// Builds a root with one attribute holding a lamp with count attributes from a0 upward. For
// example, count 2 gives <subsystems name="x"><lamp a0="1" a1="1"/></subsystems>.
QByteArray manyAttributes(int count)
{
    QByteArray tag = "<subsystems name=\"x\"><lamp";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return tag + "/></subsystems>";
}

// The lamp start tag is longer than length by its own markup: the tag name, textB=, the quotes and
// the closing. So length MaxStartTagLength is already over the bound, while MaxStartTagLength -
// 100 stays under it.
QByteArray longTag(int length)
{
    return "<subsystems><lamp textB=\"" + QByteArray(length, 'x') + "\"/></subsystems>";
}

// The root plus count - 1 empty glscene elements make count elements in all. For example, count 3
// gives <subsystems><glscene/><glscene/></subsystems>.
QByteArray manyElements(int count)
{
    QByteArray text = "<subsystems>";
    text.reserve(count * 8 + 32);
    for (int i = 1; i < count; ++i)
        text += "<glscene/>";
    return text + "</subsystems>";
}

// All lamps go into one room on one floor, so every one is a control of that room; lmpNumber
// cycles through 0 to 199.
QByteArray roomWithLamps(int lamps)
{
    QByteArray text = "<subsystems name=\"home\"><floor name=\"f\"><room name=\"r\">";
    for (int i = 0; i < lamps; ++i)
        text += "<lamp name=\"l" + QByteArray::number(i) + "\" lmpNumber=\"" + QByteArray::number(i % 200) + "\"/>";
    return text + "</room></floor></subsystems>";
}

// FF FE is the little-endian UTF-16 byte-order mark. The units follow as QString stores them, two
// bytes each.
QByteArray utf16(const QByteArray &utf8)
{
    // The reader decodes by the byte-order mark; the checks must see the same characters.
    QByteArray text = "\xff\xfe";
    const QString decoded = QString::fromUtf8(utf8);
    text.append(reinterpret_cast<const char *>(decoded.utf16()), decoded.size() * 2);
    return text;
}

} // namespace

class TestMarkupLimits : public QObject
{
    Q_OBJECT

private slots:
    void textsOverTheBoundsAreMalformed_data();
    void textsOverTheBoundsAreMalformed();
    void manyAttributesAreRefusedWithoutTheQuadraticCheck();
    void pageFilesOverTheBoundsYieldAnEmptyTree_data();
    void pageFilesOverTheBoundsYieldAnEmptyTree();
};

void TestMarkupLimits::textsOverTheBoundsAreMalformed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");

    // The lamp gets MaxAttributes - 1 or + 1 attributes while the root keeps its one. The accepted
    // text thus holds MaxAttributes in all, and the refused one holds more than that on the lamp
    // alone.
    const int attributes = MarkupLimits::MaxAttributes;
    QTest::newRow("attributes at the bound") << manyAttributes(attributes - 1) << true;
    QTest::newRow("attributes over the bound") << manyAttributes(attributes + 1) << false;
    QTest::newRow("attributes over the bound, UTF-16") << utf16(manyAttributes(attributes + 1)) << false;
    // The 500 equals signs sit inside a quoted value, so a count that did not skip quoted values
    // would refuse this text.
    QTest::newRow("equals signs inside values do not count") << QByteArray("<subsystems name=\"" + QByteArray(500, '=') +
                                                                           "\"/>")
                                                       << true;
    QTest::newRow("long value under the bound") << longTag(MarkupLimits::MaxStartTagLength - 100) << true;
    QTest::newRow("start tag over the bound") << longTag(MarkupLimits::MaxStartTagLength + 1) << false;
    // The declaration names a single-byte encoding, and longTag(MaxStartTagLength) is over the
    // bound by its own markup. So the check must measure such texts too.
    QTest::newRow("start tag over the bound, declared latin1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + longTag(MarkupLimits::MaxStartTagLength)
        << false;
    // Comments and character data twice the tag bound must not be counted as start tags.
    QTest::newRow("long comment is no tag")
        << QByteArray("<subsystems><!-- " + QByteArray(MarkupLimits::MaxStartTagLength * 2, 'a') + " --></subsystems>")
        << true;
    QTest::newRow("long text is no tag")
        << QByteArray("<subsystems>" + QByteArray(MarkupLimits::MaxStartTagLength * 2, 'a') + "</subsystems>") << true;
    // manyElements(n) holds exactly n elements, root included, so these rows sit on MaxElements
    // and just past it.
    QTest::newRow("elements at the bound") << manyElements(MarkupLimits::MaxElements) << true;
    QTest::newRow("elements over the bound") << manyElements(MarkupLimits::MaxElements + 1) << false;
}

void TestMarkupLimits::textsOverTheBoundsAreMalformed()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    // check gives an empty result for accepted texts and a reason otherwise. For refused texts the
    // warning is expected before readData logs it, and the root stays null.
    QCOMPARE(MarkupLimits::check(text).isEmpty(), accepted);
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML text refused: it holds"));
    XML::XmlDocument document;
    QCOMPARE(document.readData(text), accepted);
    QCOMPARE(!document.root().isNull(), accepted);
}

void TestMarkupLimits::manyAttributesAreRefusedWithoutTheQuadraticCheck()
{
    // One element with 100,000 attributes kept the reader busy for minutes; refused, it takes a linear pass.
    const QByteArray text = manyAttributes(100000);
    // The same text goes through readFile from disk and then through readString. Each read logs
    // one warning, so one ignoreMessage precedes each.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("config.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 64 attributes"));
    XML::XmlDocument document;
    QVERIFY(!document.readFile(file.fileName()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 64 attributes"));
    QVERIFY(!document.readString(QString::fromUtf8(text)));
}

void TestMarkupLimits::pageFilesOverTheBoundsYieldAnEmptyTree_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lamps");
    QTest::addColumn<QString>("warning");

    // A lamps value of -1 marks a refused file. warning is the fragment expected after "refused:
    // it holds", and it is empty when no warning is logged.
    QTest::newRow("controls at the bound") << roomWithLamps(PageFile::MaxControlsPerPage)
                                           << PageFile::MaxControlsPerPage << QString();
    QTest::newRow("controls over the bound") << roomWithLamps(PageFile::MaxControlsPerPage + 1) << -1
                                             << "controls on one page";
    QTest::newRow("attributes over the bound") << manyAttributes(1000) << -1 << "attributes";
    QTest::newRow("start tag over the bound") << longTag(100000) << -1 << "a start tag longer than";
}

void TestMarkupLimits::pageFilesOverTheBoundsYieldAnEmptyTree()
{
    QFETCH(QByteArray, text);
    QFETCH(int, lamps);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("main_config.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused: it holds .*" + warning));
    // readPageFile returns an object even for a refused file, owned here by QScopedPointer. A
    // refused file gives no floors, no controls and an empty name; an accepted one gives one floor
    // whose first room holds every lamp.
    QScopedPointer<MainStructV1> root(PageFile::readPageFile(dir.path(), "main_config.xml"));
    QVERIFY(root);
    if (lamps < 0) {
        QVERIFY(root->floors().isEmpty());
        QVERIFY(root->controls().isEmpty());
        QVERIFY(root->name().isEmpty());
    } else {
        QCOMPARE(root->floors().size(), 1);
        QCOMPARE(root->floors().first()->rooms().first()->controls().size(), lamps);
    }
}

QTEST_GUILESS_MAIN(TestMarkupLimits)
#include "tst_markuplimits.moc"
