/*
 * Maps control type numbers to page element names and to new record objects. typeNames is the one
 * list of pairs. The QString lookup builds a hash from it once, while the QStringRef lookup and
 * elementOfType scan it in order. create allocates the matching record class for a number, and
 * recordTypes lists every type except Base and Scene.
 */
#include "controltypes.h"

#include "avcamcontrolv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "dyntextcontrolv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ipcamcontrolv1.h"
#include "lightcontrolv1.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

#include <QHash>

namespace {

struct TypeName
{
    int type;
    const char *element;
};

// Each element name must appear once. With a duplicate, the hash would keep the last entry while
// the linear scans return the first, so the two typeOfElement overloads would disagree.
constexpr TypeName typeNames[] = {
    {ControlTypes::Base, "basecnt"},      {ControlTypes::Scene, "scene"},      {ControlTypes::Switch, "switch"},
    {ControlTypes::Sensor, "sensor"},     {ControlTypes::Text, "textcnt"},     {ControlTypes::System, "syscontrol"},
    {ControlTypes::Weather, "weather"},   {ControlTypes::IpCam, "ipcam"},      {ControlTypes::AVCam, "avcam"},
    {ControlTypes::Pincode, "pincode"},   {ControlTypes::Status, "statuscnt"}, {ControlTypes::Bool, "boolcnt"},
    {ControlTypes::Btn, "btncnt"},        {ControlTypes::Byte, "bytecnt"},     {ControlTypes::Heat, "heat"},
    {ControlTypes::Light, "lamp"},        {ControlTypes::Resbt, "resbt"},      {ControlTypes::DynText, "dyntextcnt"},
    {ControlTypes::HSlider, "hslider"},   {ControlTypes::VSlider, "vslider"},  {ControlTypes::Palette, "palette"},
    {ControlTypes::SceneCnt, "scenecnt"},
};

const QHash<QString, int> &elementTable()
{
    // Exact names: a hash of the name alone could let two different names meet.
    static const QHash<QString, int> table = [] {
        // Built inside an immediately invoked lambda, so the static hash is filled once, on the
        // first call.
        QHash<QString, int> result;
        for (const TypeName &entry : typeNames)
            result.insert(QString::fromLatin1(entry.element), entry.type);
        return result;
    }();
    return table;
}

} // namespace

int ControlTypes::typeOfElement(const QString &elementName)
{
    // Matching is exact and case-sensitive. An unknown name such as "Lamp" gives None.
    return elementTable().value(elementName, None);
}

int ControlTypes::typeOfElement(const QStringRef &elementName)
{
    // Scanned in place: the streaming page reader has no QString of the name to hash.
    for (const TypeName &entry : typeNames) {
        // This gives the same answer as the hash overload, since both read typeNames and the names
        // are unique.
        if (elementName == QLatin1String(entry.element))
            return entry.type;
    }
    return None;
}

QString ControlTypes::elementOfType(int type)
{
    // For a number listed more than once, the first entry would win. An unlisted number gives an
    // empty QString.
    for (const TypeName &entry : typeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.element);
    }
    return QString();
}

// The caller owns the returned record. Scene has an element name but no case here, so it returns
// null like an unknown number.
BaseControlV1 *ControlTypes::create(int type)
{
    switch (type) {
    case Base:
        return new BaseControlV1;
    case Switch:
        return new SwitchControlV1;
    case Sensor:
        return new SensorControlV1;
    case Text:
        return new TextControlV1;
    case System:
        return new SystemControlV1;
    case Weather:
        return new WeatherControlV1;
    case IpCam:
        return new IpCamControlV1;
    case AVCam:
        return new AVCamControlV1;
    case Pincode:
        return new PincodeControlV1;
    case Status:
        return new StatusControlV1;
    case Bool:
        return new BoolControlV1;
    case Btn:
        return new BtnControlV1;
    case Byte:
        return new ByteControlV1;
    case Heat:
        return new HeatControlV1;
    case Light:
        return new LightControlV1;
    case Resbt:
        return new ResbtControlV1;
    case DynText:
        return new DynTextControlV1;
    case HSlider:
        return new HSliderControlV1;
    case VSlider:
        return new VSliderControlV1;
    case Palette:
        return new PaletteControlV1;
    case SceneCnt:
        return new SceneControlV1;
    default:
        return nullptr;
    }
}

QVector<int> ControlTypes::recordTypes()
{
    // The same twenty types that create and ControlAttributes::forType both handle, so each listed
    // type has a record class and a table.
    return {Switch, Sensor, Text, System, Weather, IpCam,   AVCam,   Pincode, Status,  Bool,
            Btn,    Byte,   Heat, Light,  Resbt,   DynText, HSlider, VSlider, Palette, SceneCnt};
}
