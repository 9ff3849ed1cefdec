#pragma once

// One piece of controller memory as received in a polling cycle: registers [first, end) and
// their bytes, two per register, low byte first. bytes may be shorter than the range after a
// short read; consumers check every position against bytes.size(). A plain value type that
// travels in queued signals.

#include <QByteArray>
#include <QMetaType>

struct RegisterBlock
{
    int first = 0;
    int end = 0; // exclusive
    QByteArray bytes;

    RegisterBlock() = default;
    RegisterBlock(int firstRegister, int endRegister, const QByteArray &data)
        : first(firstRegister), end(endRegister), bytes(data)
    {
    }
};

Q_DECLARE_METATYPE(RegisterBlock)
