// Program entry of the Hearthly panel.

#include "commandlineoptions.h"
#include "mainwindow.h"
#include "nresources.h"
#include "projectstorage.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QSslSocket>
#include <QtDebug>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the byte and quits normally, so the settings
    // and pages are saved and the link thread is joined as on the exit page.
    ssize_t written = ::write(s_signalPipe[0], &byte, sizeof(byte));
    (void)written;
}

void installTerminationHandler(QApplication *app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(s_signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier]() {
        notifier->setEnabled(false);
        char byte = 0;
        ssize_t got = ::read(s_signalPipe[1], &byte, sizeof(byte));
        (void)got;
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLineOptions options = CommandLineOptions::parse(argc, argv);
    if (options.action() != CommandLineOptions::Run)
        return options.report();
    ProjectStorage::setDataDirectoryOverride(options.dataDirectory());
    NResources::init();
    QApplication app(argc, argv);
    installTerminationHandler(&app);

    qDebug().noquote() << QStringLiteral("Support SSL:  ") +
                              (QSslSocket::supportsSsl() ? QStringLiteral("true") : QStringLiteral("false")) +
                              QStringLiteral("\nLib Version Number: ") +
                              QString::number(QSslSocket::sslLibraryVersionNumber()) +
                              QStringLiteral("\nLib Version String: ") + QSslSocket::sslLibraryVersionString() +
                              QStringLiteral("\nLib Build Version Number: ") +
                              QString::number(QSslSocket::sslLibraryBuildVersionNumber()) +
                              QStringLiteral("\nLib Build Version String: ") +
                              QSslSocket::sslLibraryBuildVersionString();

    int code = 0;
    {
        MainWindow window;
        window.setFullScreenStart(options.fullScreen());
        window.show();
        code = app.exec();
    }
    return code;
}
