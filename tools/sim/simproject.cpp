/*
 * Reads a project folder into SimProject. NAppSettings supplies the hexadecimal register offset,
 * area starts, access words, messages, parameters and scene names from config.xml. The same file
 * is then read again as a plain document for "simmessage" and "simscene" elements. Every other
 * *.xml file, taken in name order, is walked recursively by collect, which gathers lamp and
 * heating circuit numbers and records the remaining live controls that carry a byte address. A
 * missing folder or unreadable config fails the load; an unreadable page file is only skipped.
 */
#include "simproject.h"

#include "controltypes.h"
#include "nappsettings.h"
#include "pagefile.h"
#include "xmldocument.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The record length of a live control as its record class sets it.
int dataLengthOf(int type, const XML::NodeElementPtr &element)
{
    // Bool and button records are one byte, and other types except dynamic text are four bytes.
    // Dynamic text uses its "maximum" capped at 248, or 20 when that is missing or not positive;
    // for example, maximum 300 gives 248.
    switch (type) {
    case ControlTypes::Bool:
    case ControlTypes::Btn:
        return 1;
    case ControlTypes::DynText: {
        bool ok = false;
        const int maximum = element->text(QStringLiteral("maximum")).toInt(&ok);
        return ok && maximum > 0 ? qMin(maximum, 248) : 20;
    }
    default:
        return 4;
    }
}

// A missing or non-numeric attribute yields the fallback, so an absent "maxval" becomes 255
// through its caller.
int intAttribute(const XML::NodeElementPtr &element, const QString &name, int fallback)
{
    bool ok = false;
    const int value = element->text(name).toInt(&ok);
    return ok ? value : fallback;
}

void addLamp(int n, SimProject *project)
{
    // Numbers below 1 and repeats are dropped; ordering is left to the sort at the end of load.
    if (n >= 1 && !project->lamps.contains(n))
        project->lamps.append(n);
}

void collect(const XML::NodeElementPtr &element, SimProject *project)
{
    const QString name = element->name();
    const int type = ControlTypes::typeOfElement(name);
    bool ok = false;
    // Only one branch runs per element, so a lamp, heating or lamp-bound palette element never
    // also lands in others, even when it has a byteAddress.
    if (type == ControlTypes::Light) {
        const int n = element->text(QStringLiteral("lmpNumber")).toInt(&ok);
        if (ok)
            addLamp(n, project);
    } else if (type == ControlTypes::Heat) {
        const int n = element->text(QStringLiteral("swcNumber")).toInt(&ok);
        if (ok && n >= 1 && !project->heatCircuits.contains(n))
            project->heatCircuits.append(n);
    } else if (type == ControlTypes::Palette && intAttribute(element, QStringLiteral("lmpNumber"), 0) >= 1) {
        // Bound to a lamp, the four colour channels are byte 0 of that lamp's record and of the three after it.
        const int first = intAttribute(element, QStringLiteral("lmpNumber"), 0);
        // Example: lmpNumber 5 adds lamps 5, 6, 7 and 8.
        for (int channel = 0; channel < 4; ++channel)
            addLamp(first + channel, project);
    } else if (element->hasAttribute(QStringLiteral("byteAddress")) &&
               (type == ControlTypes::Pincode || (type >= ControlTypes::Bool && type <= ControlTypes::SceneCnt))) {
        SimControl control;
        control.type = type;
        control.byteAddress = element->text(QStringLiteral("byteAddress")).toInt(&ok);
        // A non-numeric or negative byteAddress drops the control entirely.
        if (ok && control.byteAddress >= 0) {
            control.dataLength = dataLengthOf(type, element);
            control.typeD = PageFile::toTypeD(element->text(QStringLiteral("typeD")));
            // PIN pads and palettes are forced to double words and scene choosers to a byte,
            // regardless of the page's typeD.
            if (type == ControlTypes::Pincode || type == ControlTypes::Palette)
                control.typeD = 2;
            else if (type == ControlTypes::SceneCnt)
                control.typeD = 0;
            control.bitNumber = intAttribute(element, QStringLiteral("bitNumber"), 0);
            const int scale = intAttribute(element, QStringLiteral("maxval"), 255);
            // A zero or negative maxval falls back to 255.
            control.scale = scale > 0 ? scale : 255;
            control.value = intAttribute(element, QStringLiteral("val"), 0);
            if (type == ControlTypes::SceneCnt) {
                // The controller starts in the chooser's last scene, so the first one cannot pass for "nothing".
                for (const XML::NodeElementPtr &child : element->children()) {
                    // Each "scene" child overwrites value, so the last one with a readable val
                    // wins; a child without val keeps the value so far.
                    if (child->name() == QLatin1String("scene"))
                        control.value = intAttribute(child, QStringLiteral("val"), control.value);
                }
            }
            project->others.append(control);
        }
    }
    // Children of every element are visited, matched or not, so controls nested inside other
    // controls are found too.
    for (const XML::NodeElementPtr &child : element->children())
        collect(child, project);
}

} // namespace

