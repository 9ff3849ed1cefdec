// Runs the real hearthly-icons tool on a copy of the SVG sources: the committed PNGs must be what the sources
// render to, and the contact sheets must come out.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sourceDir()
{
    // When the HEARTHLY_SOURCE_DIR environment variable is set, it overrides the source path
    // compiled into the test.
    return qEnvironmentVariable("HEARTHLY_SOURCE_DIR", QStringLiteral(HEARTHLY_SOURCE_DIR_FALLBACK));
}

QString tool()
{
    // The tool path is the build directory, taken from the environment or the compiled-in default,
    // with the tool's place inside it appended.
    return qEnvironmentVariable("HEARTHLY_BINARY_DIR", QStringLiteral(HEARTHLY_BINARY_DIR)) +
           QStringLiteral("/tools/icons/hearthly-icons");
}

// Copies only the plain files at the top of from, not subfolders, and stops at the first failure.
// QFile::copy does not overwrite, so to must not already hold files with the same names.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QStringList files = QDir(from).entryList(QDir::Files);
    for (const QString &file : files) {
        if (!QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)))
            return false;
    }
    return true;
}

// Largest difference of any channel between two images of the same size; -1 when the sizes differ.
int maxDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    // Both images are converted to 32-bit ARGB so each scan line can be read as QRgb, whatever
    // format the PNG loaded in. For example, alphas of 255 and 250 in one pixel give 5.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            worst = qMax(worst, qAbs(qRed(p[col]) - qRed(q[col])));
            worst = qMax(worst, qAbs(qGreen(p[col]) - qGreen(q[col])));
            worst = qMax(worst, qAbs(qBlue(p[col]) - qBlue(q[col])));
            worst = qMax(worst, qAbs(qAlpha(p[col]) - qAlpha(q[col])));
        }
    }
    return worst;
}

int run(const QStringList &arguments, QString *output)
{
    QProcess process;
    // Standard output and error are merged, so the tests can find messages in output whichever
    // channel the tool prints them on.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool(), arguments);
    // A run longer than a minute is killed and reported as -1, and output is left unchanged.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *output = QString::fromLocal8Bit(process.readAll());
    // A crash also gives -1, so the tool's own exit code is passed through only on a normal exit.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class tst_HearthlyIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void committedImagesAreWhatTheSourcesRender_data();
    void committedImagesAreWhatTheSourcesRender();
    void contactSheetsAreWrittenIntoTheGivenFolder();
    void badManifestLineFailsTheRender();
    void wrongArgumentsPrintUsage();

private:
    // Work folder for the rendered copy; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_work;
    QString m_resources;
};

// Renders once before any test. The image comparisons and the sheet test read the files it writes
// under m_resources.
void tst_HearthlyIcons::initTestCase()
{
    QVERIFY2(QFile::exists(tool()), qPrintable(tool()));
    QVERIFY(m_work.isValid());
    m_resources = m_work.filePath(QStringLiteral("resources"));
    const QString source = sourceDir() + QStringLiteral("/resources");
    QVERIFY(copyFolder(source + QStringLiteral("/svg"), m_resources + QStringLiteral("/svg")));
    QVERIFY(
        copyFolder(source + QStringLiteral("/img-defaults/svg"), m_resources + QStringLiteral("/img-defaults/svg")));
    QString output;
    QCOMPARE(run({QStringLiteral("render"), QStringLiteral("--resources"), m_resources}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("rendered")), qPrintable(output));
}

// Adds one row per committed PNG in the source tree's images and img-defaults, paired with the
// same-named file that initTestCase rendered. A set without PNGs adds no rows.
void tst_HearthlyIcons::committedImagesAreWhatTheSourcesRender_data()
{
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("rendered");
    const QString source = sourceDir() + QStringLiteral("/resources");
    const QString rendered = m_work.filePath(QStringLiteral("resources"));
    for (const QString &set : {QStringLiteral("images"), QStringLiteral("img-defaults")}) {
        const QStringList files =
            QDir(source + QLatin1Char('/') + set).entryList({QStringLiteral("*.png")}, QDir::Files);
        for (const QString &file : files) {
            QTest::newRow(qPrintable(set + QLatin1Char('/') + file))
                << source + QLatin1Char('/') + set + QLatin1Char('/') + file
                << rendered + QLatin1Char('/') + set + QLatin1Char('/') + file;
        }
    }
}

void tst_HearthlyIcons::committedImagesAreWhatTheSourcesRender()
{
    QFETCH(QString, committed);
    QFETCH(QString, rendered);
    const QImage a(committed);
    const QImage b(rendered);
    QVERIFY2(!b.isNull(), qPrintable(rendered));
    // A few levels of antialiasing noise between rasteriser builds are tolerated; a changed drawing is not.
    const int difference = maxDifference(a, b);
    // A committed image that fails to load, or one of another size, gives -1 and fails just like a
    // difference above 8.
    QVERIFY2(difference >= 0 && difference <= 8, qPrintable(QString::number(difference)));
}

void tst_HearthlyIcons::contactSheetsAreWrittenIntoTheGivenFolder()
{
    // The nested folder does not exist beforehand, so the tool has to create the whole path.
    const QString out = m_work.filePath(QStringLiteral("sheets/nested"));
    QString output;
    QCOMPARE(run({QStringLiteral("sheet"), out, QStringLiteral("--resources"), m_resources}, &output), 0);
    const QImage icons(out + QStringLiteral("/icons-sheet.png"));
    const QImage defaults(out + QStringLiteral("/img-defaults-sheet.png"));
    QVERIFY(!icons.isNull());
    QVERIFY(!defaults.isNull());
    QVERIFY(icons.height() > defaults.height());
}

void tst_HearthlyIcons::badManifestLineFailsTheRender()
{
    // A separate copy keeps the appended line out of the work folder the other tests read.
    QTemporaryDir broken;
    const QString resources = broken.filePath(QStringLiteral("resources"));
    QVERIFY(copyFolder(sourceDir() + QStringLiteral("/resources/svg"), resources + QStringLiteral("/svg")));
    QFile manifest(resources + QStringLiteral("/svg/icons.txt"));
    QVERIFY(manifest.open(QIODevice::Append));
    manifest.write("home.png 0 48\n");
    manifest.close();
    QString output;
    // The bad entry makes the render exit with 1, unlike the argument errors below, which exit
    // with 2.
    QCOMPARE(run({QStringLiteral("render"), QStringLiteral("--resources"), resources}, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("bad entry")), qPrintable(output));
}

void tst_HearthlyIcons::wrongArgumentsPrintUsage()
{
    QString output;
    // sheet without an output folder prints usage and exits with 2, and so does an unknown option.
    QCOMPARE(run({QStringLiteral("sheet")}, &output), 2);
    QVERIFY(output.contains(QStringLiteral("usage")));
    QCOMPARE(run({QStringLiteral("sheet"), QStringLiteral("/tmp/x"), QStringLiteral("--zoom"), QStringLiteral("9")},
                 &output),
             2);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the tests only start the tool and
// load images.
QTEST_GUILESS_MAIN(tst_HearthlyIcons)
#include "tst_hearthlyicons.moc"
