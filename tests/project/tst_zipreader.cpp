/*
 * Tests ZipReader against archives built byte by byte with zlib, and against archives made by the
 * zip and python3 tools when they are installed. buildZip lays out the local headers, central
 * directory and end record exactly, and the Fixture offsets let a test patch one field to make a
 * damaged archive. Scanning keeps the entries read before a fault and warns, while fileData
 * returns an entry's bytes or an empty array with a warning. extractAll writes into a destination
 * while refusing paths outside it, symbolic links, special files, and entries or archives that
 * unpack too large.
 */
#include "testfiles.h"
#include "zipreader.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <future>
#include <zlib.h>

#include <sys/stat.h>

using zip::ZipFileInfo;
using zip::ZipReader;

namespace {

// Builds small archives byte by byte, for the faults real zip tools never produce.
struct FixtureEntry
{
    // The name bytes are written to both headers as given.
    QByteArray name;
    QByteArray data; // already compressed when method is 8
    // 0 means stored and 8 means deflate; any other number is written unchanged.
    quint16 method = 0;
    // Written to both headers as the uncompressed size; some tests set it wrong on purpose.
    quint32 uncompressedSize = 0;
    quint32 mode = 0100644; // Unix mode stored in the high half of the external attributes
    // General-purpose flags; bit 0 marks an entry as encrypted.
    quint16 flags = 0;
};

struct Fixture
{
    // The whole archive.
    QByteArray bytes;
    // The offset of each entry's local header within bytes, in entry order.
    QList<int> localOffsets;
    // The offset of each entry's central directory record within bytes.
    QList<int> centralOffsets;
    // The offset of the end record, which is 22 bytes long plus the comment.
    int endOffset = 0;
};

// Writes value little-endian at offsets at and at + 1; the array must already be long enough.
void putU16(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

void putU32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

QByteArray u16(quint16 value)
{
    QByteArray bytes(2, 0);
    putU16(bytes, 0, value);
    return bytes;
}

QByteArray u32(quint32 value)
{
    QByteArray bytes(4, 0);
    putU32(bytes, 0, value);
    return bytes;
}

// Compresses data in one Z_FINISH call as a raw deflate stream (negative window bits, so no zlib
// header or checksum), which is the form zip entries use. The output buffer is sized by
// deflateBound and then cut to total_out.
QByteArray rawDeflate(const QByteArray &data, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream stream = {};
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), 0);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

FixtureEntry stored(const QByteArray &name, const QByteArray &data)
{
    FixtureEntry entry;
    entry.name = name;
    entry.data = data;
    entry.uncompressedSize = quint32(data.size());
    return entry;
}

FixtureEntry deflated(const QByteArray &name, const QByteArray &data)
{
    FixtureEntry entry;
    entry.name = name;
    entry.data = rawDeflate(data);
    entry.method = 8;
    entry.uncompressedSize = quint32(data.size());
    return entry;
}

// Each entry is written as a local header of 30 bytes plus name and data, while its central record
// of 46 bytes plus name is collected aside; the directory and end record follow. A central record
// has time at 12, date at 14, CRC at 16, sizes at 20 and 24, name, extra and comment lengths at
// 28, 30 and 32, local offset at 42 and the name at 46. The end record has counts at 8 and 10,
// directory size at 12, offset at 16 and comment length at 20.
Fixture buildZip(const QList<FixtureEntry> &entries, const QByteArray &comment = QByteArray())
{
    Fixture fixture;
    QByteArray central;
    for (const FixtureEntry &entry : entries) {
        // crc32(0, nullptr, 0) is the CRC of no bytes, so every entry records the same CRC
        // whatever its data.
        const quint32 crc = quint32(crc32(0, nullptr, 0));
        fixture.localOffsets << fixture.bytes.size();
        // In the local header, the name length sits at offset 26 and the name starts at 30.
        fixture.bytes += u32(0x04034b50) + u16(20) + u16(entry.flags) + u16(entry.method) + u16(0x6000) + u16(0x5a21) +
                         u32(crc) + u32(quint32(entry.data.size())) + u32(entry.uncompressedSize) +
                         u16(quint16(entry.name.size())) + u16(0) + entry.name + entry.data;
        fixture.centralOffsets << central.size();
        central += u32(0x02014b50) + u16(0x031e) + u16(20) + u16(entry.flags) + u16(entry.method) + u16(0x6000) +
                   u16(0x5a21) + u32(crc) + u32(quint32(entry.data.size())) + u32(entry.uncompressedSize) +
                   u16(quint16(entry.name.size())) + u16(0) + u16(0) + u16(0) + u16(0) + u32(entry.mode << 16) +
                   u32(quint32(fixture.localOffsets.last())) + entry.name;
    }
    const int directoryOffset = fixture.bytes.size();
    // The central offsets were counted within the separate directory buffer; adding the
    // directory's start turns them into offsets into bytes.
    for (int &offset : fixture.centralOffsets)
        offset += directoryOffset;
    fixture.bytes += central;
    fixture.endOffset = fixture.bytes.size();
    // Both disk numbers are 0, and both entry counts equal the number of entries.
    fixture.bytes += u32(0x06054b50) + u16(0) + u16(0) + u16(quint16(entries.size())) + u16(quint16(entries.size())) +
                     u32(quint32(central.size())) + u32(quint32(directoryOffset)) + u16(quint16(comment.size())) +
                     comment;
    return fixture;
}

QStringList names(const QList<ZipFileInfo> &infos)
{
    QStringList list;
    for (const ZipFileInfo &info : infos)
        list << info.filePath;
    return list;
}

// Every file, directory and link below root, relative, sorted.
QStringList tree(const QString &root)
{
    QStringList list;
    // Hidden and system entries are included, so nothing written by an extraction escapes the
    // comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        list << QDir(root).relativeFilePath(it.next());
    list.sort();
    return list;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A failed open gives a marker text instead of empty bytes, so a missing file never compares
    // equal to expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

using TestFiles::writeFile;

// A linear congruential generator; each byte is the top 8 bits of the next state, so the same seed
// always gives the same bytes.
QByteArray pseudoRandom(int size, quint32 seed)
{
    QByteArray data(size, 0);
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = char(seed >> 24);
    }
    return data;
}

} // namespace

