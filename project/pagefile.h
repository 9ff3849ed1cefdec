#pragma once

// Reads a page file (one page tree: root, floors, rooms, their controls and scene names) into
// the model and writes a tree back. Stateless; GUI thread (or any thread for its own trees).
// Malformed input never fails loudly: unreadable files give an empty root, malformed numbers 0.

#include "controladdressing.h"
#include "nodeelement.h"

#include <QString>

class BaseControlV1;
class BaseRoomV1;
class MainStructV1;

class PageFile
{
public:
    // Larger files are not page files a panel can show; they are treated as unreadable.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    // More controls than this on one page make the file malformed: every control becomes a widget when the
    // project opens, and a real page holds a few dozen (the project generator goes up to 1,000).
    static constexpr int MaxControlsPerPage = 2000;

    // A new root of the kind the file name says; empty when the file cannot be read or its root
    // element is not subsystems. Its pages carry addressing, from which lamp and heat records take
    // their addresses. The caller owns it.
    static MainStructV1 *readPageFile(const QString &folder, const QString &fileName,
                                      const ControlAddressing &addressing = ControlAddressing());
    // Fills an existing root (its kind and file name already set) from a parsed element tree.
    static void readPageTree(const XML::NodeElementPtr &rootElement, MainStructV1 *root);
    // Writes pageText over folder/fileName, which must exist; false when nothing was written.
    static bool writePageFile(const MainStructV1 *root, const QString &folder, const QString &fileName);
    // The text of a page file, written straight from the records: the very bytes XmlDocument gives for
    // pageTree, without building the tree (a save after each edit has a large file to write).
    static QByteArray pageText(const MainStructV1 *root);
    // The same tree as elements, for callers that work on elements.
    static XML::NodeElementPtr pageTree(const MainStructV1 *root);

    // Creates the record an element describes and appends it to the page; null when the element
    // names no record (unknown names, basecnt, scene).
    static BaseControlV1 *readControl(const XML::NodeElementPtr &element, BaseRoomV1 *page);
    // One element per control of the page that is not removed.
    static void writeControls(const XML::NodeElementPtr &parentElement, const BaseRoomV1 *page);
    // The element of one control; null for a record without an element.
    static XML::NodeElementPtr controlElement(const BaseControlV1 *control);

    // Value encodings of page files.
    static bool toBool(const QString &text);
    static QString fromBool(bool value);
    static QString fromDouble(double value);
    static int toTypeD(const QString &text);
    static QString fromTypeD(int typeD);
    static int toTextAlign(const QString &text);
    static QString fromTextAlign(int align);
};
