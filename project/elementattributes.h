#pragma once

// The attributes of one element as a reader meets them: the stream reader's current element (looked up in
// place, nothing copied) or an element of a parsed tree. Lives only while the element is being read; the texts
// it hands out stay valid as long as it does.

#include <QLatin1String>
#include <QString>
#include <QStringRef>
#include <forward_list>

class QXmlStreamAttributes;

namespace XML {
class NodeElement;
}

class ElementAttributes
{
public:
    explicit ElementAttributes(const QXmlStreamAttributes &attributes) : m_stream(&attributes) {}
    explicit ElementAttributes(const XML::NodeElement &element) : m_element(&element) {}

    // The value of the named attribute; false when the element has none of that name.
    bool find(QLatin1String name, QStringRef *value) const;
    // The value, or a null text for a missing attribute.
    QStringRef value(QLatin1String name) const;
    bool has(QLatin1String name) const;

private:
    const QXmlStreamAttributes *m_stream = nullptr;
    const XML::NodeElement *m_element = nullptr;
    // Where the stream search starts: one past the last attribute found. Looked up in the order the element
    // lists them, every attribute is found at once.
    mutable int m_next = 0;
    // Tree values that are not text are kept here as text while this lives (never for a parsed file).
    mutable std::forward_list<QString> m_converted;
};
