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
