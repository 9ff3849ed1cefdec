#pragma once

// The system page numbers a syscontrol opens, and their names in page files.

#include <QString>

class RoomConstantsV1
{
public:
    enum FormNumbers
    {
        info = 0,
        secure = 1,
        settings = 2,
        alerts = 3,
        connection = 4,
        exit = 5,
        scenes = 6,
        main = 7,
        light = 8,
        heat = 9,
        subst = 100,
        back = 101,
        menu = 102,
        none = 111
    };

    // Exact, case-sensitive match; any other text is none.
    static int formNumber(const QString &text);
    // The name of a known number; empty for none and for numbers not in the table.
    static QString formName(int number);
};
