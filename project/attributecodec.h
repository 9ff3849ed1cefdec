#pragma once

// How page files spell values: one codec per encoding, each turning attribute text into a field value
// and back. Decoding takes the text in place (a reference into the parsed input) so that reading numbers
// and flags copies nothing; malformed text decodes as 0, 0.0 or false, like a missing attribute. Besides
// encode, each codec appends a value straight to a file being written, as the same text.

#include "elementwriter.h"

#include <QLatin1String>
#include <QString>
#include <QStringRef>

struct AttributeCodec
{
    struct Text
    {
        static QString decode(const QStringRef &text) { return text.toString(); }
        static QString encode(const QString &value) { return value; }
        static void append(XML::ElementWriter &out, const QString &value) { out.appendText(value); }
    };

    struct Integer
    {
        static int decode(const QStringRef &text) { return text.toInt(); }
        static QString encode(int value) { return QString::number(value); }
        static void append(XML::ElementWriter &out, int value) { out.appendInteger(value); }
    };

    struct Real
    {
        static double decode(const QStringRef &text) { return text.toDouble(); }
        // General notation with the fewest digits that read back to the same value: 120, 0.5.
        static QString encode(double value);
        static void append(XML::ElementWriter &out, double value) { out.appendReal(value); }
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
        static void append(XML::ElementWriter &out, bool value)
        {
            out.appendPlain(value ? QLatin1String("true") : QLatin1String("false"));
        }
    };

    // Width of a controller value: BYTE 0, WORD 1, DWORD 2; exact spelling only, anything else is a byte.
    struct TypeD
    {
        static int decode(const QStringRef &text);
        static QString encode(int typeD);
        static void append(XML::ElementWriter &out, int typeD);
    };

    // Caption alignment: left 1, right 2, anything else centred (132, written "center").
    struct TextAlign
    {
        static int decode(const QStringRef &text);
        static QString encode(int align);
        static void append(XML::ElementWriter &out, int align);
    };

    // Font families fall back to Arial when empty or missing.
    struct FontFamily
    {
        static QString decode(const QStringRef &text);
        static QString encode(const QString &value) { return value; }
        static void append(XML::ElementWriter &out, const QString &value) { out.appendText(value); }
    };

    // The screen a system button opens, by its form name; an unknown name reads as none and writes empty.
    struct FormName
    {
        static int decode(const QStringRef &text);
        static QString encode(int number);
        static void append(XML::ElementWriter &out, int number) { out.appendText(encode(number)); }
    };
};