// Lets Fixture be used as a QTest data column.
Q_DECLARE_METATYPE(Fixture)

class TestZipReader : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scanningKeepsWhatIsReadable_data();
    void scanningKeepsWhatIsReadable();
    void diagnosticsNameEveryEntryFoundAndRead();
    void entryInfoComesFromTheCentralDirectory();
    void fileDataOfDamagedEntries_data();
    void fileDataOfDamagedEntries();
    void deflatedEntryWithTooSmallRecordedSizeInflatesCompletely();
    void fileDataOfAMissingNameIsEmpty();
    void deflateBombIsStoppedAtTheEntryLimit();
    void overlappingEntriesCannotFillTheDisk();
    void unzipSkipsEntriesOutsideDestination_data();
    void unzipSkipsEntriesOutsideDestination();
    void backslashSeparatorsBecomeFolders();
    void symbolicLinkEntriesAreNeverCreated();
    void existingSymbolicLinksAreNeverWrittenThrough();
    void specialFilesInPlaceAreSkippedWithoutBlocking_data();
    void specialFilesInPlaceAreSkippedWithoutBlocking();
    void filesGetTheirParentFoldersEvenWithoutDirectoryEntries();
    void extractionStopsWhenAFileCannotBeCreated();
    void notAZipExtractsNothingAndSucceeds();
    void statusReportsUnreadableDevices();
    void realArchivesExtractToTheirSourceTree_data();
    void realArchivesExtractToTheirSourceTree();
    void storedAndDeflatedEntriesExtractIdentically();
    void infoZipSymbolicLinkIsSkipped();

