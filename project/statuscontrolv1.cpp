/*
 * Supplies StatusControlV1's defaulted construction and destruction, cloning through its copy
 * constructor, and its ControlTypes::Status number.
 */
#include "statuscontrolv1.h"

#include "controltypes.h"

StatusControlV1::StatusControlV1() = default;

StatusControlV1::~StatusControlV1() = default;

StatusControlV1 *StatusControlV1::clone() const
{
    return new StatusControlV1(*this);
}

int StatusControlV1::controlType() const
{
    return ControlTypes::Status;
}
