/*
 * Looks up one attribute by name, either in the stream reader's list or in a parsed tree element.
 * In the tree case, values that are not text are converted and kept alive here.
 */
#include "elementattributes.h"

#include "nodeelement.h"

#include <QXmlStreamAttributes>

bool ElementAttributes::find(QLatin1String name, QStringRef *value) const
{
    if (m_stream) {
        // Names are unique within an element (the stream reader refuses a repeated one), so the search may
        // start anywhere and wrap.
        const int count = m_stream->size();
        // For a lookup order of a, b, c on an element listing a, b, c, each search ends on its
        // first step. An absent name costs one full pass.
        for (int step = 0, i = m_next; step < count; ++step, ++i) {
            if (i == count)
                i = 0;
            const QXmlStreamAttribute &attribute = m_stream->at(i);
            if (attribute.qualifiedName() == name) {
                *value = attribute.value();
                // i + 1 may equal count; the next search wraps it to 0.
                m_next = i + 1;
                return true;
            }
        }
        return false;
    }
    const auto &attributes = m_element->attributes();
    const auto it = attributes.constFind(name);
    if (it == attributes.cend())
        return false;
    if (it.value().userType() == QMetaType::QString) {
        *value = QStringRef(static_cast<const QString *>(it.value().constData()));
    } else {
        // forward_list nodes never move, so references handed out earlier stay valid as more
        // values are converted.
        m_converted.push_front(it.value().toString());
        *value = QStringRef(&m_converted.front());
    }
    return true;
}

QStringRef ElementAttributes::value(QLatin1String name) const
{
    QStringRef text;
    return find(name, &text) ? text : QStringRef();
}

bool ElementAttributes::has(QLatin1String name) const
{
    QStringRef unused;
    return find(name, &unused);
}
