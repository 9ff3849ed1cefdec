#include "attributecodec.h"

#include "roomconstantsv1.h"

#include <QLocale>

QString AttributeCodec::Real::encode(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString AttributeCodec::Boolean::encode(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int AttributeCodec::TypeD::decode(const QStringRef &text)
{
    if (text == QLatin1String("WORD"))
        return 1;
    if (text == QLatin1String("DWORD"))
        return 2;
    return 0;
}

QString AttributeCodec::TypeD::encode(int typeD)
{
    switch (typeD) {
    case 1:
        return QStringLiteral("WORD");
    case 2:
        return QStringLiteral("DWORD");
    default:
        return QStringLiteral("BYTE");
    }
}

int AttributeCodec::TextAlign::decode(const QStringRef &text)
{
    if (text == QLatin1String("left"))
        return 1;
    if (text == QLatin1String("right"))
        return 2;
    return 132;
}

QString AttributeCodec::TextAlign::encode(int align)
{
    switch (align) {
    case 1:
        return QStringLiteral("left");
    case 2:
        return QStringLiteral("right");
    default:
        return QStringLiteral("center");
    }
}

QString AttributeCodec::FontFamily::decode(const QStringRef &text)
{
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
