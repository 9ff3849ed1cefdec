// hearthly-icons: regenerates the interface PNGs from resources/svg and resources/img-defaults/svg, and draws
// contact sheets of them.
//
//   hearthly-icons render [--resources DIR]
//   hearthly-icons sheet OUTDIR [--resources DIR] [--zoom N]

#include "iconmanifest.h"
#include "iconrenderer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// One image set. svgDir, pngDir and qrcFile are taken relative to the resources folder, sheetName
// relative to the sheet output folder.
struct ImageSet
{
    const char *svgDir;
    const char *pngDir;
    const char *title;
    const char *sheetName;
    const char *qrcFile;
    const char *qrcPrefix;
    const char *extraFiles; // resources of the set that are not rendered, space separated
};

// Both commands walk these sets in this order and stop at the first failure, so an error in the
// first set leaves the second untouched.
const ImageSet kSets[] = {
    {"svg", "images", "Interface images (:/resources/)", "icons-sheet.png", "resources.qrc", "/resources",
     "locale/en_US.xml locale/ru_RU.xml"},
    {"img-defaults/svg", "img-defaults", "Default control pictures (img/)", "img-defaults-sheet.png",
     "img_defaults.qrc", "/img-defaults", ""},
};

// The build compiles exactly what was rendered, so the resource list is rewritten with every render.
bool writeQrc(const QDir &root, const ImageSet &set, const IconManifest &manifest, QString *error)
{
    QFile file(root.filePath(QLatin1String(set.qrcFile)));
    // Truncate makes a shorter list leave no tail of the previous file behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    // The stream is declared after the file, so it is destroyed, and flushes, before the file
    // closes.
    QTextStream qrc(&file);
    qrc << "<!DOCTYPE RCC>\n<!-- Written by hearthly-icons render; edit the icons.txt of the set instead. -->\n"
        << "<RCC version=\"1.0\">\n    <qresource prefix=\"" << set.qrcPrefix << "\">\n";
    // SkipEmptyParts turns an empty extraFiles into no entries, so the second set lists only its
    // rendered images.
    const QStringList extra = QString::fromLatin1(set.extraFiles).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &path : extra)
        qrc << "        <file>" << path << "</file>\n";
    const QString pngDir = QLatin1String(set.pngDir);
    for (const IconManifest::Entry &entry : manifest.entries())
        qrc << "        <file alias=\"" << entry.name << "\">" << pngDir << '/' << entry.name << "</file>\n";
    qrc << "    </qresource>\n</RCC>\n";
    return true;
}

int usage()
{
    QTextStream(stderr) << "usage: hearthly-icons render [--resources DIR]\n"
                           "       hearthly-icons sheet OUTDIR [--resources DIR] [--zoom 1..4]\n";
    // Exit status 2 marks a command-line error; 1 marks a failure while loading, rendering or
    // writing.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Rendering needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this object is built, because that is when the
    // platform plugin is chosen.
    QGuiApplication app(argc, argv);

    // mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    QString resources = QStringLiteral(HEARTHLY_SOURCE_DIR "/resources");
    // Options may stand anywhere. Each is removed with its value so that only the command and its
    // operand remain. A second copy of an option stays in the list and fails the count checks
    // below.
    const int opt = args.indexOf(QStringLiteral("--resources"));
    if (opt >= 0) {
        if (opt + 1 >= args.size())
            return usage();
        resources = args.at(opt + 1);
        args.erase(args.begin() + opt, args.begin() + opt + 2);
    }
    int zoom = 1;
    const int zoomOpt = args.indexOf(QStringLiteral("--zoom"));
    if (zoomOpt >= 0) {
        bool ok = false;
        // A missing value leaves ok false and zoom 0. "--zoom 5" parses but is out of range. Both
        // end in usage.
        zoom = zoomOpt + 1 < args.size() ? args.at(zoomOpt + 1).toInt(&ok) : 0;
        if (!ok || zoom < 1 || zoom > 4)
            return usage();
        args.erase(args.begin() + zoomOpt, args.begin() + zoomOpt + 2);
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // render takes no operand and sheet exactly one, the output folder.
    if ((command == QLatin1String("render") && !args.isEmpty()) ||
        (command == QLatin1String("sheet") && args.size() != 1) ||
        (command != QLatin1String("render") && command != QLatin1String("sheet")))
        return usage();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QDir root(resources);
    for (const ImageSet &set : kSets) {
        IconManifest manifest;
        QString error;
        if (!manifest.load(root.filePath(QLatin1String(set.svgDir)), &error)) {
            err << error << "\n";
            return 1;
        }
        const QString pngDir = root.filePath(QLatin1String(set.pngDir));
        if (command == QLatin1String("render")) {
            // Short-circuit: the resource list is rewritten only after every image of the set has
            // rendered, so a failed render leaves the previous list in place.
            if (!IconRenderer::renderSet(manifest, pngDir, &error) || !writeQrc(root, set, manifest, &error)) {
                err << error << "\n";
                return 1;
            }
            out << "rendered " << manifest.entries().size() << " images into " << pngDir << "\n";
        } else {
            const QDir outDir(args.first());
            // mkpath also succeeds when the folder already exists, which it does by the second
            // set.
            if (!QDir().mkpath(outDir.path())) {
                err << "cannot create " << outDir.path() << "\n";
                return 1;
            }
            const QString target = outDir.filePath(QLatin1String(set.sheetName));
            // The .png suffix of the target selects the format. An image that fails to save, a
            // null one included, is reported as unwritable.
            if (!IconRenderer::contactSheet(manifest, pngDir, QLatin1String(set.title), zoom).save(target)) {
                err << "cannot write " << target << "\n";
                return 1;
            }
            out << "wrote " << target << "\n";
        }
    }
    return 0;
}
