/*
 * Constructors, clone and the type number for the stream camera tile; clone returns a new heap
 * copy made by the defaulted copy constructor.
 */
#include "avcamcontrolv1.h"

#include "controltypes.h"

AVCamControlV1::AVCamControlV1() = default;

AVCamControlV1::AVCamControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

AVCamControlV1::~AVCamControlV1() = default;

AVCamControlV1 *AVCamControlV1::clone() const
{
    return new AVCamControlV1(*this);
}

int AVCamControlV1::controlType() const
{
    return ControlTypes::AVCam;
}
