#include "simproject.h"

#include "nappsettings.h"
#include "xmldocument.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

void collect(const XML::NodeElementPtr &element, SimProject *project)
{
    const QString name = element->name();
    bool ok = false;
    if (name == QLatin1String("lamp")) {
        const int n = element->text(QStringLiteral("lmpNumber")).toInt(&ok);
        if (ok && n >= 1 && !project->lamps.contains(n))
            project->lamps.append(n);
    } else if (name == QLatin1String("heat")) {
        const int n = element->text(QStringLiteral("swcNumber")).toInt(&ok);
        if (ok && n >= 1 && !project->heatCircuits.contains(n))
            project->heatCircuits.append(n);
    } else if (element->hasAttribute(QStringLiteral("byteAddress"))) {
        SimControl control;
        control.byteAddress = element->text(QStringLiteral("byteAddress")).toInt(&ok);
        if (ok && control.byteAddress >= 0) {
            static const QStringList fourBytes = {QStringLiteral("bytecnt"),  QStringLiteral("resbt"),
                                                  QStringLiteral("hslider"),  QStringLiteral("vslider"),
                                                  QStringLiteral("scenecnt"), QStringLiteral("pincode")};
            control.dataLength = fourBytes.contains(name) ? 4 : 1;
            if (name == QLatin1String("dyntextcnt"))
                control.dataLength = qBound(1, element->text(QStringLiteral("maximum")).toInt(), 248);
            project->others.append(control);
        }
    }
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
    if (config.readFile(dir.filePath(QStringLiteral("config.xml"))) && config.root()) {
        for (const XML::NodeElementPtr &child : config.root()->children()) {
            if (child->name() == QLatin1String("simmessage")) {
                SimMessage message;
                message.id = quint8(child->text(QStringLiteral("id")).toInt());
                message.flags = quint8(child->text(QStringLiteral("flags")).toInt(nullptr, 0));
                message.value = quint8(child->text(QStringLiteral("value")).toInt(nullptr, 0));
                message.time = child->text(QStringLiteral("time")).toUInt();
                if (message.id != 0)
                    initialMessages.append(message);
                continue;
            }
            if (child->name() != QLatin1String("simscene"))
                continue;
            SimScene scene;
            scene.number = child->text(QStringLiteral("id")).toInt(&ok) - 1;
            if (!ok || scene.number < 0 || scene.number > 7)
                continue;
            scene.hasSms = child->hasAttribute(QStringLiteral("sms"));
            scene.sms = child->text(QStringLiteral("sms"));
            const QByteArray record = QByteArray::fromHex(child->text(QStringLiteral("record")).toLatin1());
            if (record.size() == 10)
                scene.record = record;
            scenes.append(scene);
        }
    }

    const QStringList pages = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : pages) {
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
