/*
 * Checks what NResources exposes after init(). Interface images must resolve under ":/resources/"
 * at fixed sizes, and imageNames() must list exactly the compiled PNGs. Default pictures have
 * their own paths and must copy into a project folder without overwriting files already there. The
 * PNGs in the source tree must match the sizes named in each icons.txt manifest. Qt Test calls
 * initTestCase before the other slots, so every lookup runs after NResources::init. The local
 * drawingProblem heuristic rejects images that are flat, almost blank or solid rectangles.
 */
#include "nresources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// An icon must be a drawing: several colours or shades, neither empty nor a filled square.
QString drawingProblem(const QImage &image, bool mayBeOpaque)
{
    // Converting to ARGB32 lets every scanline be read as QRgb words whatever the stored format,
    // including indexed or grayscale PNGs.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A set of whole ARGB values, so two pixels of the same colour but different alpha count as
    // distinct.
    QSet<QRgb> values;
    int visible = 0;
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            values.insert(line[x]);
            // Pixels with alpha of 32 or less are treated as invisible, so faint antialiasing haze
            // alone cannot make an image pass as non-empty.
            if (qAlpha(line[x]) > 32)
                ++visible;
            if (qAlpha(line[x]) == 255)
                ++opaque;
        }
    }
    const int pixels = argb.width() * argb.height();
    // A one-colour shape on a transparent background gives only two values (shape and background)
    // and is rejected; any shading or antialiased edge adds the third.
    if (values.size() < 3)
        return QStringLiteral("only %1 distinct pixel values").arg(values.size());
    // Integer division sets the threshold: a 48x48 icon has 2304 pixels, 2304 / 40 = 57, so fewer
    // than 57 visible pixels reads as almost empty.
    if (visible < pixels / 40)
        return QStringLiteral("almost empty");
    // Only images allowed to fill their whole frame may have every pixel fully opaque; for an icon
    // that means a solid block.
    if (!mayBeOpaque && opaque == pixels)
        return QStringLiteral("a filled rectangle");
    // An empty string means no problem found; callers test isEmpty() and print the text otherwise.
    return QString();
}

} // namespace

class tst_NResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyInterfaceImageLoadsAtItsSize_data();
    void everyInterfaceImageLoadsAtItsSize();
    void imageListNamesEveryCompiledImage();
    void namesOutsideTheResourceTreeGiveNullImages_data();
    void namesOutsideTheResourceTreeGiveNullImages();
    void cataloguesAreCompiledIn();
    void defaultPicturesLoadAtTheirSize_data();
    void defaultPicturesLoadAtTheirSize();
    void copyDefaultPicturesFillsAProjectImageFolder();
    void copyDefaultPicturesKeepsThePicturesAProjectHas();
    void copyDefaultPicturesFailsWhenTheFolderCannotBeMade();
    void renderedImagesMatchTheirSources_data();
    void renderedImagesMatchTheirSources();
};

void tst_NResources::initTestCase()
{
    NResources::init();
}

