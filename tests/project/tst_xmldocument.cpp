/*
 * Tests XmlDocument, which reads and writes element trees. readString and readFile parse text into
 * NodeElement trees with attributes, children in document order and comments attached to elements;
 * on malformed input they fail and leave a null root. writeFile and toByteArray serialise a tree
 * built with NodeElement::create, addChild, setAttribute and addComment. writeFile only replaces a
 * file that already exists, and characters that XML cannot carry come back as U+FFFD.
 */
#include "xmldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using XML::NodeElementPtr;
using XML::XmlDocument;

class TestXmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void readsElementsAttributesAndChildrenInOrder();
    void commentsGoToTheNextElementButNeverToTheRoot();
    void malformedTextFails_data();
    void malformedTextFails();
    void writeRefusesAFileThatDoesNotExist();
    void writeReplacesTheWholeFileAndRoundTrips();
    void writtenFileHasDeclarationAndOneSpaceIndent();
    void charactersXmlCannotCarryAreWrittenAsReplacement_data();
    void charactersXmlCannotCarryAreWrittenAsReplacement();
};

void TestXmlDocument::readsElementsAttributesAndChildrenInOrder()
{
    XmlDocument doc;
    // The root has two children in order: floor with its room, then lamp.
    QVERIFY(doc.readString("<subsystems name=\"Home\"><floor name=\"F1\"><room name=\"R1\"/></floor>"
                           "<lamp lmpNumber=\"3\"/></subsystems>"));
    const NodeElementPtr root = doc.root();
    QCOMPARE(root->name(), QString("subsystems"));
    QCOMPARE(root->text("name"), QString("Home"));
    QCOMPARE(root->children().size(), 2);
    QCOMPARE(root->children().at(0)->name(), QString("floor"));
    QCOMPARE(root->children().at(0)->children().at(0)->text("name"), QString("R1"));
    // attribute returns a variant, and text gives a string, which is empty for a missing
    // attribute.
    QCOMPARE(root->children().at(1)->attribute("lmpNumber").toString(), QString("3"));
    QVERIFY(!root->hasAttribute("missing"));
    QCOMPARE(root->text("missing"), QString());
}

void TestXmlDocument::commentsGoToTheNextElementButNeverToTheRoot()
{
    XmlDocument doc;
    // Comments before the root and inside it all attach to the first following element, x; the
    // root and y get none.
    QVERIFY(doc.readString("<?xml version=\"1.0\"?><!--before root--><config><!--a--><!--b--><x/><y/></config>"));
    QVERIFY(doc.root()->comments().isEmpty());
    QCOMPARE(doc.root()->children().at(0)->comments(), (QStringList{"before root", "a", "b"}));
    QVERIFY(doc.root()->children().at(1)->comments().isEmpty());
}

void TestXmlDocument::malformedTextFails_data()
{
    QTest::addColumn<QString>("text");
    // Every row must make readString return false and leave the root null: no text, unclosed or
    // crossed elements, control bytes, two top-level elements, or nesting one level beyond
    // MaxDepth.
    QTest::newRow("empty") << QString();
    QTest::newRow("truncated") << QString("<subsystems><floor name=\"a\">");
    QTest::newRow("mismatched") << QString("<a><b></a></b>");
    QTest::newRow("garbage") << QString("\x01\x02 not xml");
    QTest::newRow("two roots") << QString("<a/><b/>");
    QTest::newRow("too deep") << QString("<a>").repeated(XmlDocument::MaxDepth + 1)
                                         + QString("</a>").repeated(XmlDocument::MaxDepth + 1);
}

void TestXmlDocument::malformedTextFails()
{
    QFETCH(QString, text);
    XmlDocument doc;
    QVERIFY(!doc.readString(text));
    QVERIFY(doc.root().isNull());
}

void TestXmlDocument::writeRefusesAFileThatDoesNotExist()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("absent.xml");
    // Writing to a path with no file fails and creates nothing; readFile of that path fails as
    // well.
    QVERIFY(!XmlDocument::writeFile(path, XML::NodeElement::create("config")));
    QVERIFY(!QFile::exists(path));
    XmlDocument doc;
    QVERIFY(!doc.readFile(path));
}