private:
    QString makeSourceTree();
    bool run(const QString &program, const QStringList &arguments, const QString &workingDirectory);

    // The scratch directory of the running test function.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestZipReader::init()
{
    // Qt Test calls init before each test function, so each one starts with its own empty
    // temporary directory.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

bool TestZipReader::run(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // Waits at most 60 seconds; a timeout, an abnormal exit or a non-zero exit code all count as
    // failure. The tool's error output is forwarded to the test log.
    if (!process.waitForFinished(60000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestZipReader::scanningKeepsWhatIsReadable_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("warning");

    // Three entries: one stored, one deflated and one directory entry.
    const QList<FixtureEntry> three{stored("a.txt", "alpha"), deflated("b.txt", "beta beta beta"), stored("c/", "")};
    const QStringList all{"a.txt", "b.txt", "c/"};
    const Fixture good = buildZip(three);

    QTest::newRow("intact") << good.bytes << all << QString();
    QTest::newRow("empty device") << QByteArray() << QStringList() << "QZip: not a zip file!";
    QTest::newRow("not a zip") << QByteArray("just some text, long enough to hold an end record......") << QStringList()
                               << "QZip: not a zip file!";
    // Cutting the bytes at endOffset drops the end record entirely.
    QTest::newRow("no end record") << good.bytes.left(good.endOffset) << QStringList()
                                   << "QZip: EndOfDirectory not found";
    QTest::newRow("shorter than an end record")
        << good.bytes.left(10) << QStringList() << "QZip: EndOfDirectory not found";

    // A trailing archive comment must not hide the end record.
    QTest::newRow("trailing comment") << buildZip(three, "0123456789").bytes << all << QString();

    Fixture wrongComment = buildZip(three, "0123456789");
    // Declaring 4 comment bytes where 10 follow, or 0xffff where none exist, still lists all the
    // entries but warns.
    putU16(wrongComment.bytes, wrongComment.endOffset + 20, 4);
    QTest::newRow("comment length too small") << wrongComment.bytes << all << "QZip: failed to parse zip file.";
    putU16(wrongComment.bytes, wrongComment.endOffset + 20, 0xffff);
    QTest::newRow("comment length past the end") << wrongComment.bytes << all << "QZip: failed to parse zip file.";

    Fixture farDirectory = good;
    // A directory offset far past the archive yields no entries.
    putU32(farDirectory.bytes, farDirectory.endOffset + 16, 0xfffffff0u);
    QTest::newRow("directory offset past the end")
        << farDirectory.bytes << QStringList() << "QZip: Failed to read complete header, index may be incomplete";

    Fixture lateDirectory = good;
    // The offset points 10 bytes before the end, inside the end record, so the first header read
    // comes up short.
    putU32(lateDirectory.bytes, lateDirectory.endOffset + 16, quint32(lateDirectory.bytes.size() - 10));
    QTest::newRow("directory cut short") << lateDirectory.bytes << QStringList()
                                         << "QZip: Failed to read complete header, index may be incomplete";

    Fixture badSignature = good;
    // Overwriting the third record's signature stops the scan there, and the first two entries are
    // kept.
    putU32(badSignature.bytes, badSignature.centralOffsets.at(2), 0x12345678u);
    QTest::newRow("corrupt third header") << badSignature.bytes << QStringList{"a.txt", "b.txt"}
                                          << "QZip: invalid header signature, index may be incomplete";

    Fixture tooMany = good;
    // The total entry count, at offset 10 of the end record, is set to 65535.
    putU16(tooMany.bytes, tooMany.endOffset + 10, 0xffff);
    // The fourth header read runs into the 22-byte end record.
    QTest::newRow("entry count too high")
        << tooMany.bytes << all << "QZip: Failed to read complete header, index may be incomplete";

    Fixture longName = good;
    // The third record's name length (offset 28) is pushed past the archive's end, and below so
    // are its extra length (30) and comment length (32); each case keeps the first two entries.
    putU16(longName.bytes, longName.centralOffsets.at(2) + 28, 0xffff);
    QTest::newRow("name length past the end")
        << longName.bytes << QStringList{"a.txt", "b.txt"}
        << "QZip: Failed to read filename from zip index, index may be incomplete";

    Fixture longExtra = good;
    putU16(longExtra.bytes, longExtra.centralOffsets.at(2) + 30, 0xffff);
    QTest::newRow("extra length past the end")
        << longExtra.bytes << QStringList{"a.txt", "b.txt"}
        << "QZip: Failed to read extra field in zip file, skipping file, index may be incomplete";

    Fixture longComment = good;
    putU16(longComment.bytes, longComment.centralOffsets.at(2) + 32, 0xffff);
    QTest::newRow("file comment past the end") << longComment.bytes << QStringList{"a.txt", "b.txt"}
                                               << "QZip: Failed to read read file comment, index may be incomplete";

    Fixture truncated = good;
    // Dropping the last 3 bytes leaves an end record shorter than 22 bytes, which is not
    // recognised.
    truncated.bytes.chop(3);
    QTest::newRow("truncated end record") << truncated.bytes << QStringList() << "QZip: EndOfDirectory not found";
}

void TestZipReader::scanningKeepsWhatIsReadable()
{
    QFETCH(QByteArray, archive);
    QFETCH(QStringList, expected);
    QFETCH(QString, warning);

    // ignoreMessage also makes the warning required: the test fails if it is not emitted.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QBuffer buffer(&archive);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    ZipReader reader(&buffer);
    QCOMPARE(names(reader.fileInfoList()), expected);
    QCOMPARE(reader.count(), expected.size());
    // Damage found while scanning shows only as a warning, and status stays NoError.
    QCOMPARE(reader.status(), ZipReader::NoError);

    // What was found extracts; nothing else does.
    const QString destination = m_dir->filePath("out");
    QVERIFY(reader.extractAll(destination));
    QStringList written = tree(destination);
    QStringList wanted;
    for (const QString &name : expected)
        wanted << (name.endsWith('/') ? name.chopped(1) : name);
    wanted.sort();
    QCOMPARE(written, wanted);
    if (expected.contains("a.txt"))
        QCOMPARE(readAll(destination + "/a.txt"), QByteArray("alpha"));
    if (expected.contains("b.txt"))
        QCOMPARE(readAll(destination + "/b.txt"), QByteArray("beta beta beta"));
}

namespace {
// The filter that was installed before this one; it is called first so that it still applies.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void enableProjectDebug(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    // Turns on debug output only for the project's logging category.
    if (qstrcmp(category->categoryName(), "hearthly.project") == 0)
        category->setEnabled(QtDebugMsg, true);
}
} // namespace

void TestZipReader::diagnosticsNameEveryEntryFoundAndRead()
{
    // The test environment silences debug output; these texts are for whoever reads the log.
    previousFilter = QLoggingCategory::installFilter(enableProjectDebug);
    Fixture fixture = buildZip({stored("a.txt", "alpha"), deflated("b.txt", "beta")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    QTest::ignoreMessage(QtDebugMsg, "found file 'a.txt'");
    QTest::ignoreMessage(QtDebugMsg, "found file 'b.txt'");
    QCOMPARE(reader.count(), 2);
    // Entry 1 is b.txt, and the message carries its local header offset as recorded in the
    // fixture.
    const QByteArray reading =
        "uncompressing file 1: local header at " + QByteArray::number(fixture.localOffsets.at(1));
    QTest::ignoreMessage(QtDebugMsg, reading.constData());
    QCOMPARE(reader.fileData("b.txt"), QByteArray("beta"));
    QLoggingCategory::installFilter(previousFilter);
}

void TestZipReader::entryInfoComesFromTheCentralDirectory()
{
    FixtureEntry file = stored("dir/run.sh", "#!/bin/sh\n");
    file.mode = 0100754;
    Fixture fixture = buildZip({file, stored("dir/", "")});
    // 2017-03-12 14:35:22 in DOS fields.
    for (int at : {fixture.centralOffsets.at(0)}) {
        // DOS time packs hours << 11, minutes << 5 and seconds / 2, so 11 stands for 22 seconds.
        // The date below packs years since 1980 << 9, month << 5 and day.
        putU16(fixture.bytes, at + 12, quint16((14 << 11) | (35 << 5) | 11));
        putU16(fixture.bytes, at + 14, quint16(((2017 - 1980) << 9) | (3 << 5) | 12));
        // A CRC that matches none of the data shows that the value is taken from the record, not
        // computed.
        putU32(fixture.bytes, at + 16, 0xdeadbeefu);
    }
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QList<ZipFileInfo> infos = reader.fileInfoList();
    QCOMPARE(infos.size(), 2);
    const ZipFileInfo &info = infos.at(0);
    QCOMPARE(info.filePath, QString("dir/run.sh"));
    // size is the uncompressed size: the 10 bytes of the script.
    QCOMPARE(info.size, qint64(10));
    QCOMPARE(info.crc, 0xdeadbeefu);
    QCOMPARE(info.lastModified, QDateTime(QDate(2017, 3, 12), QTime(14, 35, 22), Qt::LocalTime));
    // Mode 0754, taken from the high half of the external attributes, maps to owner rwx, group r-x
    // and other r--. Each owner bit also sets the matching User flag.
    QCOMPARE(info.permissions, QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser |
                                   QFile::ExeOwner | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                   QFile::ReadOther);
    QCOMPARE(infos.at(1).filePath, QString("dir/"));
}

void TestZipReader::fileDataOfDamagedEntries_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("warning");

    const QByteArray text = QByteArray("the quick brown fox jumps over the lazy dog. ").repeated(200);

    QTest::newRow("stored") << buildZip({stored("e", text)}) << text << QString();
    QTest::newRow("deflated") << buildZip({deflated("e", text)}) << text << QString();
    QTest::newRow("empty stored") << buildZip({stored("e", QByteArray())}) << QByteArray() << QString();

    FixtureEntry cut = stored("e", "0123456789");
    // The recorded uncompressed size is 4 while 10 stored bytes follow, so the result is cut to 4.
    cut.uncompressedSize = 4;
    QTest::newRow("stored data cut to its recorded size") << buildZip({cut}) << QByteArray("0123") << QString();

    Fixture beyond = buildZip({deflated("e", text)});
    // The compressed size field (central offset 20) is set far past the end.
    putU32(beyond.bytes, beyond.centralOffsets.at(0) + 20, 0xfffffff0u);
    QTest::newRow("compressed size past the end")
        << beyond << QByteArray() << "QZip: the data of 'e' runs past the end of the archive";

    Fixture storedBeyond = buildZip({stored("e", text)});
    // Both size fields of a stored entry are set to 0x7fffffff.
    putU32(storedBeyond.bytes, storedBeyond.centralOffsets.at(0) + 20, 0x7fffffffu);
    putU32(storedBeyond.bytes, storedBeyond.centralOffsets.at(0) + 24, 0x7fffffffu);
    QTest::newRow("stored sizes past the end")
        << storedBeyond << QByteArray() << "QZip: the data of 'e' runs past the end of the archive";

    Fixture localBeyond = buildZip({stored("e", text)});
    // The local header offset (central offset 42) is set far past the end.
    putU32(localBeyond.bytes, localBeyond.centralOffsets.at(0) + 42, 0xfffffff0u);
    QTest::newRow("local header past the end") << localBeyond << QByteArray() << "QZip: invalid local header for 'e'";

    Fixture localName = buildZip({stored("e", text)});
    // A local name length (local offset 26) of 65535 pushes the start of the data past the end.
    putU16(localName.bytes, localName.localOffsets.at(0) + 26, 0xffff);
    QTest::newRow("local name length past the end")
        << localName << QByteArray() << "QZip: the data of 'e' runs past the end of the archive";

    FixtureEntry unknown = stored("e", text);
    // Method 12 is neither stored nor deflate.
    unknown.method = 12;
    QTest::newRow("bzip2 method") << buildZip({unknown}) << QByteArray() << "QZip: Unknown compression method";

    FixtureEntry encrypted = stored("e", text);
    // Flag bit 0 is set.
    encrypted.flags = 1;
    QTest::newRow("encrypted") << buildZip({encrypted}) << QByteArray()
                               << "QZip: encrypted entries are not supported: 'e'";

    FixtureEntry garbage = deflated("e", text);
    // 64 bytes of 0xff stand in the place of the deflate stream.
    garbage.data = QByteArray(64, '\xff');
    QTest::newRow("corrupt deflate") << buildZip({garbage}) << QByteArray()
                                     << "QZip: Z_DATA_ERROR: Input data is corrupted";

    // A stream cut in half yields what it held so far.
    const QByteArray noisy = pseudoRandom(4096, 7).toHex();
    FixtureEntry half = deflated("e", noisy);
    half.data.truncate(half.data.size() / 2);
    Fixture halfFixture = buildZip({half});
    QByteArray partial;
    {
        // The expected partial result comes from zlib itself: inflate whatever the half stream
        // yields with Z_SYNC_FLUSH and keep total_out bytes.
        z_stream stream = {};
        inflateInit2(&stream, -MAX_WBITS);
        partial.resize(noisy.size());
        stream.next_in = reinterpret_cast<Bytef *>(half.data.data());
        stream.avail_in = uInt(half.data.size());
        stream.next_out = reinterpret_cast<Bytef *>(partial.data());
        stream.avail_out = uInt(partial.size());
        inflate(&stream, Z_SYNC_FLUSH);
        partial.resize(int(stream.total_out));
        inflateEnd(&stream);
    }
    QTest::newRow("truncated deflate keeps the partial data")
        << halfFixture << partial << "QZip: Z_DATA_ERROR: Input data is corrupted";

    FixtureEntry liar = deflated("e", text);
    // A huge recorded uncompressed size neither fails nor truncates: the full text comes back with
    // no warning.
    liar.uncompressedSize = 0xfffffff0u;
    QTest::newRow("absurd uncompressed size") << buildZip({liar}) << text << QString();
}

void TestZipReader::fileDataOfDamagedEntries()
{
    QFETCH(Fixture, fixture);
    QFETCH(QByteArray, expected);
    QFETCH(QString, warning);

    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QByteArray data = reader.fileData("e");
    // Sizes are compared first, so a length mismatch shows clearly before any content diff.
    QCOMPARE(data.size(), expected.size());
    QCOMPARE(data, expected);
}

void TestZipReader::deflatedEntryWithTooSmallRecordedSizeInflatesCompletely()
{
    // About 400 KiB of base64 text is recorded as 1 byte uncompressed, and both fileData and
    // extractAll must produce all of it.
    const QByteArray big = pseudoRandom(300 * 1024, 3).toBase64();
    FixtureEntry entry = deflated("big.txt", big);
    entry.uncompressedSize = 1;
    Fixture fixture = buildZip({entry});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    QCOMPARE(reader.fileData("big.txt"), big);
    QVERIFY(reader.extractAll(m_dir->filePath("out")));
    QCOMPARE(readAll(m_dir->filePath("out/big.txt")), big);
}

void TestZipReader::fileDataOfAMissingNameIsEmpty()
{
    Fixture fixture = buildZip({stored("a.txt", "alpha")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    QVERIFY(reader.fileData("b.txt").isNull());
    QVERIFY(reader.fileData("A.TXT").isNull());
    QCOMPARE(reader.fileData("a.txt"), QByteArray("alpha"));
}

void TestZipReader::deflateBombIsStoppedAtTheEntryLimit()
{
    // Zeros one mebibyte beyond the limit deflate to a few hundred kilobytes.
    const qint64 size = ZipReader::MaxEntrySize + 1024 * 1024;
    QByteArray compressed;
    {
        z_stream stream = {};
        QVERIFY(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK);
        const QByteArray zeros(1024 * 1024, 0);
        QByteArray out(64 * 1024, 0);
        // Feeds size zero bytes in 1 MiB chunks; left goes negative on the last pass, which then
        // finishes the stream. When size is a whole number of MiB, a final pass with 0 bytes does
        // the finishing.
        for (qint64 left = size; left >= 0;) {
            const int chunk = int(qMin<qint64>(left, zeros.size()));
            left -= zeros.size();
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            stream.avail_in = uInt(chunk);
            const int flush = left < 0 ? Z_FINISH : Z_NO_FLUSH;
            // Drains the output 64 KiB at a time until deflate leaves some room unused, which
            // means it has nothing more to give for this input.
            do {
                stream.next_out = reinterpret_cast<Bytef *>(out.data());
                stream.avail_out = uInt(out.size());
                deflate(&stream, flush);
                compressed.append(out.constData(), out.size() - int(stream.avail_out));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
    }
    FixtureEntry bomb;
    bomb.name = "bomb.bin";
    bomb.data = compressed;
    bomb.method = 8;
    // The recorded size is the true one, which is more than MaxEntrySize.
    bomb.uncompressedSize = quint32(size);
    // The entries before and after the bomb must still be extracted.
    Fixture fixture = buildZip({stored("before.txt", "before"), bomb, stored("after.txt", "after")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);

    const QByteArray warning = "QZip: 'bomb.bin' inflates to more than " + QByteArray::number(ZipReader::MaxEntrySize) +
                               " bytes, not unpacked";
    // The warning is expected once for fileData and once more for extractAll.
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    // fileData returns nothing rather than a partial result.
    QVERIFY(reader.fileData("bomb.bin").isEmpty());

    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    const QString destination = m_dir->filePath("out");
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(tree(destination), (QStringList{"after.txt", "before.txt"}));
}

void TestZipReader::overlappingEntriesCannotFillTheDisk()
{
    // Many central records share one small deflated entry: 1000 x 256 KiB from about 60 KB.
    const QByteArray zeros(256 * 1024, 0);
    Fixture fixture = buildZip({deflated("shared", zeros)});
    const int directoryOffset = fixture.centralOffsets.at(0);
    // record is the single central record, from its start up to the end record.
    const QByteArray record = fixture.bytes.mid(directoryOffset, fixture.endOffset - directoryOffset);
    QByteArray central;
    for (int i = 0; i < 1000; ++i) {
        QByteArray copy = record;
        const QByteArray name = QByteArray::number(i).rightJustified(6, '0');
        // The six-byte name starts at offset 46. Replacing "shared" with a six-digit number keeps
        // every length field valid, and every copy still points at the same local header.
        copy.replace(46, 6, name);
        central += copy;
    }
    // The old directory is swapped for the 1000 records, and the end record is kept.
    QByteArray bytes = fixture.bytes.left(directoryOffset) + central + fixture.bytes.mid(fixture.endOffset);
    const int end = directoryOffset + central.size();
    // The entry counts (at 8 and 10) and the directory size (at 12) are updated; the directory
    // offset at 16 stays as it was.
    putU16(bytes, end + 8, 1000);
    putU16(bytes, end + 10, 1000);
    putU32(bytes, end + 12, quint32(central.size()));

    QBuffer buffer(&bytes);
    ZipReader reader(&buffer);
    QCOMPARE(reader.count(), 1000);
    // Reading one entry on its own still works; only the extraction as a whole is limited.
    QCOMPARE(reader.fileData("000999"), zeros);

    const QString destination = m_dir->filePath("out");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZip: the archive unpacks to more than \\d+ bytes"));
    // extractAll fails once the total would pass its limit, after having written some files.
    QVERIFY(!reader.extractAll(destination));
    qint64 written = 0;
    for (const QString &path : tree(destination))
        written += QFileInfo(destination + "/" + path).size();
    QVERIFY(written > 0);
    // The test's bound on what may be written is the archive size times 1032, plus 1 MiB.
    QVERIFY2(written <= bytes.size() * 1032 + 1024 * 1024, qPrintable(QString::number(written)));
    // Every file written is complete: none is left half written when extraction stops.
    for (const QString &path : tree(destination))
        QCOMPARE(QFileInfo(destination + "/" + path).size(), qint64(zeros.size()));
}

void TestZipReader::unzipSkipsEntriesOutsideDestination_data()
{
    // Each row names a path that must be skipped with a warning while the other two entries
    // extract: parent steps, absolute paths, drive letters, backslashes, and a name with an
    // embedded NUL. That name's 11 bytes are given explicitly, because a C string would stop at
    // the NUL.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent") << QByteArray("../x");
    QTest::newRow("parent folder") << QByteArray("../");
    QTest::newRow("dot dot only") << QByteArray("..");
    QTest::newRow("deep parent") << QByteArray("a/../../x");
    QTest::newRow("dot then parent") << QByteArray("./../x");
    QTest::newRow("absolute") << QByteArray("/abs");
    QTest::newRow("absolute folder") << QByteArray("/abs/");
    QTest::newRow("drive letter backslash") << QByteArray("C:\\x");
    QTest::newRow("drive letter slash") << QByteArray("C:/x");
    QTest::newRow("drive relative") << QByteArray("C:x");
    QTest::newRow("backslash parent") << QByteArray("a\\..\\..\\x");
    QTest::newRow("leading backslash") << QByteArray("\\abs");
    QTest::newRow("mixed separators") << QByteArray("a/..\\../x");
    QTest::newRow("embedded nul") << QByteArray("ok\0/../../x", 11);
}

void TestZipReader::unzipSkipsEntriesOutsideDestination()
{
    QFETCH(QByteArray, name);

    Fixture fixture = buildZip({stored(name, "evil"), deflated("good.txt", "good"), stored("sub/", "")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QString outer = m_dir->filePath("outer");
    // Extracting into outer/dest lets tree(outer) catch anything written one level up.
    const QString destination = outer + "/dest";
    QVERIFY(QDir().mkpath(destination));

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^QZip: skipping '.*': its path leads outside the destination$"));
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(tree(outer), (QStringList{"dest", "dest/good.txt", "dest/sub"}));
    // Nothing may appear at abs under the file system root either.
    QCOMPARE(tree(QDir::rootPath() + "abs"), QStringList());
    QVERIFY(!QFileInfo::exists(QDir::rootPath() + "abs"));
    QCOMPARE(readAll(destination + "/good.txt"), QByteArray("good"));
}

void TestZipReader::backslashSeparatorsBecomeFolders()
{
    // Backslashes become folder separators, and a ./ component is dropped.
    Fixture fixture = buildZip({stored("house.hrp\\img\\a.png", "png"), stored("house.hrp/./config.xml", "cfg")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QString destination = m_dir->filePath("out");
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(tree(destination),
             (QStringList{"house.hrp", "house.hrp/config.xml", "house.hrp/img", "house.hrp/img/a.png"}));
}

void TestZipReader::symbolicLinkEntriesAreNeverCreated()
{
    FixtureEntry link = stored("house.hrp/link", "../../../etc/passwd");
    // The file type bits 0120000 of a Unix mode mark a symbolic link (S_IFLNK).
    link.mode = 0120777;
    FixtureEntry deflatedLink = deflated("house.hrp/link2", "/etc");
    deflatedLink.mode = 0120777;
    Fixture fixture = buildZip({link, deflatedLink, stored("house.hrp/a.txt", "a")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QString destination = m_dir->filePath("out");
    QTest::ignoreMessage(QtWarningMsg, "QZip: skipping 'house.hrp/link': symbolic links are not created");
    QTest::ignoreMessage(QtWarningMsg, "QZip: skipping 'house.hrp/link2': symbolic links are not created");
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(tree(destination), (QStringList{"house.hrp", "house.hrp/a.txt"}));
}

void TestZipReader::existingSymbolicLinksAreNeverWrittenThrough()
{
    const QString outside = m_dir->filePath("outside");
    const QString destination = m_dir->filePath("dest");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(destination));
    QVERIFY(writeFile(outside + "/victim.txt", "precious"));
    // Three links already sit inside the destination: a directory link and a file link into
    // outside, and a dangling link whose target does not exist yet.
    QVERIFY(QFile::link(outside, destination + "/linkdir"));
    QVERIFY(QFile::link(outside + "/victim.txt", destination + "/linkfile"));
    QVERIFY(QFile::link(outside + "/new.txt", destination + "/dangling"));

    Fixture fixture =
        buildZip({stored("linkdir/", ""), stored("linkdir/victim.txt", "evil"), stored("linkdir/sub/x", "evil"),
                  stored("linkfile", "evil"), stored("dangling", "evil"), stored("fine.txt", "fine")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    // Five entries pass through a link (linkdir/, both paths below it, linkfile and dangling), so
    // the warning is expected five times.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a symbolic link, not written through$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a symbolic link, not written through$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a symbolic link, not written through$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a symbolic link, not written through$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a symbolic link, not written through$"));
    QVERIFY(reader.extractAll(destination));

    // outside still holds only the untouched victim and no new.txt, and the links themselves stay
    // in place.
    QCOMPARE(tree(outside), QStringList{"victim.txt"});
    QCOMPARE(readAll(outside + "/victim.txt"), QByteArray("precious"));
    QCOMPARE(readAll(destination + "/fine.txt"), QByteArray("fine"));
    QVERIFY(QFileInfo(destination + "/linkfile").isSymLink());
    QVERIFY(QFileInfo(destination + "/dangling").isSymLink());
}

void TestZipReader::specialFilesInPlaceAreSkippedWithoutBlocking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a fifo") << "link";
}

void TestZipReader::specialFilesInPlaceAreSkippedWithoutBlocking()
{
    QFETCH(QString, kind);
    const QString destination = m_dir->filePath("dest");
    QVERIFY(QDir().mkpath(destination + "/house.hrp"));
    const QString planted = destination + "/house.hrp/config.xml";
    if (kind == "fifo") {
        // mkfifo is POSIX. Opening a FIFO for writing blocks until a reader opens it, and that is
        // the hang this test guards against.
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("pipe")).constData(), 0600), 0);
        // In the link row the FIFO lives outside the destination, and config.xml is a link to it.
        QVERIFY(QFile::link(m_dir->filePath("pipe"), planted));
    }
    QVERIFY(writeFile(destination + "/house.hrp/old.xml", "old"));

    Fixture fixture = buildZip({stored("house.hrp/config.xml", "<config/>"), deflated("house.hrp/old.xml", "new"),
                                stored("house.hrp/main_config.xml", "<subsystems/>")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    if (kind == "fifo")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("skipping '.*config.xml': a symbolic link or special file"));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config.xml' is a symbolic link, not written through"));
    // Run aside, so that an extraction stuck on the FIFO fails this test instead of hanging it.
    auto done = std::async(std::launch::async, [&reader, &destination]() { return reader.extractAll(destination); });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        QFile unblock(planted);
        // Opening the FIFO for reading releases a writer blocked on it, so the thread can end
        // before the test fails.
        unblock.open(QIODevice::ReadOnly);
        done.wait();
        QFAIL("extraction blocked on the special file");
    }
    QVERIFY(done.get());
    // The special file is left as it was, and the other entries are written.
    QCOMPARE(QFileInfo(planted).isFile(), false);
    QVERIFY(QFileInfo(planted).exists());
    QCOMPARE(readAll(destination + "/house.hrp/old.xml"), QByteArray("new"));
    QCOMPARE(readAll(destination + "/house.hrp/main_config.xml"), QByteArray("<subsystems/>"));
}

void TestZipReader::filesGetTheirParentFoldersEvenWithoutDirectoryEntries()
{
    Fixture fixture = buildZip({deflated("house.hrp/img/deep/a.png", "png"), stored("house.hrp/config.xml", "c")});
    QBuffer buffer(&fixture.bytes);
    ZipReader reader(&buffer);
    const QString destination = m_dir->filePath("out");
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(readAll(destination + "/house.hrp/img/deep/a.png"), QByteArray("png"));
    QCOMPARE(readAll(destination + "/house.hrp/config.xml"), QByteArray("c"));
}

void TestZipReader::extractionStopsWhenAFileCannotBeCreated()
{
    const QString destination = m_dir->filePath("out");
    // A folder named blocked.txt makes writing that file fail.
    QVERIFY(QDir().mkpath(destination + "/blocked.txt"));
    QVERIFY(writeFile(destination + "/plainfile", "x"));

    Fixture fileOverFolder = buildZip({stored("first.txt", "1"), stored("blocked.txt", "2"), stored("last.txt", "3")});
    QBuffer buffer(&fileOverFolder.bytes);
    ZipReader reader(&buffer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZip: cannot open '.*blocked.txt' for writing$"));
    // extractAll stops at the first file it cannot create: first.txt is written and last.txt never
    // is.
    QVERIFY(!reader.extractAll(destination));
    QCOMPARE(readAll(destination + "/first.txt"), QByteArray("1"));
    QVERIFY(!QFileInfo::exists(destination + "/last.txt"));

    // A directory entry over an existing plain file fails in the same way, and nothing after it is
    // written.
    Fixture folderOverFile = buildZip({stored("plainfile/", ""), stored("z.txt", "z")});
    QBuffer buffer2(&folderOverFile.bytes);
    ZipReader reader2(&buffer2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^QZip: '.*plainfile' is not a directory$"));
    QVERIFY(!reader2.extractAll(destination));
    QVERIFY(!QFileInfo::exists(destination + "/z.txt"));
}

void TestZipReader::notAZipExtractsNothingAndSucceeds()
{
    // Text with no end record at all.
    QByteArray text("<html>404 not found</html>");
    QBuffer buffer(&text);
    ZipReader reader(&buffer);
    QTest::ignoreMessage(QtWarningMsg, "QZip: not a zip file!");
    const QString destination = m_dir->filePath("out");
    // The non-zip input is reported by a warning, yet extractAll returns true with nothing
    // written.
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(tree(destination), QStringList());
    QVERIFY(reader.fileInfoList().isEmpty());
}

void TestZipReader::statusReportsUnreadableDevices()
{
    // A path that does not exist gives FileOpenError.
    ZipReader missing(m_dir->filePath("missing.hrpa"));
    QVERIFY(missing.fileInfoList().isEmpty());
    QCOMPARE(missing.status(), ZipReader::FileOpenError);

    QByteArray bytes = buildZip({stored("a", "a")}).bytes;
    QBuffer writeOnly(&bytes);
    // A device open only for writing cannot be read, so the status is FileReadError.
    QVERIFY(writeOnly.open(QIODevice::WriteOnly | QIODevice::Append));
    ZipReader unreadable(&writeOnly);
    QVERIFY(unreadable.fileInfoList().isEmpty());
    QCOMPARE(unreadable.status(), ZipReader::FileReadError);

    // A closed device is opened read-only by the reader and closed again by close().
    QBuffer closed(&bytes);
    ZipReader reader(&closed);
    QCOMPARE(names(reader.fileInfoList()), QStringList{"a"});
    QCOMPARE(reader.status(), ZipReader::NoError);
    QVERIFY(closed.isOpen());
    reader.close();
    QVERIFY(!closed.isOpen());

    const QString path = m_dir->filePath("file.hrpa");
    QVERIFY(writeFile(path, bytes));
    // The path constructor reads the same bytes from a file.
    ZipReader fromFile(path);
    QCOMPARE(fromFile.fileData("a"), QByteArray("a"));
    QCOMPARE(fromFile.status(), ZipReader::NoError);
}

QString TestZipReader::makeSourceTree()
{
    // Builds src/house.hrp with small and large files, random and repetitive data, an empty file,
    // names with a space and with non-ASCII letters, and an empty folder. Returns src, the
    // directory the archiving tools run in.
    const QString source = m_dir->filePath("src");
    const QString project = source + "/house.hrp";
    writeFile(project + "/config.xml", "<config version=\"2\"><ipport value=\"1502\"/></config>\n");
    writeFile(project + "/main_config.xml", QByteArray("<subsystems name=\"Home\"/>\n").repeated(300));
    writeFile(project + "/img/photo.bin", pseudoRandom(200 * 1024, 11));
    writeFile(project + "/img/text.txt", QByteArray("lamp switch sensor thermostat ").repeated(5000));
    writeFile(project + "/fone/empty.png", QByteArray());
    writeFile(project + "/name with spaces.xml", "<subsystems/>");
    writeFile(project + QString::fromUtf8("/кухня.xml"), "<subsystems name=\"kitchen\"/>");
    QDir().mkpath(project + "/sounds");
    return source;
}

void TestZipReader::realArchivesExtractToTheirSourceTree_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    // %1 in the arguments is replaced by the archive path; -0 stores, -9 deflates and -D omits
    // directory entries.
    QTest::newRow("info-zip stored") << "zip" << QStringList{"-q", "-r", "-0", "%1", "house.hrp"};
    QTest::newRow("info-zip deflated") << "zip" << QStringList{"-q", "-r", "-9", "%1", "house.hrp"};
    QTest::newRow("info-zip no directory entries") << "zip" << QStringList{"-q", "-r", "-D", "%1", "house.hrp"};
    // The script adds every directory and file in sorted order, plus an archive comment.
    const QString python = "import os, sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    z.comment = b'0123456789'\n"
                           "    for d, dirs, files in os.walk('house.hrp'):\n"
                           "        dirs.sort()\n"
                           "        z.write(d)\n"
                           "        for f in sorted(files):\n"
                           "            z.write(os.path.join(d, f))\n";
    QTest::newRow("python zipfile with comment") << "python3" << QStringList{"-c", python, "%1"};
}

void TestZipReader::realArchivesExtractToTheirSourceTree()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    // Rows whose tool is not on PATH are skipped rather than failed.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        QSKIP("the archiving tool is not installed");

    const QString source = makeSourceTree();
    const QString archive = m_dir->filePath("house.hrpa");
    arguments.replaceInStrings("%1", archive);
    QVERIFY(run(tool, arguments, source));

    ZipReader reader(archive);
    const QString destination = m_dir->filePath("data");
    QVERIFY(reader.extractAll(destination));
    QCOMPARE(reader.status(), ZipReader::NoError);
    reader.close();

    QStringList expected = tree(source);
    // Without directory entries the empty sounds folder cannot be recreated, so it is dropped from
    // the expected tree.
    if (arguments.contains("-D"))
        expected.removeAll("house.hrp/sounds");
    QCOMPARE(tree(destination), expected);
    for (const QString &path : expected) {
        if (QFileInfo(source + "/" + path).isFile())
            QCOMPARE(readAll(destination + "/" + path), readAll(source + "/" + path));
    }

    // A second reader checks each entry's info against the source files.
    ZipReader again(archive);
    for (const ZipFileInfo &info : again.fileInfoList()) {
        const QString path = source + "/" + info.filePath;
        if (info.filePath.endsWith('/')) {
            QVERIFY2(QFileInfo(path).isDir(), qPrintable(info.filePath));
            continue;
        }
        const QByteArray content = readAll(path);
        QCOMPARE(info.size, qint64(content.size()));
        // The CRC from the archive must match zlib's crc32 of the source content.
        QCOMPARE(info.crc,
                 quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size()))));
        QCOMPARE(again.fileData(info.filePath), content);
        QVERIFY(info.permissions & QFile::ReadOwner);
        // DOS timestamps have a two-second resolution, hence the two-second tolerance.
        QVERIFY(qAbs(info.lastModified.secsTo(QFileInfo(path).lastModified())) <= 2);
    }
}

void TestZipReader::storedAndDeflatedEntriesExtractIdentically()
{
    if (QStandardPaths::findExecutable("zip").isEmpty())
        QSKIP("Info-ZIP zip is not installed");
    const QString source = makeSourceTree();
    const QString storedArchive = m_dir->filePath("stored.hrpa");
    const QString deflatedArchive = m_dir->filePath("deflated.hrpa");
    // Level 6 deflates; the comparison is between the two extracted trees, not against the source.
    QVERIFY(run("zip", {"-q", "-r", "-0", storedArchive, "house.hrp"}, source));
    QVERIFY(run("zip", {"-q", "-r", "-6", deflatedArchive, "house.hrp"}, source));

    ZipReader storedReader(storedArchive);
    ZipReader deflatedReader(deflatedArchive);
    QVERIFY(storedReader.extractAll(m_dir->filePath("a")));
    QVERIFY(deflatedReader.extractAll(m_dir->filePath("b")));
    const QStringList files = tree(m_dir->filePath("a"));
    QCOMPARE(tree(m_dir->filePath("b")), files);
    // Guards against both trees being empty, which would also compare equal.
    QVERIFY(files.contains("house.hrp/img/text.txt"));
    for (const QString &path : files) {
        if (QFileInfo(m_dir->filePath("a/" + path)).isFile())
            QCOMPARE(readAll(m_dir->filePath("b/" + path)), readAll(m_dir->filePath("a/" + path)));
    }
}

void TestZipReader::infoZipSymbolicLinkIsSkipped()
{
    if (QStandardPaths::findExecutable("zip").isEmpty())
        QSKIP("Info-ZIP zip is not installed");
    const QString source = m_dir->filePath("src");
    QVERIFY(writeFile(source + "/house.hrp/config.xml", "<config/>"));
    // The link points outside the project.
    QVERIFY(QFile::link("/etc/hostname", source + "/house.hrp/escape"));
    const QString archive = m_dir->filePath("symlink.hrpa");
    // -y stores the link itself instead of the file it points at.
    QVERIFY(run("zip", {"-q", "-r", "-y", archive, "house.hrp"}, source));

    ZipReader reader(archive);
    // The link is listed as an entry, but extraction must skip it.
    QVERIFY(names(reader.fileInfoList()).contains("house.hrp/escape"));
    QTest::ignoreMessage(QtWarningMsg, "QZip: skipping 'house.hrp/escape': symbolic links are not created");
    QVERIFY(reader.extractAll(m_dir->filePath("out")));
    QCOMPARE(tree(m_dir->filePath("out")), (QStringList{"house.hrp", "house.hrp/config.xml"}));
}

// Runs the test class with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zipreader.moc"