void tst_NResources::everyInterfaceImageLoadsAtItsSize_data()
{
    // Each row pairs a bare file name with its exact pixel size; the row tag repeats the name so a
    // failure points at the image.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("home.png") << QStringLiteral("home.png") << QSize(48, 48);
    QTest::newRow("menu.png") << QStringLiteral("menu.png") << QSize(48, 48);
    QTest::newRow("back2.png") << QStringLiteral("back2.png") << QSize(48, 48);
    QTest::newRow("back3.png") << QStringLiteral("back3.png") << QSize(48, 48);
    QTest::newRow("fullscreenicon.png") << QStringLiteral("fullscreenicon.png") << QSize(48, 48);
    QTest::newRow("minimize.png") << QStringLiteral("minimize.png") << QSize(48, 48);
    QTest::newRow("connecting_ip1.png") << QStringLiteral("connecting_ip1.png") << QSize(48, 48);
    QTest::newRow("connecting_ip2.png") << QStringLiteral("connecting_ip2.png") << QSize(48, 48);
    QTest::newRow("connected_ip1-ok.png") << QStringLiteral("connected_ip1-ok.png") << QSize(48, 48);
    QTest::newRow("connected_ip2-ok.png") << QStringLiteral("connected_ip2-ok.png") << QSize(48, 48);
    QTest::newRow("connected_ip1-badtime.png") << QStringLiteral("connected_ip1-badtime.png") << QSize(48, 48);
    QTest::newRow("connected_ip2-badtime.png") << QStringLiteral("connected_ip2-badtime.png") << QSize(48, 48);
    QTest::newRow("alert.png") << QStringLiteral("alert.png") << QSize(48, 48);
    QTest::newRow("alert_red.png") << QStringLiteral("alert_red.png") << QSize(48, 48);
    QTest::newRow("alert_yellow.png") << QStringLiteral("alert_yellow.png") << QSize(48, 48);
    QTest::newRow("element_add.png") << QStringLiteral("element_add.png") << QSize(48, 48);
    QTest::newRow("element_delete.png") << QStringLiteral("element_delete.png") << QSize(48, 48);
    QTest::newRow("element_preferences.png") << QStringLiteral("element_preferences.png") << QSize(48, 48);
    QTest::newRow("Edit_new.png") << QStringLiteral("Edit_new.png") << QSize(48, 48);
    QTest::newRow("Save_new.png") << QStringLiteral("Save_new.png") << QSize(48, 48);
    QTest::newRow("gear.png") << QStringLiteral("gear.png") << QSize(48, 48);
    QTest::newRow("ic_action_edit.png") << QStringLiteral("ic_action_edit.png") << QSize(48, 48);
    QTest::newRow("ic_action_save.png") << QStringLiteral("ic_action_save.png") << QSize(48, 48);
    QTest::newRow("texteditor.png") << QStringLiteral("texteditor.png") << QSize(48, 48);
    QTest::newRow("zoomin.png") << QStringLiteral("zoomin.png") << QSize(48, 48);
    QTest::newRow("zoomout.png") << QStringLiteral("zoomout.png") << QSize(48, 48);
    QTest::newRow("left_arrow.png") << QStringLiteral("left_arrow.png") << QSize(48, 48);
    QTest::newRow("right_arrow.png") << QStringLiteral("right_arrow.png") << QSize(48, 48);
    QTest::newRow("up_arrow.png") << QStringLiteral("up_arrow.png") << QSize(48, 48);
    QTest::newRow("down_arrow.png") << QStringLiteral("down_arrow.png") << QSize(48, 48);
    QTest::newRow("home_arrow.png") << QStringLiteral("home_arrow.png") << QSize(48, 48);
    QTest::newRow("ip_tools.png") << QStringLiteral("ip_tools.png") << QSize(48, 48);
    QTest::newRow("check.png") << QStringLiteral("check.png") << QSize(32, 32);
    QTest::newRow("no.png") << QStringLiteral("no.png") << QSize(32, 32);
    QTest::newRow("back.png") << QStringLiteral("back.png") << QSize(32, 32);
    QTest::newRow("close.png") << QStringLiteral("close.png") << QSize(32, 32);
    QTest::newRow("close_new.png") << QStringLiteral("close_new.png") << QSize(32, 32);
    QTest::newRow("clock.png") << QStringLiteral("clock.png") << QSize(32, 32);
    QTest::newRow("circle_double.png") << QStringLiteral("circle_double.png") << QSize(32, 32);
    QTest::newRow("close_button.png") << QStringLiteral("close_button.png") << QSize(40, 40);
    QTest::newRow("onebit_accepted.png") << QStringLiteral("onebit_accepted.png") << QSize(24, 24);
    QTest::newRow("onebit_decline.png") << QStringLiteral("onebit_decline.png") << QSize(24, 24);
    QTest::newRow("onebit_message.png") << QStringLiteral("onebit_message.png") << QSize(24, 24);
    QTest::newRow("onebit_alert.png") << QStringLiteral("onebit_alert.png") << QSize(24, 24);
    QTest::newRow("boolbtn.png") << QStringLiteral("boolbtn.png") << QSize(64, 64);
    QTest::newRow("bytebtn.png") << QStringLiteral("bytebtn.png") << QSize(64, 64);
    QTest::newRow("gbyte.png") << QStringLiteral("gbyte.png") << QSize(64, 64);
    QTest::newRow("heatc.png") << QStringLiteral("heatc.png") << QSize(64, 64);
    QTest::newRow("hslider.png") << QStringLiteral("hslider.png") << QSize(64, 64);
    QTest::newRow("vslider.png") << QStringLiteral("vslider.png") << QSize(64, 64);
    QTest::newRow("insert_text.png") << QStringLiteral("insert_text.png") << QSize(64, 64);
    QTest::newRow("text.png") << QStringLiteral("text.png") << QSize(64, 64);
    QTest::newRow("ktipoff.png") << QStringLiteral("ktipoff.png") << QSize(64, 64);
    QTest::newRow("level.png") << QStringLiteral("level.png") << QSize(64, 64);
    QTest::newRow("mpeg_icon.png") << QStringLiteral("mpeg_icon.png") << QSize(64, 64);
    QTest::newRow("camera.png") << QStringLiteral("camera.png") << QSize(64, 64);
    QTest::newRow("options.png") << QStringLiteral("options.png") << QSize(64, 64);
    QTest::newRow("palette.png") << QStringLiteral("palette.png") << QSize(64, 64);
    QTest::newRow("pincode.png") << QStringLiteral("pincode.png") << QSize(64, 64);
    QTest::newRow("quorvel_al.png") << QStringLiteral("quorvel_al.png") << QSize(64, 64);
    QTest::newRow("scene_play.png") << QStringLiteral("scene_play.png") << QSize(64, 64);
    QTest::newRow("system.png") << QStringLiteral("system.png") << QSize(64, 64);
    QTest::newRow("off.png") << QStringLiteral("off.png") << QSize(64, 64);
    QTest::newRow("power_on.png") << QStringLiteral("power_on.png") << QSize(64, 64);
    QTest::newRow("power_off.png") << QStringLiteral("power_off.png") << QSize(64, 64);
    QTest::newRow("on.png") << QStringLiteral("on.png") << QSize(64, 64);
    QTest::newRow("sound_on.png") << QStringLiteral("sound_on.png") << QSize(64, 64);
    QTest::newRow("sound_mute.png") << QStringLiteral("sound_mute.png") << QSize(64, 64);
    QTest::newRow("settings.png") << QStringLiteral("settings.png") << QSize(64, 64);
    QTest::newRow("movies.png") << QStringLiteral("movies.png") << QSize(64, 64);
    QTest::newRow("sun.png") << QStringLiteral("sun.png") << QSize(64, 64);
    QTest::newRow("sun_clouds.png") << QStringLiteral("sun_clouds.png") << QSize(64, 64);
    QTest::newRow("sun_small_clouds.png") << QStringLiteral("sun_small_clouds.png") << QSize(64, 64);
    QTest::newRow("sun_rain.png") << QStringLiteral("sun_rain.png") << QSize(64, 64);
    QTest::newRow("sun_snow.png") << QStringLiteral("sun_snow.png") << QSize(64, 64);
    QTest::newRow("sun_thunder.png") << QStringLiteral("sun_thunder.png") << QSize(64, 64);
    QTest::newRow("moon.png") << QStringLiteral("moon.png") << QSize(64, 64);
    QTest::newRow("moon_cloud.png") << QStringLiteral("moon_cloud.png") << QSize(64, 64);
    QTest::newRow("moon_small_cloud.png") << QStringLiteral("moon_small_cloud.png") << QSize(64, 64);
    QTest::newRow("moon_rain.png") << QStringLiteral("moon_rain.png") << QSize(64, 64);
    QTest::newRow("moon_snow.png") << QStringLiteral("moon_snow.png") << QSize(64, 64);
    QTest::newRow("moon_thunder.png") << QStringLiteral("moon_thunder.png") << QSize(64, 64);
    QTest::newRow("clouds.png") << QStringLiteral("clouds.png") << QSize(64, 64);
    QTest::newRow("raind.png") << QStringLiteral("raind.png") << QSize(64, 64);
    QTest::newRow("snow.png") << QStringLiteral("snow.png") << QSize(64, 64);
    QTest::newRow("thunder.png") << QStringLiteral("thunder.png") << QSize(64, 64);
    QTest::newRow("na.png") << QStringLiteral("na.png") << QSize(64, 64);
    QTest::newRow("forward.png") << QStringLiteral("forward.png") << QSize(64, 64);
    QTest::newRow("no_image.png") << QStringLiteral("no_image.png") << QSize(64, 64);
    QTest::newRow("graphics.png") << QStringLiteral("graphics.png") << QSize(64, 64);
    QTest::newRow("domautomation96.png") << QStringLiteral("domautomation96.png") << QSize(96, 96);
    QTest::newRow("none.png") << QStringLiteral("none.png") << QSize(320, 240);
    QTest::newRow("nosupport.png") << QStringLiteral("nosupport.png") << QSize(128, 128);
    QTest::newRow("logo.png") << QStringLiteral("logo.png") << QSize(320, 96);
    QTest::newRow("background.png") << QStringLiteral("background.png") << QSize(1024, 768);
}

