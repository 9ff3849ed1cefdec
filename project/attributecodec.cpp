/*
 * Out-of-line codecs: the Real and Boolean writers, and name tables for TypeD and TextAlign that
 * decode and encode share so both directions use the same spellings. Also the Arial fallback for
 * font families, and form names looked up in RoomConstantsV1.
 */
#include "attributecodec.h"

#include "roomconstantsv1.h"

#include <QLocale>
#include <cstddef>

QString AttributeCodec::Real::encode(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString AttributeCodec::Boolean::encode(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

namespace {

// A value some of whose numbers have names; every other text reads as, and every other number writes as, the
// remaining one.
struct Spelling
{
    int value;
    QLatin1String text;
};

// Linear search with an exact, case-sensitive match; the first equal entry wins, so "WORD" gives 1
// but "word" gives the fallback.
template <size_t N> int decodeSpelling(const QStringRef &text, const Spelling (&spellings)[N], int otherwise)
{
    for (const Spelling &spelling : spellings) {
        if (text == spelling.text)
            return spelling.value;
    }
    return otherwise;
}

// A value with no entry gets the fallback text: TypeD 0 and TypeD 7 both encode as "BYTE".
template <size_t N> QLatin1String encodeSpelling(int value, const Spelling (&spellings)[N], QLatin1String otherwise)
{
    for (const Spelling &spelling : spellings) {
        if (value == spelling.value)
            return spelling.text;
    }
    return otherwise;
}

constexpr int TypeDByte = 0;
const Spelling TypeDSpellings[] = {{1, QLatin1String("WORD")}, {2, QLatin1String("DWORD")}};
// Any align other than 1 or 2 encodes as "center", and "center" and every unknown text decode as
// 132, so an align of 0 written and read back becomes 132.
constexpr int AlignCenter = 132;
const Spelling AlignSpellings[] = {{1, QLatin1String("left")}, {2, QLatin1String("right")}};

QLatin1String typeDSpelling(int typeD)
{
    return encodeSpelling(typeD, TypeDSpellings, QLatin1String("BYTE"));
}

QLatin1String alignSpelling(int align)
{
    return encodeSpelling(align, AlignSpellings, QLatin1String("center"));
}

} // namespace

int AttributeCodec::TypeD::decode(const QStringRef &text)
{
    return decodeSpelling(text, TypeDSpellings, TypeDByte);
}

QString AttributeCodec::TypeD::encode(int typeD)
{
    return typeDSpelling(typeD);
}

void AttributeCodec::TypeD::append(XML::ElementWriter &out, int typeD)
{
    out.appendPlain(typeDSpelling(typeD));
}

int AttributeCodec::TextAlign::decode(const QStringRef &text)
{
    return decodeSpelling(text, AlignSpellings, AlignCenter);
}

QString AttributeCodec::TextAlign::encode(int align)
{
    return alignSpelling(align);
}

void AttributeCodec::TextAlign::append(XML::ElementWriter &out, int align)
{
    out.appendPlain(alignSpelling(align));
}

QString AttributeCodec::FontFamily::decode(const QStringRef &text)
{
    // An attribute that is present but empty also reads as Arial.
    return text.isEmpty() ? QStringLiteral("Arial") : text.toString();
}

int AttributeCodec::FormName::decode(const QStringRef &text)
{
    return RoomConstantsV1::formNumber(text.toString());
}

QString AttributeCodec::FormName::encode(int number)
{
    return RoomConstantsV1::formName(number);
}
