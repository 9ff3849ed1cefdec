#pragma once

// The attributes of one element as a reader meets them: the stream reader's current element (looked up in
// place, nothing copied) or an element of a parsed tree. Lives only while the element is being read.

#include <QLatin1String>
#include <QString>
#include <QStringRef>

class QXmlStreamAttributes;

namespace XML {
class NodeElement;
}

class ElementAttributes
{
public:
    explicit ElementAttributes(const QXmlStreamAttributes &attributes) : m_stream(&attributes) {}
    explicit ElementAttributes(const XML::NodeElement &element) : m_element(&element) {}

    // The value of the named attribute; false when the element has none of that name. The text stays valid
    // until the next lookup.
    bool find(QLatin1String name, QStringRef *value) const;
    // The value, or a null text for a missing attribute.
    QStringRef value(QLatin1String name) const;
    bool has(QLatin1String name) const;

private:
    const QXmlStreamAttributes *m_stream = nullptr;
    const XML::NodeElement *m_element = nullptr;
    // A tree keeps its values as variants: the text of the last one looked up is held here.
    mutable QString m_treeValue;
};
