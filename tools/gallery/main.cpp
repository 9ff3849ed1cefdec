// hearthly-gallery: renders every toolkit widget in its states, and a few composed forms, into PNG contact sheets.
#include "gallerysheets.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Renders without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        err << "usage: hearthly-gallery OUTPUT_DIR\n";
        return 2;
    }
    QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }
    int failures = 0;
    for (const GalleryEntry &entry : gallerySheets()) {
        const QString path = dir.filePath(entry.fileName);
        if (entry.render(path)) {
            out << path << ": " << entry.description << "\n";
        } else {
            err << "failed to write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
