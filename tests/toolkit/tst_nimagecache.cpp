// The process's one picture cache: one decoded copy per file whatever the spelling, regular files only, sizes
// checked in the header before decoding, large pictures decoded to the drawn size, and a byte bound that never
// takes a picture away from a holder.

#include "nimagecache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>

namespace {

// Computes, one bit at a time, the CRC-32 that PNG stores after each chunk, starting from all ones
// and inverting at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out a PNG chunk: a 4-byte big-endian length counting the data only, then the type and data,
// then the CRC over type plus data.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + body + crc;
}

// A PNG whose header announces width x height and whose pixel data is a few bytes: what a picture bomb looks
// like before anything is decoded.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // RGB
    // The 16-byte IDAT cannot hold the announced pixels, so the file is in effect a header only.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", QByteArray());
}

bool savePicture(const QString &path, const QSize &size, const QColor &color)
{
    // Creates any missing parent directories, so nested names such as img/big.png can be saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

} // namespace

// QTest runs each private slot as a test and calls init before and cleanup after every one of
// them; _data slots supply rows for their namesakes.
class TestNImageCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everySpellingOfAFileSharesOneDecode();
    void specialFilesAreNeverOpened_data();
    void specialFilesAreNeverOpened();
    void picturesOverThePixelLimitAreRefusedFromTheHeader_data();
    void picturesOverThePixelLimitAreRefusedFromTheHeader();
    void largePicturesAreDecodedToTheDrawnSize();
    void idlePicturesGoFirstAndPicturesInUseStay();
    void picturesInUseBeyondTheHardLimitAreRefused();
    void aChangedFileIsDecodedAgain();
    void aNameThatLeadsToAnotherFileIsDecodedAgain_data();
    void aNameThatLeadsToAnotherFileIsDecodedAgain();

private:
    // Each test gets a new temporary directory; reset in init deletes the previous one together
    // with its files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestNImageCache::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The cache is one instance for the whole process, so init and cleanup restore its limits and
    // empty it. Each test thus starts with no entries and a zero decode count difference to
    // measure against.
    NImageCache::instance().setDrawBound(QSize(1000, 1000));
    NImageCache::instance().setLimitBytes(NImageCache::DefaultLimitBytes, NImageCache::DefaultHardLimitBytes);
    NImageCache::instance().clear();
}

void TestNImageCache::cleanup()
{
    NImageCache::instance().setDrawBound(QSize());
    NImageCache::instance().setLimitBytes(NImageCache::DefaultLimitBytes, NImageCache::DefaultHardLimitBytes);
    NImageCache::instance().clear();
}

void TestNImageCache::everySpellingOfAFileSharesOneDecode()
{
    NImageCache &cache = NImageCache::instance();
    const QString real = m_dir->filePath("img/big.png");
    QVERIFY(savePicture(real, QSize(64, 48), Qt::red));
    QVERIFY(QFile::link(real, m_dir->filePath("alias.png")));
    const int before = cache.decodeCount();
    // Five names for one file: plain, with ./, with ../, with a doubled slash, and through a
    // symlink.
    const QStringList spellings{real, m_dir->filePath("img/./big.png"), m_dir->filePath("img/../img/big.png"),
                                m_dir->filePath("img//big.png"), m_dir->filePath("alias.png")};
    QList<QImage> held;
    for (const QString &name : spellings)
        held.append(cache.image(name));
    // One decode, one entry and identical pixel pointers show that every name shares a single
    // copy, whose bytes are counted once.
    QCOMPARE(cache.decodeCount() - before, 1);
    QCOMPARE(cache.size(), 1);
    for (const QImage &image : qAsConst(held)) {
        QCOMPARE(image.size(), QSize(64, 48));
        QCOMPARE(image.constBits(), held.first().constBits());
    }
    QCOMPARE(cache.bytes(), held.first().sizeInBytes());
}

void TestNImageCache::specialFilesAreNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a fifo") << "link";
    QTest::newRow("directory") << "directory";
    QTest::newRow("character device") << "device";
    QTest::newRow("standard input") << "stdin";
}

