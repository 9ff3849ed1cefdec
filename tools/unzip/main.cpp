// hearthly-unzip: lists or unpacks a zip archive with the same reader the panel uses for
// downloaded projects, so an archive can be checked before it is published.

#include "zipreader.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program name so only the user's arguments remain.
    arguments.removeFirst();

    bool list = false;
    bool verbose = false;
    QString destination = QStringLiteral(".");
    QString archive;
    // Options may come in any order. A "-d" with nothing after it, a second archive name or an
    // unknown dash option clears archive and stops, which forces the usage text; for example,
    // "a.zip b.zip" prints usage.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-l")) {
            list = true;
        } else if (argument == QLatin1String("-v")) {
            verbose = true;
        } else if (argument == QLatin1String("-d") && i + 1 < arguments.size()) {
            destination = arguments.at(++i);
        } else if (archive.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            archive = argument;
        } else {
            archive.clear();
            break;
        }
    }
    if (archive.isEmpty()) {
        std::fprintf(stderr, "usage: hearthly-unzip [-l] [-v] ARCHIVE [-d DESTINATION]\n"
                             "  -l  list the entries instead of unpacking them\n"
                             "  -v  also print the reader's per-entry diagnostics\n");
        // Exit code 2 means bad usage, while 1 means an extraction or read failure.
        return 2;
    }
    // Skipped entries are reported as warnings either way; the per-entry trace only on request.
    if (!verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("hearthly.project.debug=false"));

    zip::ZipReader reader(archive);
    // Each line shows the size right-aligned in 12 columns, the ISO modification time and the
    // path.
    if (list) {
        QTextStream out(stdout);
        for (const zip::ZipFileInfo &info : reader.fileInfoList())
            out << qSetFieldWidth(12) << info.size << qSetFieldWidth(0) << "  "
                << info.lastModified.toString(Qt::ISODate) << "  " << info.filePath << '\n';
    } else if (!reader.extractAll(destination)) {
        std::fprintf(stderr, "hearthly-unzip: extraction into %s failed\n", qPrintable(destination));
        return 1;
    }
    // This check also runs after listing, so a listing of an archive the reader flags as faulty
    // still ends with exit code 1.
    if (reader.status() != zip::ZipReader::NoError) {
        std::fprintf(stderr, "hearthly-unzip: cannot read %s\n", qPrintable(archive));
        return 1;
    }
    return 0;
}
