#include "xmldocument.h"

#include "markuplimits.h"
#include "pathguard.h"
#include "projectlogging.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace XML {

namespace {

bool isXmlChar(char16_t unit)
{
    return unit >= 0x20 ? unit < 0xfffe : (unit == 0x9 || unit == 0xa || unit == 0xd);
}

// XML 1.0 cannot carry control characters, unpaired surrogates or U+FFFE/U+FFFF, yet a
// declared encoding such as UTF-7 or UTF-16 decodes to them and a field can be typed with them.
// They become U+FFFD, in names as in values, so the tree holds only what a written file can
// give back.
QString xmlText(const QString &text)
{
    const int size = text.size();
    const QChar *units = text.constData();
    int i = 0;
    for (; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        if (QChar::isSurrogate(unit) || !isXmlChar(unit))
            break;
    }
    if (i == size)
        return text;

    QString clean = text;
    QChar *out = clean.data();
    for (; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1].unicode())) {
            ++i;
        } else if (QChar::isSurrogate(unit) || !isXmlChar(unit)) {
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return clean;
}

void writeElement(QXmlStreamWriter &writer, const NodeElement &element)
{
    for (const QString &comment : element.comments())
        writer.writeComment(xmlText(comment));
    writer.writeStartElement(xmlText(element.name()));
    const auto &attributes = element.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        writer.writeAttribute(xmlText(it.key()), xmlText(it.value().toString()));
    for (const NodeElementPtr &child : element.children()) {
        if (child)
            writeElement(writer, *child);
    }
    writer.writeEndElement();
}

// False when the writer could not encode or write everything.
bool writeTree(QIODevice *device, const NodeElementPtr &root)
{
    QXmlStreamWriter writer(device);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument(QStringLiteral("1.0"));
    if (root)
        writeElement(writer, *root);
    writer.writeEndDocument();
    return !writer.hasError();
}

} // namespace

bool XmlDocument::readFile(const QString &path)
{
    m_root.reset();
    QFile file;
    if (PathGuard::openForRead(file, path) != PathGuard::Open::Opened || file.size() > MaxFileSize)
        return false;
    const QByteArray data = PathGuard::readBounded(file, MaxFileSize);
    if (data.size() > MaxFileSize)
        return false;
    return readData(data);
}

bool XmlDocument::readString(const QString &text)
{
    m_root.reset();
    const QString tooMuch = MarkupLimits::check(text);
    if (!tooMuch.isEmpty()) {
        qCWarning(lcProject).noquote() << "XML text refused: it holds" << tooMuch;
        return false;
    }
    QXmlStreamReader reader(text);
    return parse(reader);
}

bool XmlDocument::readData(const QByteArray &data)
{
    m_root.reset();
    const QString tooMuch = MarkupLimits::check(data);
    if (!tooMuch.isEmpty()) {
        qCWarning(lcProject).noquote() << "XML text refused: it holds" << tooMuch;
        return false;
    }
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
            NodeElementPtr element = NodeElement::create(xmlText(reader.name().toString()));
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element->setAttribute(xmlText(attribute.qualifiedName().toString()),
                                      xmlText(attribute.value().toString()));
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
            pendingComments.append(xmlText(reader.text().toString()));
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
    // Written to memory first and handed to the file in one piece: the writer's many small writes cost more
    // through a file's buffering than the text itself.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeTree(&buffer, root))
        return false;
    return writeText(path, bytes);
}

bool XmlDocument::writeText(const QString &path, const QByteArray &text)
{
    if (!QFileInfo(path).isFile())
        return false;
    // A file planted as a link to somewhere else would have that file replaced; project files are written
    // only where they resolve inside their own folder, and the old file stays.
    const QString folder = QFileInfo(path).absolutePath();
    if (!PathGuard::staysInside(folder, path)) {
        qCWarning(lcProject).noquote() << "not saving" << path << "- it is a link that leads out of" << folder;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // An unfinished file is discarded with the save file and the old one stays.
    if (file.write(text) != text.size())
        return false;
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
