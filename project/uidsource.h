#pragma once

// Hands out the run-time keys ("rst" + decimal number) of pages and control records.
// Thread-safe: records may be created or cloned in any thread.

#include <QString>

class UidSource
{
public:
    // A key no other call in this process has returned (a 64-bit counter never wraps in practice).
    static QString next();
};
