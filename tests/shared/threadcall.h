#pragma once

// Runs a function in the thread of an object that lives in another thread (the controller link), and waits for
// it. Test thread only.

#include <functional>

class QObject;

namespace ThreadCall {

// f runs in context's thread; the test fails when it has not returned within timeoutMs. Two atomics make the
// hand-over visible to the thread sanitizer, which cannot see inside Qt's event queue: what the test set up happens
// before f, and everything f did happens before the test reads it. The wait is QTRY_'s, in steps of 50 ms, so the
// test thread's events (replies to what f sent) have run for a step before the caller goes on.
void run(QObject *context, const std::function<void()> &f, int timeoutMs = 10000);

} // namespace ThreadCall
