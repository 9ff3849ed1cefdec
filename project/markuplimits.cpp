#include "markuplimits.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <cstring>

namespace {

inline char16_t unit(char c)
{
    return char16_t(uchar(c));
}

inline char16_t unit(QChar c)
{
    return c.unicode();
}

// Index of needle (ASCII) at or after from, or -1.
template <class Ch> int find(const Ch *text, int size, int from, const char *needle)
{
    const int length = int(std::strlen(needle));
    for (int i = from; i + length <= size; ++i) {
        int k = 0;
        while (k < length && unit(text[i + k]) == char16_t(uchar(needle[k])))
            ++k;
        if (k == length)
            return i;
    }
    return -1;
}

template <class Ch> bool startsWith(const Ch *text, int size, int at, const char *prefix)
{
    const int length = int(std::strlen(prefix));
    if (at + length > size)
        return false;
    for (int k = 0; k < length; ++k) {
        if (unit(text[at + k]) != char16_t(uchar(prefix[k])))
            return false;
    }
    return true;
}

// One pass over the markup. Comments, CDATA sections and processing instructions are skipped whole; a '<'
// inside an attribute value is not well-formed, so start tags end at the first '>' outside quotes. Whatever
// is cut short (an unterminated comment or tag) is left for the reader to report.
template <class Ch> QString scan(const Ch *text, int size)
{
    int elements = 0;
    int i = 0;
    while (i < size) {
        if (unit(text[i]) != u'<') {
            ++i;
            continue;
        }
        const int open = i;
        if (startsWith(text, size, open, "<!--")) {
            const int end = find(text, size, open + 4, "-->");
            i = end < 0 ? size : end + 3;
        } else if (startsWith(text, size, open, "<![CDATA[")) {
            const int end = find(text, size, open + 9, "]]>");
            i = end < 0 ? size : end + 3;
        } else if (startsWith(text, size, open, "<?")) {
            const int end = find(text, size, open + 2, "?>");
            i = end < 0 ? size : end + 2;
        } else if (startsWith(text, size, open, "<!")) {
            // A document type declaration: its internal subset may hold quoted '>' and bracketed declarations.
            int depth = 0;
            char16_t quote = 0;
            for (i = open + 2; i < size; ++i) {
                const char16_t c = unit(text[i]);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'[') {
                    ++depth;
                } else if (c == u']') {
                    --depth;
                } else if (c == u'>' && depth <= 0) {
                    break;
                }
            }
            ++i;
        } else if (startsWith(text, size, open, "</")) {
            const int end = find(text, size, open + 2, ">");
            i = end < 0 ? size : end + 1;
        } else {
            if (++elements > MarkupLimits::MaxElements)
                return QStringLiteral("more than %1 elements").arg(MarkupLimits::MaxElements);
            int attributes = 0;
            char16_t quote = 0;
            for (i = open + 1; i < size; ++i) {
                const char16_t c = unit(text[i]);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'=') {
                    if (++attributes > MarkupLimits::MaxAttributes)
                        return QStringLiteral("an element with more than %1 attributes").arg(MarkupLimits::MaxAttributes);
                } else if (c == u'>') {
                    break;
                }
                if (i - open >= MarkupLimits::MaxStartTagLength)
                    return QStringLiteral("a start tag longer than %1 characters").arg(MarkupLimits::MaxStartTagLength);
            }
            ++i;
        }
    }
    return QString();
}

// The codec the reader decodes data with: UTF-16 or UTF-32 when the bytes are marked so, otherwise UTF-8,
// in either case replaced by the encoding the XML declaration names. Null for a named encoding the platform
// does not know (the reader refuses such a text too).
QTextCodec *codecOf(const QByteArray &data, bool *known)
{
    *known = true;
    QTextCodec *codec = QTextCodec::codecForUtfText(data, nullptr);
    if (!codec && data.size() >= 2 && (data.at(0) == 0 || data.at(1) == 0))
        codec = QTextCodec::codecForName(data.at(0) == 0 ? "UTF-16BE" : "UTF-16LE");
    if (!codec)
        codec = QTextCodec::codecForMib(106);
    // The declaration is ASCII in every encoding the reader accepts; read it through the first guess.
    const QString head = codec->toUnicode(data.left(512));
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch match = declaration.match(head);
    if (match.hasMatch()) {
        QTextCodec *declared = QTextCodec::codecForName(match.captured(1).toLatin1());
        if (!declared) {
            *known = false;
            return nullptr;
        }
        codec = declared;
    }
    return codec;
}

} // namespace

QString MarkupLimits::check(const QByteArray &data)
{
    bool known = true;
    QTextCodec *codec = codecOf(data, &known);
    if (!known)
        return QStringLiteral("an encoding this system does not know");
    if (codec->mibEnum() == 106)
        return scan(data.constData(), data.size());
    const QString text = codec->toUnicode(data);
    return scan(text.constData(), text.size());
}

QString MarkupLimits::check(const QString &text)
{
    return scan(text.constData(), text.size());
}
