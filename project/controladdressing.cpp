/*
 * Builds a project's addressing from its settings. Each base is trimmed text parsed as an int;
 * otherwise its default is used.
 */
#include "controladdressing.h"

#include "nappsettings.h"

ControlAddressing ControlAddressing::fromSettings(const NAppSettings &settings)
{
    bool lightOk = false;
    bool heatOk = false;
    const int light = settings.value(NAppSettings::LightStart).toString().trimmed().toInt(&lightOk);
    const int heat = settings.value(NAppSettings::HeatStart).toString().trimmed().toInt(&heatOk);
    return ControlAddressing(lightOk ? light : DefaultLightStart, heatOk ? heat : DefaultHeatStart);
}
