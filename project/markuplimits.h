#pragma once

// Bounds on the shape of an XML text, checked in one linear pass before the streaming reader sees it: the reader
// compares every attribute of a start tag with every other one, so a single tag with a hundred thousand
// attributes keeps it busy for minutes, and every element read becomes a record, a widget and memory. Texts
// over the bounds are malformed. Any thread.

#include <QByteArray>
#include <QString>

class MarkupLimits
{
public:
    // The longest start tag with its attributes. The longest real ones (cameras with their addresses and PTZ
    // commands, scene controls with their texts) stay well under 2 KB.
    static constexpr int MaxStartTagLength = 16 * 1024;
    // The most attributes one element may carry. The richest elements of the formats carry 24; the rest is
    // room for attributes other versions add, while the reader's duplicate check stays trivial.
    static constexpr int MaxAttributes = 64;
    // The most elements one file may hold. A generated project of 500 pages with 40 controls each puts
    // about 6,000 into its largest file.
    static constexpr int MaxElements = 100000;

    // An empty text when the text keeps to the bounds, otherwise why not. Bytes are checked as the reader
    // decodes them: UTF-8 as they are; a text marked (byte-order mark) or declared in another encoding through
    // that encoding's codec, as the reader picks it.
    static QString check(const QByteArray &data);
    static QString check(const QString &text);
};
