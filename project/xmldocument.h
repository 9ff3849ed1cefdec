#pragma once

// Reads an XML file or text into a NodeElement tree and writes such a tree back.
// Lives in whichever thread uses it; holds no state beyond the root it read.

#include "nodeelement.h"

class QXmlStreamReader;

namespace XML {

class XmlDocument
{
public:
    // Deeper nesting than this is treated as malformed: no page, settings or weather
    // file comes near it, and the tree is released recursively.
    static constexpr int MaxDepth = 256;
    // Larger files are no settings, page or weather files; they are not read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    // Only regular files are read (a FIFO would block the reader for good). Texts over the bounds of
    // MarkupLimits are malformed.
    bool readFile(const QString &path);
    bool readString(const QString &text);
    bool readData(const QByteArray &data);

    NodeElementPtr root() const { return m_root; }
    void setRoot(const NodeElementPtr &root) { m_root = root; }

    // Writes only over a file that already exists. The new content goes to a temporary file
    // beside it that atomically replaces the old one, so a crash never leaves half a file.
    static bool writeFile(const QString &path, const NodeElementPtr &root);
    // The same for a text already written (by ElementWriter), under the same rules.
    static bool writeText(const QString &path, const QByteArray &text);
    static QByteArray toByteArray(const NodeElementPtr &root);

private:
    bool parse(QXmlStreamReader &reader);

    NodeElementPtr m_root;
};

} // namespace XML
