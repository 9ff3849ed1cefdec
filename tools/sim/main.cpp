// hearthly-sim: a stand-in for the home-automation controller, serving the memory map the panel
// polls over Modbus TCP on 127.0.0.1, configured from a project folder.

#include "simproject.h"
#include "simserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of a local socket pair: onSignal writes to [1], and a notifier on [0] quits the event
// loop. They stay -1 when the pair cannot be made, and then no handler is installed.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // The value of the byte is never read; only the readiness of the other end matters.
    const char c = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// Exit status 2 marks bad arguments or a project that does not load; 1 is kept for a port that
// cannot be opened.
int fail(const QString &message)
{
    QTextStream(stderr) << "hearthly-sim: " << message << "\nTry 'hearthly-sim --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hearthly-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated home-automation controller for the Hearthly panel. Serves Modbus TCP (unit 0, functions 3, 4 "
        "and 16) on 127.0.0.1.\n\nCommands on stdin, one per line: sound N, page N, secure N, alarm ID, clear, "
        "lock, set REG VALUE, get REG, writes REG (write requests that covered REG), message ID FLAGS VALUE [TIME] "
        "(report a message with these flag bits, raw value and time), flags ID (a message's flag bits), rotate 0|1 "
        "(the ten-second message rotation), "
        "status, reads (read requests answered), drop SECONDS (close every connection and refuse new ones for "
        "that long), quit.\n\nSecurity states: 0 disarmed, 1 armed, 2 wrong code while disarmed, 3 wrong code while "
        "armed; writing the security code toggles armed.\n\nScenes: \"simscene\" elements of config.xml (id 1..8, "
        "sms, record as 20 hex digits) give the controller's scene records and SMS texts."));
    parser.addHelpOption();
    const QCommandLineOption projectOption({QStringLiteral("p"), QStringLiteral("project")},
                                           QStringLiteral("Project folder holding config.xml and the page files."),
                                           QStringLiteral("folder"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port on 127.0.0.1; 0 picks a free one (default 1502)."),
                                        QStringLiteral("port"), QStringLiteral("1502"));
    const QCommandLineOption tickOption(QStringLiteral("tick"),
                                        QStringLiteral("Milliseconds per simulated second (default 1000)."),
                                        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption durationOption(QStringLiteral("duration"),
                                            QStringLiteral("Stop by itself after this many seconds."),
                                            QStringLiteral("seconds"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Report every write."));
    const QCommandLineOption stillOption(QStringLiteral("no-rotation"),
                                         QStringLiteral("Messages change only on request, not every ten seconds."));
    const QCommandLineOption codeOption(QStringLiteral("secure-code"),
                                        QStringLiteral("The code that arms and disarms (default 1234)."),
                                        QStringLiteral("code"), QStringLiteral("1234"));
    parser.addOptions({projectOption, portOption, tickOption, durationOption, verboseOption, stillOption, codeOption});

    // parse() rather than process(), so errors go through fail() with its hint and status 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    // addHelpOption registered "help", so isSet finds it by that name. Help goes to stdout with
    // status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(projectOption))
        return fail(QStringLiteral("--project is required"));
    bool ok = false;
    // Port 0 passes the check. The port actually bound is printed in the "listening" line, so a
    // script can read it from there.
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return fail(QStringLiteral("invalid port: %1").arg(parser.value(portOption)));
    const int tickMs = parser.value(tickOption).toInt(&ok);
    if (!ok || tickMs < 10 || tickMs > 60000)
        return fail(QStringLiteral("invalid tick (10..60000 ms): %1").arg(parser.value(tickOption)));
    double duration = 0;
    // Fractions are allowed: 2.5 becomes 2500 ms below. The 86400 limit keeps the milliseconds
    // within int.
    if (parser.isSet(durationOption)) {
        duration = parser.value(durationOption).toDouble(&ok);
        if (!ok || duration <= 0 || duration > 86400)
            return fail(
                QStringLiteral("invalid duration (seconds, up to 86400): %1").arg(parser.value(durationOption)));
    }

    // The project is loaded before the code is checked, so a broken project is reported first.
    SimProject project;
    QString error;
    if (!project.load(parser.value(projectOption), &error))
        return fail(error);

    // Nine digits at most keep the code within the signed 32-bit value the controller compares the
    // written password against.
    const qint64 secureCode = parser.value(codeOption).toLongLong(&ok);
    if (!ok || secureCode < 0 || secureCode > 999999999)
        return fail(QStringLiteral("invalid security code (up to nine digits): %1").arg(parser.value(codeOption)));

    // Verbosity, rotation and code are set before start(), so they hold from the first connection.
    SimServer server(project);
    server.setVerbose(parser.isSet(verboseOption));
    server.controller().setRotation(!parser.isSet(stillOption));
    server.controller().setSecureCode(secureCode);
    // The quint16 cast loses nothing, since the port was checked to 0..65535.
    if (!server.start(quint16(port), tickMs, &error)) {
        QTextStream(stderr) << "hearthly-sim: cannot listen on 127.0.0.1:" << port << ": " << error << "\n";
        return 1;
    }

    // The handlers are installed only once the pair and its notifier exist. If socketpair fails,
    // SIGINT and SIGTERM keep their default action and "stopped" is not printed.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    if (duration > 0)
        QTimer::singleShot(int(duration * 1000), &app, &QCoreApplication::quit);

    // Commands arrive on stdin without blocking the event loop. The notifier fires when data is
    // ready, and one read takes at most 512 bytes.
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // Holds the bytes of an unfinished line between reads: "stat" then "us\nget 5\n" yields
    // "status" and "get 5".
    QByteArray pending;
    QObject::connect(input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At end of input the notifier would keep firing. Disabling it leaves the server running
        // until a signal or --duration stops it.
        if (n <= 0) {
            input->setEnabled(false); // stdin closed: keep serving
            return;
        }
        pending.append(buffer, int(n));
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            // Lines are decoded in the local encoding and trimmed, so a trailing carriage return
            // does not reach the command.
            const QString line = QString::fromLocal8Bit(pending.left(newline)).trimmed();
            pending.remove(0, newline + 1);
            // quit is handled here rather than by the server because it ends the application. The
            // rest of the buffer is dropped.
            if (line == QLatin1String("quit")) {
                app.quit();
                return;
            }
            // Every other line goes to the server. A reply is flushed at once, so a script waiting
            // on it is not held up.
            const QString reply = server.command(line);
            if (!reply.isEmpty()) {
                QTextStream out(stdout);
                out << reply << "\n";
                out.flush();
            }
        }
    });

    {
        // The stream lives in its own block so it flushes before exec(). The line reports the
        // bound port, which differs from the option when 0 was given.
        QTextStream out(stdout);
        out << "listening 127.0.0.1 " << server.port() << "\n";
        out.flush();
    }
    const int rc = app.exec();
    // Printed once the loop ends, by quit, a signal or the duration timer.
    QTextStream(stdout) << "stopped\n";
    return rc;
}
