#pragma once

// One element of a generic XML tree: name, the comments that preceded it, attributes and children.
// Page files, the settings file and the weather answer are all read and written through it.

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace XML {

class NodeElement;
using NodeElementPtr = QSharedPointer<NodeElement>;

class NodeElement
{
public:
    NodeElement() = default;
    explicit NodeElement(const QString &name);
    ~NodeElement();

    static NodeElementPtr create(const QString &name);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    const QStringList &comments() const { return m_comments; }
    void setComments(const QStringList &comments) { m_comments = comments; }
    void addComment(const QString &comment) { m_comments.append(comment); }

    const QMap<QString, QVariant> &attributes() const { return m_attributes; }
    bool hasAttribute(const QString &name) const { return m_attributes.contains(name); }
    QVariant attribute(const QString &name) const { return m_attributes.value(name); }
    // The attribute as text; empty for a missing one.
    QString text(const QString &name) const { return m_attributes.value(name).toString(); }
    void setAttribute(const QString &name, const QVariant &value) { m_attributes.insert(name, value); }
    void removeAttribute(const QString &name) { m_attributes.remove(name); }

    const QList<NodeElementPtr> &children() const { return m_children; }
    void appendChild(const NodeElementPtr &child) { m_children.append(child); }
    // Creates a child with that name, appends it and returns it.
    NodeElementPtr addChild(const QString &name);
    void clearChildren();

private:
    QString m_name;
    QStringList m_comments;
    QMap<QString, QVariant> m_attributes;
    QList<NodeElementPtr> m_children;
};

} // namespace XML
