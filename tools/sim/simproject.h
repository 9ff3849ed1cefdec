#pragma once

// What the simulated controller knows of a project folder: the memory layout and access words
// from "config.xml", its messages, archive parameters and scene names, and which lamps,
// heating circuits and other controls its page files place. Read once at start-up.

#include "alertstruct.h"

#include <QList>
#include <QPair>
#include <QString>

struct SimControl
{
    int type = 0;
    int byteAddress = 0;
    int dataLength = 1;
};

class SimProject
{
public:
    bool load(const QString &folder, QString *error);

    int offset = 0;
    int lightStart = 310;
    int heatStart = 150;
    quint16 keyX = 6407;
    quint16 passKey = 9152;
    quint16 request = 24680;
    QList<AlertStruct> messages;
    QList<AlertStruct> parameters;
    QList<QPair<quint8, QString>> sceneNames;
    QList<int> lamps;         // lamp numbers, ascending, without repeats
    QList<int> heatCircuits;  // heating circuit numbers, ascending, without repeats
    QList<SimControl> others; // other live controls with their own byte address
};
