/*
 * Implements the stored control record. Both constructors draw a fresh uid from UidSource and
 * route positions through the clamping setters. extent() bounds sizes read from files.
 */
#include "basecontrolv1.h"

#include "controltypes.h"
#include "uidsource.h"

#include <QtGlobal>
#include <cmath>

BaseControlV1::BaseControlV1() : m_uid(UidSource::next()) {}

BaseControlV1::BaseControlV1(const QString &name, const QString &textB, double posX, double posY)
    : m_uid(UidSource::next()), m_name(name), m_textB(textB)
{
    // Going through the setters gives a constructed record the same clamping as one edited later,
    // so -2 becomes 0.
    setPosX(posX);
    setPosY(posY);
}

BaseControlV1::~BaseControlV1() = default;

BaseControlV1 *BaseControlV1::clone() const
{
    // The defaulted copy constructor copies m_uid as well, so the clone carries the original's
    // uid.
    return new BaseControlV1(*this);
}

int BaseControlV1::controlType() const
{
    return ControlTypes::Base;
}

void BaseControlV1::setPosX(double value)
{
    m_posX = (std::isfinite(value) && value > 0.0) ? value : 0.0;
}

void BaseControlV1::setPosY(double value)
{
    m_posY = std::isfinite(value) ? value : 0.0;
}

void BaseControlV1::setZIndex(double value)
{
    // Written so that NaN fails the test too.
    if (value >= 0.0 && value <= 1.0)
        m_zIndex = value;
}

int BaseControlV1::extent(int value)
{
    return qBound(0, value, MaxExtent);
}
