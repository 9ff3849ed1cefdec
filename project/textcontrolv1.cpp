/*
 * Implements TextControlV1's constructors, which forward to BaseControlV1, its cloning through the
 * defaulted copy, and its ControlTypes::Text number.
 */
#include "textcontrolv1.h"

#include "controltypes.h"

TextControlV1::TextControlV1() = default;

TextControlV1::TextControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

TextControlV1::~TextControlV1() = default;

TextControlV1 *TextControlV1::clone() const
{
    return new TextControlV1(*this);
}

int TextControlV1::controlType() const
{
    return ControlTypes::Text;
}
