#pragma once

// The control type list: type numbers, their element names in page files, and creation of an
// empty record (class defaults) for a type. Stateless; usable from any thread.

#include <QString>
#include <QVector>

class BaseControlV1;

class ControlTypes
{
public:
    enum Type
    {
        None = 0,
        Base = 1,  // basecnt, never read or written
        Scene = 2, // scene: a scene name of the page, not a record
        Switch = 3,
        Sensor = 4,
        Text = 5,
        System = 6,
        Weather = 7,
        IpCam = 8,
        AVCam = 9,
        Pincode = 10,
        Status = 11,
        Bool = 100,
        Btn = 101,
        Byte = 102,
        Dynamic = 103, // no element
        Heat = 104,
        Light = 105,
        Resbt = 106,
        DynText = 107,
        HSlider = 109,
        VSlider = 110,
        Palette = 112,
        SceneCnt = 113
    };

    // Exact, case-sensitive; None for a name that is not in the list.
    static int typeOfElement(const QString &elementName);
    static int typeOfElement(const QStringRef &elementName);
    // Empty for a type without an element (103, unassigned numbers).
    static QString elementOfType(int type);
    // A new record with the class defaults, or null for 2, 103 and numbers not in the list.
    static BaseControlV1 *create(int type);
    // Every type that has a record class and an element (everything but 1, 2 and 103).
    static QVector<int> recordTypes();
};
