// Program entry of the Hearthly panel.

#include "commandlineoptions.h"
#include "mainwindow.h"
#include "nresources.h"
#include "nterminationhandler.h"
#include "projectstorage.h"

#include <QApplication>
#include <QSslSocket>
#include <QtDebug>

int main(int argc, char *argv[])
{
    // The options are read before any Qt object exists. For any action other than Run, the program
    // ends with what report returns and opens no window.
    const CommandLineOptions options = CommandLineOptions::parse(argc, argv);
    if (options.action() != CommandLineOptions::Run)
        return options.report();
    // The data directory override and the resources are set up before the QApplication is made.
    ProjectStorage::setDataDirectoryOverride(options.dataDirectory());
    NResources::init();
    QApplication app(argc, argv);
    NTerminationHandler::install(&app);

    // Logs whether the network module can use SSL, and which library version it runs with and was
    // built against.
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
        // The window lives in this block, so it is destroyed when the event loop ends while app
        // still exists; the exit code is kept for the return.
        MainWindow window;
        window.setFullScreenStart(options.fullScreen());
        window.show();
        code = app.exec();
    }
    return code;
}
