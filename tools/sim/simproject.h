#pragma once

// What the simulated controller knows of a project folder: the memory layout and access words
// from "config.xml", its messages, archive parameters and scene names, and which lamps,
// heating circuits and other controls its page files place. Read once at start-up.

#include "alertstruct.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A global scene as the controller holds it: its SMS text and its 10-byte activator record (record order).
struct SimScene
{
    int number = 0;      // 0..7
    bool hasSms = false; // an empty text empties the slot
    QString sms;
    QByteArray record;
};

// A message as the controller reports it when it starts: "simmessage" elements of config.xml (id, flags, value,
// time; time 0 or missing is the start-up time).
struct SimMessage
{
    quint8 id = 0;
    quint8 flags = 0;
    quint8 value = 0;
    quint32 time = 0;
};

// A live control with its own record, laid out as the panel decodes it: dataLength bytes from
// byteAddress (an odd address starts in the high byte of its first register).
struct SimControl
{
    int type = 0; // control type number (100..113, 10 for the PIN pad)
    int byteAddress = 0;
    int dataLength = 1;
    int typeD = 0;     // 0 byte, 1 word, 2 double word (little-endian in the image)
    int bitNumber = 0; // bit controls
    int scale = 255;   // raw full scale ("maxval") of byte controls and sliders
    int value = 0;     // the value button's "on" value, a scene chooser's last scene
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
    // Controller-side scene contents, from "simscene" elements of config.xml (id 1..8, sms, record as 20 hex digits).
    QList<SimScene> scenes;
    QList<SimMessage> initialMessages;
    QList<int> lamps;         // lamp numbers, ascending, without repeats (colour channels included)
    QList<int> heatCircuits;  // heating circuit numbers, ascending, without repeats
    QList<SimControl> others; // other live controls with their own byte address (lamp-bound colour ones not)
};
