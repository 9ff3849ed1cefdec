#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into the panel's ordinary shutdown (the event loop ends, the window stores its
// geometry, the settings and changed pages are written, the link thread is joined), through a self-pipe read by
// the event loop. A watchdog thread ends the process GraceMs after the first signal if it is still running then,
// so that the system's stop request is always answered: with exit code 0 when the settings were already saved
// and the link stopped (only tearing down the screens was left), otherwise with 128 + the signal number.
// GUI thread, once per process.

#include <QObject>

class QCoreApplication;

class NTerminationHandler : public QObject
{
    Q_OBJECT

public:
    // Long enough for the writes of an ordinary shutdown; short enough that a service manager waiting two
    // seconds never has to escalate.
    static constexpr int GraceMs = 1500;

    static void install(QCoreApplication *app);
    // True once a termination signal was received: long loops of the GUI thread (building pages) stop early.
    static bool isRequested();
    // Called once the window has saved the settings and pages and stopped the link at shutdown.
    static void markSaved();

    // Goes with the application object, after the settings and pages were written: from then on the watchdog
    // leaves the rest of the process exit alone.
    ~NTerminationHandler() override;

private:
    explicit NTerminationHandler(QObject *parent);
    void onSignal();
};