void TestXmlDocument::writeReplacesTheWholeFileAndRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The old content is 4096 spaces followed by an element, so any leftover bytes after the
        // new document would break the read that follows.
        file.write(QByteArray(4096, ' ') + "<old/>");
    }
    NodeElementPtr root = XML::NodeElement::create("config");
    // An integer attribute reads back as the text 2.
    root->setAttribute("version", 2);
    NodeElementPtr child = root->addChild(QString::fromUtf8("ipaddress"));
    // Non-ASCII text must survive the UTF-8 round trip unchanged.
    child->setAttribute("value", QString::fromUtf8("127.0.0.1 «ж»"));
    child->addComment(" kept ");
    QVERIFY(XmlDocument::writeFile(path, root));

    XmlDocument doc;
    QVERIFY(doc.readFile(path));
    QCOMPARE(doc.root()->text("version"), QString("2"));
    QCOMPARE(doc.root()->children().size(), 1);
    QCOMPARE(doc.root()->children().at(0)->text("value"), QString::fromUtf8("127.0.0.1 «ж»"));
    QCOMPARE(doc.root()->children().at(0)->comments(), QStringList{" kept "});
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.xml"});
}

void TestXmlDocument::writtenFileHasDeclarationAndOneSpaceIndent()
{
    NodeElementPtr root = XML::NodeElement::create("subsystems");
    root->addChild("floor")->addChild("room");
    // The text starts with a UTF-8 declaration and indents one space per level, with empty
    // elements closed as <room/>.
    const QByteArray text = XmlDocument::toByteArray(root);
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(text.contains("\n <floor>\n  <room/>\n </floor>"));
}

void TestXmlDocument::charactersXmlCannotCarryAreWrittenAsReplacement_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");
    // Each row pairs a value with what reading it back must give. Control characters, NUL,
    // unpaired or reversed surrogates and U+FFFE/U+FFFF each become one U+FFFD, while a valid
    // surrogate pair, tab, line feed and return are kept.
    const QChar r(QChar::ReplacementCharacter);
    QTest::newRow("control character") << QString("a") + QChar(0x01) + "b" << QString("a") + r + "b";
    QTest::newRow("nul") << QString("a") + QChar(0x00) << QString("a") + r;
    QTest::newRow("lone high surrogate") << QString("x") + QChar(0xd83d) + "y" << QString("x") + r + "y";
    QTest::newRow("lone low surrogate at the end") << QString("x") + QChar(0xdc01) << QString("x") + r;
    QTest::newRow("swapped pair") << QString() + QChar(0xdc01) + QChar(0xd83d) << QString() + r + r;
    QTest::newRow("U+FFFE and U+FFFF") << QString() + QChar(0xfffe) + QChar(0xffff) << QString() + r + r;
    QTest::newRow("pair kept") << QString::fromUtf8("lamp \xf0\x9f\x92\xa1") << QString::fromUtf8("lamp \xf0\x9f\x92\xa1");
    QTest::newRow("tab, newline, return kept") << QString("a\tb\nc\rd") << QString("a\tb\nc\rd");
}

void TestXmlDocument::charactersXmlCannotCarryAreWrittenAsReplacement()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    {
        QFile file(path);
        // An empty file is created first, because writeFile refuses a missing one.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    NodeElementPtr root = XML::NodeElement::create("config");
    root->addChild("sound")->setAttribute("fileName", value);
    // The same value is written both as an attribute and as a comment, so both output paths are
    // checked.
    root->children().at(0)->addComment(value);
    QVERIFY(XmlDocument::writeFile(path, root));

    XmlDocument doc;
    QVERIFY(doc.readFile(path));
    QCOMPARE(doc.root()->children().at(0)->text("fileName"), readBack);
    // A comment cannot escape a return: reading turns it into a line feed like any line end.
    QCOMPARE(doc.root()->children().at(0)->comments(), QStringList{QString(readBack).replace('\r', '\n')});
}

// Runs the test class with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
