#pragma once

// The readers report every malformed input to the message log; at fuzzing rates that output
// costs more than the parsing itself, so the targets drop it.

#include <QtGlobal>

inline void quietLogging()
{
    static const bool installed = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    Q_UNUSED(installed);
}