void tst_NResources::everyInterfaceImageLoadsAtItsSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // path() must build the resource path by prefixing ":/resources/", with no extension or folder
    // rewriting.
    QCOMPARE(NResources::path(name), QStringLiteral(":/resources/") + name);
    const QImage image(NResources::path(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
    // Only the two full-frame pictures may lack an alpha channel; every other interface image must
    // carry transparency.
    QVERIFY(image.hasAlphaChannel() || name == QLatin1String("background.png") || name == QLatin1String("none.png"));
    const bool fullFrame = name == QLatin1String("background.png") || name == QLatin1String("none.png");
    // The full-frame pair is exempt from the filled-rectangle check, but still needs three
    // distinct values and enough visible pixels.
    const QString problem = drawingProblem(image, fullFrame);
    QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
}

void tst_NResources::imageListNamesEveryCompiledImage()
{
    const QStringList names = NResources::imageNames();
    // 95 equals the number of rows in everyInterfaceImageLoadsAtItsSize_data, so adding an image
    // means updating both places.
    QCOMPARE(names.size(), 95);
    // Building a set and comparing sizes fails if imageNames() repeats any name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The compiled resource directory is the ground truth. Both lists are sorted before comparing
    // because imageNames() need not follow directory order.
    QStringList compiled = QDir(QStringLiteral(":/resources")).entryList({QStringLiteral("*.png")}, QDir::Files);
    QStringList listed = names;
    compiled.sort();
    listed.sort();
    QCOMPARE(compiled, listed);
}

void tst_NResources::namesOutsideTheResourceTreeGiveNullImages_data()
{
    // These names have no file under ":/resources". path() still returns a string, but QImage
    // cannot load it. lighton.png is a default picture, so default pictures cannot be reached
    // through path().
    QTest::addColumn<QString>("name");
    QTest::newRow("calendar") << QStringLiteral("calendar.png");
    QTest::newRow("elem_add") << QStringLiteral("elem_add.png");
    QTest::newRow("hearthly128") << QStringLiteral("hearthly128.png");
    QTest::newRow("lighton") << QStringLiteral("lighton.png");
}

void tst_NResources::namesOutsideTheResourceTreeGiveNullImages()
{
    QFETCH(QString, name);
    QVERIFY(QImage(NResources::path(name)).isNull());
}

void tst_NResources::cataloguesAreCompiledIn()
{
    // Both catalogues must open read-only from the resource tree and contain a locale element,
    // which only proves they are compiled in, not that they parse.
    for (const QString &name : {QStringLiteral("locale/en_US.xml"), QStringLiteral("locale/ru_RU.xml")}) {
        QFile file(NResources::path(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY(file.readAll().contains("<locale>"));
    }
}

void tst_NResources::defaultPicturesLoadAtTheirSize_data()
{
    // hslider.png and vslider.png also appear among the interface images at 64x64; here they are
    // 28x48 and 48x28. defaultPicturePath must therefore point at a separate set of files.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("on.png") << QStringLiteral("on.png") << QSize(64, 64);
    QTest::newRow("off.png") << QStringLiteral("off.png") << QSize(64, 64);
    QTest::newRow("lighton.png") << QStringLiteral("lighton.png") << QSize(64, 64);
    QTest::newRow("lightoff.png") << QStringLiteral("lightoff.png") << QSize(64, 64);
    QTest::newRow("switch.png") << QStringLiteral("switch.png") << QSize(64, 64);
    QTest::newRow("switchscn.png") << QStringLiteral("switchscn.png") << QSize(64, 64);
    QTest::newRow("piron.png") << QStringLiteral("piron.png") << QSize(64, 64);
    QTest::newRow("piroff.png") << QStringLiteral("piroff.png") << QSize(64, 64);
    QTest::newRow("pirdis.png") << QStringLiteral("pirdis.png") << QSize(64, 64);
    QTest::newRow("hslider.png") << QStringLiteral("hslider.png") << QSize(28, 48);
    QTest::newRow("hsliderbg.png") << QStringLiteral("hsliderbg.png") << QSize(160, 12);
    QTest::newRow("vslider.png") << QStringLiteral("vslider.png") << QSize(48, 28);
    QTest::newRow("vsliderbg.png") << QStringLiteral("vsliderbg.png") << QSize(12, 160);
}

void tst_NResources::defaultPicturesLoadAtTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // Every row must also be listed by defaultPictureNames(), so the table and the list cannot
    // drift apart unnoticed.
    QVERIFY(NResources::defaultPictureNames().contains(name));
    const QImage image(NResources::defaultPicturePath(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
    // No default picture may be fully opaque, unlike the full-frame interface pictures.
    const QString problem = drawingProblem(image, false);
    QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
}

void tst_NResources::copyDefaultPicturesFillsAProjectImageFolder()
{
    // QTemporaryDir deletes itself and its contents when it goes out of scope, so each test starts
    // from an empty folder.
    QTemporaryDir project;
    QVERIFY(project.isValid());
    // The "img" subfolder does not exist yet, so copyDefaultPictures must create it before
    // copying.
    const QString imageDir = project.filePath(QStringLiteral("img"));
    QVERIFY(NResources::copyDefaultPictures(imageDir));
    const QStringList names = NResources::defaultPictureNames();
    // 13 equals the rows in defaultPicturesLoadAtTheirSize_data.
    QCOMPARE(names.size(), 13);
    for (const QString &name : names) {
        QFile copy(QDir(imageDir).filePath(name));
        // Opening ReadWrite also checks the copy is writable. A missing copy would be created
        // empty here and then fail the byte comparison below.
        QVERIFY2(copy.open(QIODevice::ReadWrite), qPrintable(name));
        QFile original(NResources::defaultPicturePath(name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The copy must match the source byte for byte, not just decode to the same image.
        QCOMPARE(copy.readAll(), original.readAll());
    }
}

void tst_NResources::copyDefaultPicturesKeepsThePicturesAProjectHas()
{
    QTemporaryDir project;
    const QString imageDir = project.filePath(QStringLiteral("img"));
    // The folder and one picture exist before the call, as in a project that replaced a default
    // lamp with its own file.
    QVERIFY(QDir().mkpath(imageDir));
    QFile own(QDir(imageDir).filePath(QStringLiteral("lighton.png")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("the project's own lamp");
    own.close();

    // Copying still succeeds when some target names are already taken.
    QVERIFY(NResources::copyDefaultPictures(imageDir));
    QVERIFY(own.open(QIODevice::ReadOnly));
    // The pre-existing file keeps its contents, so existing names are skipped rather than
    // overwritten.
    QCOMPARE(own.readAll(), QByteArray("the project's own lamp"));
    // Names the project lacked are still copied next to the kept file.
    QVERIFY(!QImage(QDir(imageDir).filePath(QStringLiteral("lightoff.png"))).isNull());
}

void tst_NResources::copyDefaultPicturesFailsWhenTheFolderCannotBeMade()
{
    QTemporaryDir project;
    // A plain file named "img" sits where the folder should go, so the folder cannot be created.
    const QString blocker = project.filePath(QStringLiteral("img"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The call must report failure rather than copying into or over the blocking file.
    QVERIFY(!NResources::copyDefaultPictures(blocker));
}

void tst_NResources::renderedImagesMatchTheirSources_data()
{
    QTest::addColumn<QString>("svgDir");
    QTest::addColumn<QString>("pngDir");
    // The source tree comes from the HEARTHLY_SOURCE_DIR environment variable, or the compile-time
    // fallback, because these rows check files on disk rather than compiled resources.
    const QString root = qEnvironmentVariable("HEARTHLY_SOURCE_DIR", QStringLiteral(HEARTHLY_SOURCE_DIR_FALLBACK));
    QTest::newRow("interface") << root + QStringLiteral("/resources/svg") << root + QStringLiteral("/resources/images");
    QTest::newRow("defaults") << root + QStringLiteral("/resources/img-defaults/svg")
                              << root + QStringLiteral("/resources/img-defaults");
}

void tst_NResources::renderedImagesMatchTheirSources()
{
    QFETCH(QString, svgDir);
    QFETCH(QString, pngDir);
    // Each SVG folder carries an icons.txt manifest naming the PNGs rendered from it.
    QFile manifest(QDir(svgDir).filePath(QStringLiteral("icons.txt")));
    QVERIFY2(manifest.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(manifest.fileName()));
    QTextStream in(&manifest);
    int entries = 0;
    while (!in.atEnd()) {
        // Text after '#' is a comment; lines that are empty after stripping are skipped and do not
        // count as entries.
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        // Each entry is a PNG name, a width and a height separated by spaces, e.g. "on.png 64 64";
        // any other field count fails.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(fields.size(), 3);
        ++entries;
        QString base = fields.at(0);
        // chop(4) removes the four-character ".png", so "on.png" becomes "on" and must have
        // "on.svg" beside the manifest.
        base.chop(4);
        QVERIFY2(QFile::exists(QDir(svgDir).filePath(base + QStringLiteral(".svg"))), qPrintable(base));
        const QImage png(QDir(pngDir).filePath(fields.at(0)));
        QVERIFY2(!png.isNull(), qPrintable(fields.at(0)));
        // The rendered PNG must have exactly the width and height the manifest gives; toInt()
        // yields 0 for a non-number, which then fails the comparison.
        QCOMPARE(png.size(), QSize(fields.at(1).toInt(), fields.at(2).toInt()));
    }
    // At least 13 entries are required in each manifest, so an empty or truncated manifest fails
    // instead of passing with nothing checked.
    QVERIFY(entries >= 13);
}

QTEST_GUILESS_MAIN(tst_NResources)
#include "tst_nresources.moc"
