/*
 * An IP-camera record: a BaseControlV1 with no fields of its own that reports ControlTypes::IpCam
 * and is copied whole by clone().
 */
#include "ipcamcontrolv1.h"

#include "controltypes.h"

IpCamControlV1::IpCamControlV1() = default;

IpCamControlV1::IpCamControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

IpCamControlV1::~IpCamControlV1() = default;

IpCamControlV1 *IpCamControlV1::clone() const
{
    return new IpCamControlV1(*this);
}

int IpCamControlV1::controlType() const
{
    return ControlTypes::IpCam;
}
