/*
 * Turns the process arguments into one action, run, help, version or failure, plus the data
 * directory and full-screen choice. The arguments are read left to right; the first mistake
 * returns a failed result at once, with its message. Qt's own options are checked only for their
 * form and for a value where one is needed, then skipped. Help and version are decided after the
 * loop, so a mistake later in the line still wins over them. report then prints what the action
 * needs and gives the exit status.
 */
#include "commandlineoptions.h"

#include "appversion.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Options QGuiApplication and QApplication take themselves (with one or two dashes).
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),     QStringLiteral("icon"),
    QStringLiteral("display"),         QStringLiteral("style"),
    QStringLiteral("stylesheet"),      QStringLiteral("session"),
};
// Qt options that take no value; they are accepted and skipped.
const QStringList qtFlags = {
    QStringLiteral("reverse"), QStringLiteral("nograb"),      QStringLiteral("dograb"),
    QStringLiteral("sync"),    QStringLiteral("widgetcount"), QStringLiteral("testability"),
};

} // namespace

CommandLineOptions CommandLineOptions::failed(const QString &text)
{
    CommandLineOptions options;
    options.m_action = Fail;
    options.m_error = text;
    return options;
}

CommandLineOptions CommandLineOptions::parse(int argc, char *argv[])
{
    QStringList arguments;
    // Each argument is decoded from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return parse(arguments);
}

CommandLineOptions CommandLineOptions::parse(const QStringList &arguments)
{
    CommandLineOptions options;
    bool help = false;
    bool version = false;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            help = true;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            version = true;
        } else if (argument == QLatin1String("--fullscreen")) {
            options.m_fullScreen = true;
        } else if (argument == QLatin1String("--data-dir") || argument.startsWith(QLatin1String("--data-dir="))) {
            QString path;
            if (argument.contains(QLatin1Char('='))) {
                // The path is everything after the first '=', so a path may itself contain '=';
                // "--data-dir=" alone gives an empty path and fails below.
                path = argument.mid(argument.indexOf(QLatin1Char('=')) + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the path even if it starts with a dash.
                path = arguments.at(++i);
            } else {
                return failed(QStringLiteral("option '--data-dir' needs a directory"));
            }
            if (path.isEmpty())
                return failed(QStringLiteral("option '--data-dir' needs a directory"));
            // The data directory is never created by the panel: a mistyped path must not become an empty one.
            const QFileInfo folder(path);
            if (!folder.isDir())
                return failed(QStringLiteral("--data-dir: '%1' is not a directory").arg(path));
            // Stored absolute and cleaned, so a relative path is resolved against the current
            // directory now.
            options.m_dataDirectory = QDir::cleanPath(folder.absoluteFilePath());
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // One or two leading dashes are removed, so "-platform" and "--platform" both match;
            // "-fullscreen" is not the panel's option and is reported as unknown.
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
            if (qtOptionsWithValue.contains(name)) {
                if (i + 1 >= arguments.size())
                    return failed(QStringLiteral("option '%1' needs a value").arg(argument));
                ++i;
            } else if (!qtFlags.contains(name) && !name.startsWith(QLatin1String("qmljsdebugger="))) {
                return failed(QStringLiteral("unknown option '%1'").arg(argument));
            }
        } else {
            return failed(QStringLiteral("unexpected argument '%1'").arg(argument));
        }
    }
    // Help wins over version when both are given.
    if (help)
        options.m_action = ShowHelp;
    else if (version)
        options.m_action = ShowVersion;
    return options;
}

QString CommandLineOptions::helpText()
{
    return QStringLiteral(
               "Usage: hearthly [options]\n"
               "%1: touch panel for a home-automation controller (Modbus TCP).\n"
               "\n"
               "Options:\n"
               "  -h, --help          Show this help and exit.\n"
               "  -v, --version       Show the version and exit.\n"
               "  --data-dir DIR      Take the projects (*.hrp folders) from DIR for this run instead of\n"
               "                      ~/Documents/hearthly (or the program's folder when that does not exist).\n"
               "  --fullscreen        Start full screen, as the window view \"fullscreen\" in the project's\n"
               "                      config.xml does; the stored window view is left as it is.\n"
               "\n"
               "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are passed on to Qt.\n")
        .arg(AppVersion::productAndVersion());
}

// For Run, nothing is printed and 0 is returned, so the caller must check action before treating
// the status as an exit.
int CommandLineOptions::report() const
{
    switch (m_action) {
    case ShowHelp:
        QTextStream(stdout) << helpText();
        return 0;
    case ShowVersion:
        QTextStream(stdout) << AppVersion::productAndVersion() << '\n';
        return 0;
    case Fail:
        QTextStream(stderr) << "hearthly: " << m_error << "\nTry 'hearthly --help' for more information.\n";
        return UsageErrorStatus;
    case Run:
        break;
    }
    return 0;
}
