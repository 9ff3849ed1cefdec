#include "elementwriter.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace XML {

namespace {

const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The longest a UTF-16 unit becomes in an attribute value: "&quot;".
constexpr int MaxBytesPerUnit = 6;
// Text is escaped in slices of this many units, so that the room taken for the worst case stays small.
constexpr int SliceUnits = 1 << 16;

template <int N> char *putEntity(char *out, const char (&text)[N])
{
    return std::copy(text, text + N - 1, out);
}

char *putReplacement(char *out)
{
    // U+FFFD in UTF-8.
    *out++ = char(0xef);
    *out++ = char(0xbf);
    *out++ = char(0xbd);
    return out;
}

// Positions, sizes and layers are mostly whole numbers or carry a few decimals (12.5, 0.3). Such a value is
// spelt here as the shortest decimal that reads back to it, which is what QString::number's shortest form
// gives for it; 0 for every other value, which takes QString::number's way.
//
// Below 1e6 the shortest form of a value with at most four decimals is plain notation. At most one numerator
// m per scale 10^k can read back to the value (its neighbours lie 10^-k apart, far more than the spacing of
// doubles below 1e6), m / 10^k rounds exactly as reading the decimal does, and the first scale that works gives
// the fewest digits. No such decimal lies halfway between two doubles, so the tie rules never come into it.
int shortDecimal(double value, char *out)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e6)) // also NaN
        return 0;
    if (magnitude == 0.0) {
        // Negative zero as well: QString::number writes it without a sign.
        *out = '0';
        return 1;
    }
    static constexpr double Scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    for (int decimals = 0; decimals < int(std::size(Scales)); ++decimals) {
        const double scale = Scales[decimals];
        const double numerator = std::round(magnitude * scale);
        if (numerator / scale != magnitude)
            continue;
        const auto digits = static_cast<long long>(numerator);
        char *cursor = out;
        if (value < 0)
            *cursor++ = '-';
        const long long whole = digits / static_cast<long long>(scale);
        cursor = std::to_chars(cursor, cursor + 8, whole).ptr;
        if (decimals > 0) {
            *cursor++ = '.';
            long long fraction = digits % static_cast<long long>(scale);
            for (int place = decimals - 1; place >= 0; --place) {
                cursor[place] = char('0' + fraction % 10);
                fraction /= 10;
            }
            cursor += decimals;
        }
        return int(cursor - out);
    }
    return 0;
}

} // namespace

ElementWriter::ElementWriter(int expectedSize)
{
    grow(std::max(expectedSize, int(sizeof(Declaration))));
    put(Declaration, int(sizeof(Declaration)) - 1);
}

void ElementWriter::startElement(QLatin1String name)
{
    openContent();
    appendIndent(m_open.size());
    put('<');
    put(name.data(), name.size());
    m_open.append({name, false});
}

void ElementWriter::endElement()
{
    if (m_open.isEmpty())
        return;
    const Open element = m_open.last();
    m_open.removeLast();
    if (!element.hasChildren) {
        put("/>", 2);
        return;
    }
    appendIndent(m_open.size());
    put("</", 2);
    put(element.name.data(), element.name.size());
    put('>');
}

QByteArray ElementWriter::finish()
{
    while (!m_open.isEmpty())
        endElement();
    put('\n');
    // Shrinking only sets the size: the text is not copied.
    m_bytes.resize(m_size);
    QByteArray text;
    text.swap(m_bytes);
    m_data = nullptr;
    m_size = m_capacity = 0;
    return text;
}

void ElementWriter::attribute(QLatin1String name, const QString &value)
{
    beginAttribute(name);
    appendText(value);
    endAttribute();
}

void ElementWriter::attribute(QLatin1String name, int value)
{
    beginAttribute(name);
    appendInteger(value);
    endAttribute();
}

void ElementWriter::beginAttribute(QLatin1String name)
{
    put(' ');
    put(name.data(), name.size());
    put("=\"", 2);
}

void ElementWriter::appendText(const QString &text)
{
    const int size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    int i = 0;
    while (i < size) {
        const int sliceEnd = std::min(size, i + SliceUnits);
        char *out = room(MaxBytesPerUnit * (sliceEnd - i));
        // A surrogate pair may end one unit past the slice; it takes less room than two units are given.
        for (; i < sliceEnd; ++i) {
            const char16_t unit = units[i];
            if (unit < 0x80) {
                switch (unit) {
                case '<':
                    out = putEntity(out, "&lt;");
                    break;
                case '>':
                    out = putEntity(out, "&gt;");
                    break;
                case '&':
                    out = putEntity(out, "&amp;");
                    break;
                case '"':
                    out = putEntity(out, "&quot;");
                    break;
                case '\t':
                    out = putEntity(out, "&#9;");
                    break;
                case '\n':
                    out = putEntity(out, "&#10;");
                    break;
                case '\r':
                    out = putEntity(out, "&#13;");
                    break;
                default:
                    // Other control characters cannot be carried by XML 1.0.
                    if (unit < 0x20)
                        out = putReplacement(out);
                    else
                        *out++ = char(unit);
                    break;
                }
            } else if (unit < 0x800) {
                *out++ = char(0xc0 | (unit >> 6));
                *out++ = char(0x80 | (unit & 0x3f));
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
                const char32_t code = QChar::surrogateToUcs4(unit, units[++i]);
                *out++ = char(0xf0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3f));
                *out++ = char(0x80 | ((code >> 6) & 0x3f));
                *out++ = char(0x80 | (code & 0x3f));
            } else if (QChar::isSurrogate(unit) || unit >= 0xfffe) {
                // Unpaired surrogates, U+FFFE and U+FFFF are not characters XML can carry either.
                out = putReplacement(out);
            } else {
                *out++ = char(0xe0 | (unit >> 12));
                *out++ = char(0x80 | ((unit >> 6) & 0x3f));
                *out++ = char(0x80 | (unit & 0x3f));
            }
        }
        m_size = int(out - m_data);
    }
}

void ElementWriter::appendInteger(qint64 value)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    put(digits, int(end - digits));
}

void ElementWriter::appendReal(double value)
{
    char digits[24];
    if (const int length = shortDecimal(value, digits)) {
        put(digits, length);
        return;
    }
    const QByteArray text = QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
    put(text.constData(), text.size());
}

void ElementWriter::appendIndent(int depth)
{
    // One space a level, after a line break: the tree writer's auto-formatting.
    char *out = room(1 + depth);
    *out = '\n';
    std::fill(out + 1, out + 1 + depth, ' ');
    m_size += 1 + depth;
}

void ElementWriter::grow(int size)
{
    // A byte array holds less than 2 GiB; past that, as for any byte array, the allocation fails.
    constexpr qint64 Largest = std::numeric_limits<int>::max() - 64;
    const qint64 needed = qint64(m_size) + size;
    if (size < 0 || needed > Largest)
        qBadAlloc();
    m_capacity = int(std::min(Largest, std::max(needed, 2 * qint64(m_capacity))));
    m_bytes.resize(m_capacity);
    m_data = m_bytes.data();
}

void ElementWriter::openContent()
{
    if (!m_open.isEmpty() && !m_open.last().hasChildren) {
        put('>');
        m_open.last().hasChildren = true;
    }
}

} // namespace XML
