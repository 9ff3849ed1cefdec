// ThreadSanitizer sees Qt only from outside: the distribution's Qt is not instrumented, so its
// futex-based mutexes, atomics and event hand-offs are invisible and the memory they hand over
// between threads looks raced. Accesses made inside Qt's own code are therefore left out
// (ignore_noninstrumented_modules); accesses in our code, on both sides, are still checked. The
// few suppressions name Qt internals whose instrumented inline parts show up half: the copies a
// queued call or queued signal makes of its functor and arguments, handed over through Qt's event
// queue, and Qt's own thread and wait-condition bookkeeping. Read by the
// sanitizer runtime at start-up; without ThreadSanitizer these functions are never called.

extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

extern "C" const char *__tsan_default_suppressions()
{
    return "race:QFunctorSlotObject\n"
           "race:QMetaTypeFunctionHelper\n"
           "race:QWaitCondition\n"
           "race:QThreadPrivate\n"
           "race:QTestEventLoop\n"
           "race:libglib-2.0.so\n";
}
