/*
 * A shared-pointer XML node. create() and addChild() make nodes held through NodeElementPtr, so a
 * child appended to two trees is one object.
 */
#include "nodeelement.h"

namespace XML {

NodeElement::NodeElement(const QString &name) : m_name(name) {}

NodeElement::~NodeElement() = default;

NodeElementPtr NodeElement::create(const QString &name)
{
    return NodeElementPtr::create(name);
}

NodeElementPtr NodeElement::addChild(const QString &name)
{
    NodeElementPtr child = create(name);
    m_children.append(child);
    return child;
}

void NodeElement::clearChildren()
{
    // Drops only this node's references; children still held elsewhere stay alive.
    m_children.clear();
}

} // namespace XML