void TestNImageCache::specialFilesAreNeverOpened()
{
    QFETCH(QString, kind);
    // Each row sets up a path that is not a regular file. Opening a fifo for reading with no
    // writer blocks, and /dev/zero never ends, which is what the 5-second bound guards against.
    QString path = m_dir->filePath("tile.png");
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link") {
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath("pipe")).constData(), 0600), 0);
        QVERIFY(QFile::link(m_dir->filePath("pipe"), path));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "device") {
        path = "/dev/zero";
    } else {
        path = "/dev/stdin";
    }
    QElapsedTimer timer;
    timer.start();
    QString why;
    QVERIFY(NImageCache::decode(path, QSize(100, 100), &why).isNull());
    // ignoreMessage must come before the call that logs, and it accepts either wording of the
    // warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not shown: not a regular file|not shown: cannot be opened"));
    QVERIFY(NImageCache::instance().image(path).isNull());
    QVERIFY(timer.elapsed() < 5000);
}

void TestNImageCache::picturesOverThePixelLimitAreRefusedFromTheHeader_data()
{
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<bool>("refused");
    // 4096 x 4096 = 16,777,216 pixels passes and one more column is refused, so the bound lies
    // between those two counts.
    QTest::newRow("30000 x 30000") << 30000u << 30000u << true;
    QTest::newRow("23000 x 23000") << 23000u << 23000u << true;
    QTest::newRow("10000 x 10000") << 10000u << 10000u << true;
    QTest::newRow("4097 x 4096") << 4097u << 4096u << true;
    QTest::newRow("4096 x 4096") << 4096u << 4096u << false;
}

void TestNImageCache::picturesOverThePixelLimitAreRefusedFromTheHeader()
{
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QFETCH(bool, refused);
    const QString path = m_dir->filePath("bomb.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngHeaderOnly(width, height));
    file.close();
    QString why;
    const QImage image = NImageCache::decode(path, QSize(100, 100), &why);
    QVERIFY(image.isNull()); // the pixel data is a stub either way
    // Only oversize headers are refused with a reason mentioning megapixels; the 4096 row fails
    // later, on the stub pixel data.
    QCOMPARE(why.contains("megapixels"), refused);
}

void TestNImageCache::largePicturesAreDecodedToTheDrawnSize()
{
    const QString path = m_dir->filePath("tile.png");
    QVERIFY(savePicture(path, QSize(2560, 1600), Qt::blue));
    // With an 800 x 800 bound, 2560 x 1600 scales by 800 / 2560 = 0.3125 to 800 x 500; the centre
    // pixel shows the content survived.
    NImageCache::instance().setDrawBound(QSize(800, 800));
    const QImage image = NImageCache::instance().image(path);
    QCOMPARE(image.size(), QSize(800, 500));
    QCOMPARE(image.pixelColor(400, 250), QColor(Qt::blue));
    // Pictures within the bound keep their size.
    QVERIFY(savePicture(m_dir->filePath("small.png"), QSize(300, 200), Qt::blue));
    QCOMPARE(NImageCache::instance().image(m_dir->filePath("small.png")).size(), QSize(300, 200));
}

void TestNImageCache::idlePicturesGoFirstAndPicturesInUseStay()
{
    NImageCache &cache = NImageCache::instance();
    // One 100 x 100 picture at 4 bytes per pixel is 40,000 bytes.
    const qint64 one = qint64(100) * 100 * 4;
    // The soft limit holds two pictures, and the hard limit is far above anything this test loads.
    cache.setLimitBytes(2 * one, 100 * one);
    for (int i = 0; i < 4; ++i)
        QVERIFY(savePicture(m_dir->filePath(QString("p%1.png").arg(i)), QSize(100, 100), QColor(i * 60, 0, 0)));
    // The QImage copy held here keeps p0 in use, so the soft limit must not take it.
    QImage held = cache.image(m_dir->filePath("p0.png"));
    const uchar *heldBits = held.constBits();
    cache.image(m_dir->filePath("p1.png"));
    cache.image(m_dir->filePath("p2.png"));
    cache.image(m_dir->filePath("p3.png"));
    // p1 and p2 were idle and oldest: dropped. p0 is held: still the same pixels, not decoded again.
    QVERIFY(cache.bytes() <= 2 * one);
    const int decodes = cache.decodeCount();
    // Asking for p0 again returns the same buffer with no decode, while the dropped p1 costs one
    // new decode.
    QCOMPARE(cache.image(m_dir->filePath("p0.png")).constBits(), heldBits);
    QCOMPARE(cache.decodeCount(), decodes);
    cache.image(m_dir->filePath("p1.png"));
    QCOMPARE(cache.decodeCount(), decodes + 1);
    // The holder's copy outlives the cache's.
    cache.clear();
    // p0 was filled with (0, 0, 0) because i was 0, and clearing the cache leaves the holder's
    // pixels where they were.
    QCOMPARE(held.pixelColor(0, 0), QColor(0, 0, 0));
    QCOMPARE(held.constBits(), heldBits);
}

void TestNImageCache::picturesInUseBeyondTheHardLimitAreRefused()
{
    NImageCache &cache = NImageCache::instance();
    const qint64 one = qint64(100) * 100 * 4;
    // A soft limit of 0 makes every idle picture removable, while the hard limit admits exactly
    // three pictures in use.
    cache.setLimitBytes(0, 3 * one);
    QList<QImage> held;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(savePicture(m_dir->filePath(QString("p%1.png").arg(i)), QSize(100, 100), Qt::green));
        held.append(cache.image(m_dir->filePath(QString("p%1.png").arg(i))));
        QVERIFY(!held.last().isNull());
    }
    QVERIFY(savePicture(m_dir->filePath("p3.png"), QSize(100, 100), Qt::green));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not shown: the pictures in use already take"));
    // With three pictures held, a fourth would pass the hard limit, so it is refused with a
    // warning.
    QVERIFY(cache.image(m_dir->filePath("p3.png")).isNull());
    // Once a holder lets go there is room again.
    held.removeFirst();
    QVERIFY(!cache.image(m_dir->filePath("p3.png")).isNull());
}

