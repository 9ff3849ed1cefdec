#pragma once

// How page files spell values: one codec per encoding, each turning attribute text into a field value
// and back. Decoding takes the text in place (a reference into the parsed input) so that reading numbers
// and flags copies nothing; malformed text decodes as 0, 0.0 or false, like a missing attribute.

#include <QString>
#include <QStringRef>

struct AttributeCodec
{
    struct Text
    {
        static QString decode(const QStringRef &text) { return text.toString(); }
        static QString encode(const QString &value) { return value; }
    };

    struct Integer
    {
        static int decode(const QStringRef &text) { return text.toInt(); }
        static QString encode(int value) { return QString::number(value); }
    };

    struct Real
    {
        static double decode(const QStringRef &text) { return text.toDouble(); }
        // General notation with the fewest digits that read back to the same value: 120, 0.5.
        static QString encode(double value);
    };

    // Anything but empty, "0" and "false" in any case is true; written as "true" or "false".
    struct Boolean
    {
        static bool decode(const QStringRef &text)
        {
            return !(text.isEmpty() || text == QLatin1String("0") ||
                     text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
        }
        static QString encode(bool value);
    };

    // Width of a controller value: BYTE 0, WORD 1, DWORD 2; exact spelling only, anything else is a byte.
    struct TypeD
    {
        static int decode(const QStringRef &text);
        static QString encode(int typeD);
    };

    // Caption alignment: left 1, right 2, anything else centred (132, written "center").
    struct TextAlign
    {
        static int decode(const QStringRef &text);
        static QString encode(int align);
    };

    // Font families fall back to Arial when empty or missing.
    struct FontFamily
    {
        static QString decode(const QStringRef &text);
        static QString encode(const QString &value) { return value; }
    };

    // The screen a system button opens, by its form name; an unknown name reads as none and writes empty.
    struct FormName
    {
        static int decode(const QStringRef &text);
        static QString encode(int number);
    };
};
