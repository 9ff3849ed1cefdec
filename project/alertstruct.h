#pragma once

// One configured controller message (from the settings' message list) with what the
// controller last reported for it. Archive parameters use the same record as ArchiveStruct.

#include <QMetaType>
#include <QString>
#include <QtGlobal>

struct AlertStruct
{
    bool active = false;
    quint8 id = 0;
    quint8 value = 0;
    quint8 flags = 0;
    quint32 time = 0;
    double maximum = 0.0;
    double minimum = 0.0;
    QString text;

    // The parameter on its configured scale.
    double scaledValue() const { return minimum + (maximum - minimum) * value / 255.0; }
};

// One archived parameter: id is the archive byte 1..16, value the byte last read.
using ArchiveStruct = AlertStruct;

Q_DECLARE_METATYPE(AlertStruct)
