/*
 * Keys come from one process-wide atomic counter, so the first call returns "rst1".
 */
#include "uidsource.h"

#include <atomic>

QString UidSource::next()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("rst") + QString::number(++counter);
}
