/*
 * Fixes the data length at 4 in both constructors, though applyData reads only the first value
 * byte, so the value it sets is always between 0 and 255. clone copies the scene item list along
 * with every other field.
 */
#include "scenecontrolv1.h"

#include "controltypes.h"

SceneControlV1::SceneControlV1()
{
    setDataLength(4);
}

SceneControlV1::SceneControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
}

SceneControlV1::~SceneControlV1() = default;

SceneControlV1 *SceneControlV1::clone() const
{
    return new SceneControlV1(*this);
}

int SceneControlV1::controlType() const
{
    return ControlTypes::SceneCnt;
}

bool SceneControlV1::applyData()
{
    const QByteArray v = valueBytes();
    if (!hasFullData() || v.isEmpty())
        return false;
    // The cast to quint8 makes a byte such as 0xFF read as 255 rather than as -1 from a signed
    // char.
    m_value = quint8(v.at(0));
    return true;
}
