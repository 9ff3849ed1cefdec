#pragma once

// Writes XML straight into bytes, element by element, with the very text XmlDocument gives for the same tree:
// the declaration, one space of indent per level, empty elements closed in place, values escaped and in UTF-8.
// For writers that know their elements without building a tree (page files). Any thread; one writer per text.
//
//   ElementWriter out(expectedSize);
//   out.startElement(QLatin1String("floor"));
//   out.attribute(QLatin1String("name"), name);   // attributes in name order, as a tree writes them
//   out.endElement();
//   const QByteArray text = out.finish();

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QVarLengthArray>
#include <cstring>

namespace XML {

class ElementWriter
{
public:
    // Room for this many bytes is taken at once; the text may grow beyond it.
    explicit ElementWriter(int expectedSize = 0);

    // The name must outlive the element (the writer's names are literals).
    void startElement(QLatin1String name);
    void endElement();
    // The text so far with every open element closed; the writer is empty afterwards.
    QByteArray finish();

    // One attribute of the element just started. Names are written as given (they are the writer's own);
    // values as XmlDocument writes them.
    void attribute(QLatin1String name, const QString &value);
    void attribute(QLatin1String name, int value);

    // An attribute in parts, for values that write themselves: begin, any appends, end.
    void beginAttribute(QLatin1String name);
    void endAttribute() { put('"'); }
    // Text escaped as in an attribute; characters XML cannot carry become U+FFFD, as in a tree.
    void appendText(const QString &text);
    // Text of the writer's own that needs no escaping (fixed spellings such as "true" or "WORD").
    void appendPlain(QLatin1String text) { put(text.data(), text.size()); }
    void appendInteger(qint64 value);
    // As QString::number(value, 'g', QLocale::FloatingPointShortest) spells it.
    void appendReal(double value);

private:
    // The text is written through a pointer into a buffer larger than the text, which grows by doubling: a
    // page file is a few hundred thousand small pieces, and a byte array's own append costs a call each.
    char *room(int size)
    {
        if (size > m_capacity - m_size)
            grow(size);
        return m_data + m_size;
    }
    void grow(int size);
    void put(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    void put(const char *bytes, int size)
    {
        std::memcpy(room(size), bytes, size_t(size));
        m_size += size;
    }
    void appendIndent(int depth);
    // Closes the start tag of the innermost element before its first child.
    void openContent();

    struct Open
    {
        QLatin1String name;
        bool hasChildren;
    };

    // Sized to the capacity; the text is its first m_size bytes.
    QByteArray m_bytes;
    char *m_data = nullptr;
    int m_size = 0;
    int m_capacity = 0;
    QVarLengthArray<Open, 8> m_open;
};

} // namespace XML
