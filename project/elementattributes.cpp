#include "elementattributes.h"

#include "nodeelement.h"

#include <QXmlStreamAttributes>

bool ElementAttributes::find(QLatin1String name, QStringRef *value) const
{
    if (m_stream) {
        // A handful of attributes per element: a scan beats building any index.
        for (const QXmlStreamAttribute &attribute : *m_stream) {
            if (attribute.qualifiedName() == name) {
                *value = attribute.value();
                return true;
            }
        }
        return false;
    }
    const auto &attributes = m_element->attributes();
    const auto it = attributes.constFind(name);
    if (it == attributes.cend())
        return false;
    m_treeValue = it.value().toString();
    *value = QStringRef(&m_treeValue);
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
