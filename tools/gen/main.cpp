// hearthly-gen: writes a large synthetic project folder for benchmarks and manual tests.

#include "projectgenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Reports a command-line mistake on stderr with a pointer to --help and returns exit code 2, which
// keeps usage errors apart from the 1 that main returns when writing the project fails.
int fail(const QString &message)
{
    QTextStream(stderr) << "hearthly-gen: error: " << message << "\nTry 'hearthly-gen --help'.\n";
    return 2;
}

// Leaves *value alone and succeeds when the option is absent, so the caller's default stands;
// otherwise the text must parse as an int within minimum..maximum, e.g. "--pages 0" and "--pages
// ten" both fail against a minimum of 1.
bool readCount(const QCommandLineParser &parser, const QString &option, int minimum, int maximum, int *value)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int parsed = parser.value(option).toInt(&ok);
    if (!ok || parsed < minimum || parsed > maximum)
        return false;
    *value = parsed;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hearthly-gen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a synthetic Hearthly project: main, light and heat page trees plus two further "
                       "trees, every control type on every page, config.xml (version 2) and img/ with the "
                       "default pictures."));
    parser.addHelpOption();
    const QCommandLineOption pages(QStringList{"p", "pages"},
                                   QStringLiteral("Number of pages (1 to %1, default %2).")
                                       .arg(ProjectGenerator::MaxPages)
                                       .arg(ProjectGenerator::DefaultPages),
                                   QStringLiteral("count"));
    const QCommandLineOption controls(QStringList{"c", "controls"},
                                      QStringLiteral("Controls per page (0 to %1, default %2).")
                                          .arg(ProjectGenerator::MaxControlsPerPage)
                                          .arg(ProjectGenerator::DefaultControlsPerPage),
                                      QStringLiteral("count"));
    const QCommandLineOption force(QStringList{"f", "force"}, QStringLiteral("Write into a folder that is not empty."));
    parser.addOption(pages);
    parser.addOption(controls);
    parser.addOption(force);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Project folder to write (e.g. big.hrp)."));

    // parse() returns false instead of exiting, so an unknown option or a missing value leaves
    // through fail() with exit code 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    // showHelp() prints the help text and ends the process with the given code, so nothing below
    // runs for --help.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    ProjectGenerator generator;
    // Defaults go in first because readCount only overwrites them when the option was given.
    int pageCount = ProjectGenerator::DefaultPages;
    int controlCount = ProjectGenerator::DefaultControlsPerPage;
    // The message echoes the raw option text so the user sees exactly what was rejected.
    if (!readCount(parser, QStringLiteral("pages"), 1, ProjectGenerator::MaxPages, &pageCount))
        return fail(QStringLiteral("--pages wants a whole number from 1 to %1, not '%2'")
                        .arg(ProjectGenerator::MaxPages)
                        .arg(parser.value(pages)));
    if (!readCount(parser, QStringLiteral("controls"), 0, ProjectGenerator::MaxControlsPerPage, &controlCount))
        return fail(QStringLiteral("--controls wants a whole number from 0 to %1, not '%2'")
                        .arg(ProjectGenerator::MaxControlsPerPage)
                        .arg(parser.value(controls)));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(positional.isEmpty() ? QStringLiteral("no project folder given")
                                         : QStringLiteral("only one project folder may be given"));
    const QString folder = positional.first();
    const QFileInfo info(folder);
    // A missing folder passes both checks and is created by generate(); an existing plain file is
    // refused, and a folder with entries needs --force because the generator truncates files of
    // the same names.
    if (info.exists() && !info.isDir())
        return fail(QStringLiteral("'%1' exists and is not a folder").arg(folder));
    if (info.isDir() && !QDir(folder).isEmpty() && !parser.isSet(force))
        return fail(QStringLiteral("'%1' is not empty (use --force to write into it)").arg(folder));

    generator.setPages(pageCount);
    generator.setControlsPerPage(controlCount);
    // Exit code 1 marks a failure while writing, after the arguments were accepted.
    if (!generator.generate(folder)) {
        QTextStream(stderr) << "hearthly-gen: error: " << generator.errorString() << '\n';
        return 1;
    }
    // pageFiles() lists the tree files in the order they were written.
    QTextStream(stdout) << "wrote " << pageCount << " pages with " << controlCount << " controls each to "
                        << QDir(folder).absolutePath() << " (" << generator.pageFiles().join(QStringLiteral(", "))
                        << ")\n";
    return 0;
}
