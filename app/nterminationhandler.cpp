#include "nterminationhandler.h"

#include "applogging.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read by the event loop.
int s_loopPipe[2] = {-1, -1};
// [0] read by the watchdog, [1] written by the handler.
int s_watchdogPipe[2] = {-1, -1};
volatile sig_atomic_t s_signal = 0;
std::atomic<bool> s_requested{false};
std::atomic<bool> s_finished{false};
std::atomic<bool> s_saved{false};

void onTerminationSignal(int number)
{
    // Only async-signal-safe work here.
    const int saved = errno;
    s_signal = number;
    const char byte = 1;
    ssize_t written = ::write(s_loopPipe[0], &byte, sizeof(byte));
    written = ::write(s_watchdogPipe[1], &byte, sizeof(byte));
    (void)written;
    errno = saved;
}

void watchdog()
{
    char byte = 0;
    while (::read(s_watchdogPipe[0], &byte, sizeof(byte)) < 0 && errno == EINTR) {
    }
    timespec rest{NTerminationHandler::GraceMs / 1000, (NTerminationHandler::GraceMs % 1000) * 1000000L};
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    if (s_finished.load())
        return;
    // Everything worth keeping is on disk; what is left is freeing thousands of screens and widgets.
    if (s_saved.load())
        ::_exit(0);
    // Still here: some step of the shutdown is stuck. What was saved is on disk (files are replaced whole);
    // the rest is given up rather than leaving the system's stop request unanswered.
    static const char message[] = "hearthly: shutdown did not finish in time; leaving now\n";
    ssize_t written = ::write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)written;
    ::_exit(128 + int(s_signal));
}

} // namespace

NTerminationHandler::NTerminationHandler(QObject *parent) : QObject(parent) {}

NTerminationHandler::~NTerminationHandler()
{
    s_finished.store(true);
}

void NTerminationHandler::install(QCoreApplication *app)
{
    if (s_loopPipe[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_loopPipe) != 0)
        return;
    if (::pipe2(s_watchdogPipe, O_CLOEXEC) != 0) {
        qCWarning(lcApp) << "no shutdown watchdog: cannot create its pipe";
        s_watchdogPipe[0] = s_watchdogPipe[1] = -1;
    } else {
        std::thread(watchdog).detach();
    }
    auto *handler = new NTerminationHandler(app);
    auto *notifier = new QSocketNotifier(s_loopPipe[1], QSocketNotifier::Read, handler);
    connect(notifier, &QSocketNotifier::activated, handler, [handler, notifier]() {
        notifier->setEnabled(false);
        char byte = 0;
        ssize_t got = ::read(s_loopPipe[1], &byte, sizeof(byte));
        (void)got;
        handler->onSignal();
    });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool NTerminationHandler::isRequested()
{
    return s_requested.load(std::memory_order_relaxed);
}

void NTerminationHandler::markSaved()
{
    s_saved.store(true);
}

void NTerminationHandler::onSignal()
{
    s_requested.store(true, std::memory_order_relaxed);
    qCInfo(lcApp) << "termination signal" << int(s_signal) << "- shutting down";
    QCoreApplication::exit(0);
}
