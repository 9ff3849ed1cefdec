#include "xmldocument.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace XML {

namespace {

void writeElement(QXmlStreamWriter &writer, const NodeElement &element)
{
    for (const QString &comment : element.comments())
        writer.writeComment(comment);
    writer.writeStartElement(element.name());
    const auto &attributes = element.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        writer.writeAttribute(it.key(), it.value().toString());
    for (const NodeElementPtr &child : element.children()) {
        if (child)
            writeElement(writer, *child);
    }
    writer.writeEndElement();
}

void writeTree(QIODevice *device, const NodeElementPtr &root)
{
    QXmlStreamWriter writer(device);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument(QStringLiteral("1.0"));
    if (root)
        writeElement(writer, *root);
    writer.writeEndDocument();
}

} // namespace

bool XmlDocument::readFile(const QString &path)
{
    m_root.reset();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    return parse(reader);
}

bool XmlDocument::readString(const QString &text)
{
    m_root.reset();
    QXmlStreamReader reader(text);
    return parse(reader);
}

bool XmlDocument::readData(const QByteArray &data)
{
    m_root.reset();
    QXmlStreamReader reader(data);
    return parse(reader);
}

bool XmlDocument::parse(QXmlStreamReader &reader)
{
    QList<NodeElement *> stack;
    QStringList pendingComments;
    NodeElementPtr root;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (stack.size() >= MaxDepth) {
                reader.raiseError(QStringLiteral("elements nested too deeply"));
                break;
            }
            NodeElementPtr element = NodeElement::create(reader.name().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element->setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            if (!root) {
                // Comments ahead of the root are kept for the first element below it.
                root = element;
            } else {
                element->setComments(pendingComments);
                pendingComments.clear();
                stack.last()->appendChild(element);
            }
            stack.append(element.data());
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.isEmpty())
                stack.removeLast();
            break;
        case QXmlStreamReader::Comment:
            pendingComments.append(reader.text().toString());
            break;
        default:
            break;
        }
    }

    if (reader.hasError() || !root)
        return false;
    m_root = root;
    return true;
}

bool XmlDocument::writeFile(const QString &path, const NodeElementPtr &root)
{
    if (!QFileInfo(path).isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    writeTree(&file, root);
    return file.commit();
}

QByteArray XmlDocument::toByteArray(const NodeElementPtr &root)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeTree(&buffer, root);
    return bytes;
}

} // namespace XML