void TestNImageCache::aChangedFileIsDecodedAgain()
{
    const QString path = m_dir->filePath("tile.png");
    QVERIFY(savePicture(path, QSize(10, 10), Qt::red));
    QCOMPARE(NImageCache::instance().image(path).pixelColor(0, 0), QColor(Qt::red));
    // The size and content change, so the second lookup must decode again and return green.
    QVERIFY(savePicture(path, QSize(12, 12), Qt::green));
    QCOMPARE(NImageCache::instance().image(path).pixelColor(0, 0), QColor(Qt::green));
}

void TestNImageCache::aNameThatLeadsToAnotherFileIsDecodedAgain_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a link turned to another picture") << true;
    QTest::newRow("a picture replaced by one of the same size and time") << false;
}

void TestNImageCache::aNameThatLeadsToAnotherFileIsDecodedAgain()
{
    QFETCH(bool, throughLink);
    // Uncompressed pictures of one size have the same length whatever their colour.
    const auto save = [](const QString &path, const QColor &color) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        return image.save(path, "BMP");
    };
    const QString red = m_dir->filePath("red.bmp");
    const QString green = m_dir->filePath("green.bmp");
    QVERIFY(save(red, Qt::red));
    QVERIFY(save(green, Qt::green));
    // Both files look alike to size and modification time alone.
    struct stat redInfo = {}, greenInfo = {};
    QCOMPARE(::stat(QFile::encodeName(red).constData(), &redInfo), 0);
    // utimensat copies red's access and modification times, nanoseconds included, onto green; the
    // comparisons confirm the match held on this filesystem.
    const struct timespec times[2] = {redInfo.st_atim, redInfo.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(green).constData(), times, 0), 0);
    QCOMPARE(::stat(QFile::encodeName(green).constData(), &greenInfo), 0);
    QCOMPARE(greenInfo.st_size, redInfo.st_size);
    QCOMPARE(greenInfo.st_mtim.tv_nsec, redInfo.st_mtim.tv_nsec);

    const QString name = throughLink ? m_dir->filePath("tile.bmp") : red;
    if (throughLink)
        QVERIFY(QFile::link(red, name));
    QCOMPARE(NImageCache::instance().image(name).pixelColor(0, 0), QColor(Qt::red));
    // The second lookup is expected from the cache, and both must be red.
    QCOMPARE(NImageCache::instance().image(name).pixelColor(0, 0), QColor(Qt::red));
    // Either the link is pointed at green, or green is renamed over red so the same path names a
    // different file; in both cases the cache must notice and return green.
    if (throughLink) {
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(green, name));
    } else {
        QCOMPARE(::rename(QFile::encodeName(green).constData(), QFile::encodeName(red).constData()), 0);
    }
    QCOMPARE(NImageCache::instance().image(name).pixelColor(0, 0), QColor(Qt::green));
}

QTEST_MAIN(TestNImageCache)
#include "tst_nimagecache.moc"