bool SimProject::load(const QString &folder, QString *error)
{
    const QDir dir(folder);
    NAppSettings settings;
    if (!dir.exists() || !settings.load(dir.filePath(QStringLiteral("config.xml")))) {
        *error = QStringLiteral("cannot read %1").arg(dir.filePath(QStringLiteral("config.xml")));
        return false;
    }
    bool ok = false;
    // The offset is parsed as hexadecimal, so "1F4" gives 500; a bad or out-of-range text gives 0.
    offset = settings.value(NAppSettings::Offset).toString().toInt(&ok, 16);
    if (!ok || offset < 0 || offset > 0xFFFF)
        offset = 0;
    lightStart = settings.value(NAppSettings::LightStart).toInt();
    heatStart = settings.value(NAppSettings::HeatStart).toInt();
    keyX = quint16(settings.value(NAppSettings::KeyX).toInt());
    passKey = quint16(settings.value(NAppSettings::PassKey).toInt());
    request = quint16(settings.value(NAppSettings::Request).toInt());
    messages = settings.messages();
    parameters = settings.parameters();
    sceneNames = settings.globalScenes();
    XML::XmlDocument config;
    // If this second read fails, load still succeeds, with no initial messages and no scenes.
    if (config.readFile(dir.filePath(QStringLiteral("config.xml"))) && config.root()) {
        for (const XML::NodeElementPtr &child : config.root()->children()) {
            if (child->name() == QLatin1String("simmessage")) {
                SimMessage message;
                message.id = quint8(child->text(QStringLiteral("id")).toInt());
                // Base 0 accepts a 0x prefix, so "0x1C" gives 28; unparsable text gives 0.
                message.flags = quint8(child->text(QStringLiteral("flags")).toInt(nullptr, 0));
                message.value = quint8(child->text(QStringLiteral("value")).toInt(nullptr, 0));
                message.time = child->text(QStringLiteral("time")).toUInt();
                // A non-numeric id also parses to 0, so such elements are skipped as well.
                if (message.id != 0)
                    initialMessages.append(message);
                continue;
            }
            if (child->name() != QLatin1String("simscene"))
                continue;
            SimScene scene;
            // Ids 1 to 8 become scene numbers 0 to 7; anything else is ignored.
            scene.number = child->text(QStringLiteral("id")).toInt(&ok) - 1;
            if (!ok || scene.number < 0 || scene.number > 7)
                continue;
            // hasSms separates an sms attribute that is present but empty from one that is absent.
            scene.hasSms = child->hasAttribute(QStringLiteral("sms"));
            scene.sms = child->text(QStringLiteral("sms"));
            const QByteArray record = QByteArray::fromHex(child->text(QStringLiteral("record")).toLatin1());
            // A record that is not exactly 10 bytes (20 hex digits) leaves the record empty, but
            // the scene is still added.
            if (record.size() == 10)
                scene.record = record;
            scenes.append(scene);
        }
    }

    const QStringList pages = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : pages) {
        // The name comparison is case-sensitive, so "Config.xml" would be walked as a page.
        if (file == QLatin1String("config.xml"))
            continue;
        XML::XmlDocument doc;
        if (doc.readFile(dir.filePath(file)) && doc.root())
            collect(doc.root(), this);
    }
    std::sort(lamps.begin(), lamps.end());
    std::sort(heatCircuits.begin(), heatCircuits.end());
    return true;
}
