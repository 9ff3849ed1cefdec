#include "threadcall.h"

#include <QMetaObject>
#include <QtTest>
#include <atomic>
#include <memory>

namespace ThreadCall {

void run(QObject *context, const std::function<void()> &f, int timeoutMs)
{
    // Shared with the queued call: on a timeout the call may still run after this function has returned.
    auto posted = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    posted->store(true, std::memory_order_release);
    QMetaObject::invokeMethod(
        context,
        [f, posted, done] {
            (void)posted->load(std::memory_order_acquire);
            f();
            done->store(true, std::memory_order_release);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(done->load(std::memory_order_acquire), timeoutMs);
}

} // namespace ThreadCall
