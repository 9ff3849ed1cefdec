/*
 * Keeps the project settings as the element tree of the settings file. load() indexes each child
 * of the config root by element name in a multimap. value() and setValue() read and write the
 * value attribute of the element named by keyName(), and the list getters collect every element of
 * one name. Keys with no element fall back to built-in defaults parsed once from the key table.
 * save() writes only after a successful load(), rebuilding the root from the indexed elements.
 */
#include "nappsettings.h"

#include "projectlogging.h"
#include "xmldocument.h"

#include <QMap>
#include <QMultiMap>
#include <algorithm>

namespace {

// One row of the key table: the element name, the type the default is converted to, and the
// default as text. A row's index is its Key number.
struct KeyEntry
{
    const char *name;
    QVariant::Type type;
    const char *defaultText;
};

// Element names are part of the stored file format and are spelled as existing files spell them.
const KeyEntry keyTable[NAppSettings::KeyCount] = {
    {"readtransactionid", QVariant::Int, "0"},
    {"writetransactionid", QVariant::Int, "0"},
    {"lightstart", QVariant::Int, "310"},
    {"heatstart", QVariant::Int, "150"},
    {"language", QVariant::String, "system"},
    {"timeautoclose", QVariant::Int, "0"},
    {"fontname", QVariant::String, "Arial"},
    {"show_settings", QVariant::Bool, "true"},
    {"fulllevelimage", QVariant::Bool, "false"},
    {"archivedelay", QVariant::Int, "10000"},
    {"writearchive", QVariant::Bool, "false"},
    {"writealarm", QVariant::Bool, "false"},
    {"savestate", QVariant::Bool, "false"},
    {"wndview", QVariant::String, "normal"},
    {"foneimage", QVariant::String, ""},
    {"ipaddress", QVariant::String, "192.168.0.200"},
    {"ipaddress2", QVariant::String, "192.168.0.200"},
    {"ipport", QVariant::Int, "502"},
    {"timeout", QVariant::Int, "500"},
    {"offset", QVariant::Int, "0"},
    {"reconnecttime", QVariant::Int, "60"},
    {"keyx", QVariant::Int, "6407"},
    {"passkey", QVariant::Int, "9152"},
    {"request", QVariant::Int, "24680"},
    {"closable", QVariant::Bool, "true"},
    {"posx", QVariant::Int, "100"},
    {"posy", QVariant::Int, "100"},
    {"width", QVariant::Int, "800"},
    {"height", QVariant::Int, "480"},
    {"drawtype", QVariant::String, "auto"},
    {"zoomwidth", QVariant::Int, "1024"},
    {"zoomheight", QVariant::Int, "768"},
    {"isHideAlertColumns", QVariant::Bool, "true"},
    {"shwingen", QVariant::Bool, "false"},
    {"shwmedia", QVariant::Bool, "false"},
    {"readfunctionmb", QVariant::Int, "3"},
    {"hidenavigationbar", QVariant::Bool, "false"},
    {"alertbackground", QVariant::String, ""},
    {"scenesbackground", QVariant::String, ""},
};

// Converts a row's default text to its type. Int goes through toInt(), so empty or non-numeric
// text gives 0. Bool is true only for the exact text "true". Every other type stays text. E.g.
// {"archivedelay", Int, "10000"} gives the integer 10000.
QVariant typedDefault(const KeyEntry &entry)
{
    const QString text = QString::fromLatin1(entry.defaultText);
    switch (entry.type) {
    case QVariant::Int:
        return text.toInt();
    case QVariant::Bool:
        return text == QLatin1String("true");
    default:
        return text;
    }
}

// Names shared by load() and save(). currentVersion is written into each saved file and decides at
// load whether scene ids are renumbered.
const QString rootName = QStringLiteral("config");
const QString versionAttribute = QStringLiteral("version");
const QString valueAttribute = QStringLiteral("value");
const QString idAttribute = QStringLiteral("id");
const QString textAttribute = QStringLiteral("textB");
constexpr int currentVersion = 2;

} // namespace

// Holds the loaded elements and the typed defaults. save() appends these same element objects, so
// edits made through setValue() or setGlobalSceneName() reach the file.
class NAppSettingsPrivate
{
public:
    // Converts every row once, so value() can return a typed default without parsing each time.
    NAppSettingsPrivate()
    {
        for (int key = 0; key < NAppSettings::KeyCount; ++key)
            defaults.insert(key, typedDefault(keyTable[key]));
    }

    // The elements of one name in the order they were added (QMultiMap hands them out newest first).
    QList<XML::NodeElementPtr> elementsNamed(const QString &name) const
    {
        QList<XML::NodeElementPtr> list = elements.values(name);
        std::reverse(list.begin(), list.end());
        return list;
    }

    // Pairs each element's id, cut to 8 bits, with the given attribute, then sorts by id. A
    // missing or non-numeric id reads as 0 and sorts first. stable_sort keeps elements with equal
    // ids in file order.
    NAppSettings::SceneList sceneList(const QString &name, const QString &attribute) const
    {
        NAppSettings::SceneList list;
        for (const XML::NodeElementPtr &element : elementsNamed(name))
            list.append(qMakePair(quint8(element->text(idAttribute).toInt()), element->text(attribute)));
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return list;
    }

    // Reads every element of the name into an AlertStruct. A missing minimum or maximum reads as
    // 0.0. The list is sorted by id, with equal ids kept in file order.
    QList<AlertStruct> alertList(const QString &name) const
    {
        QList<AlertStruct> list;
        for (const XML::NodeElementPtr &element : elementsNamed(name)) {
            AlertStruct alert;
            alert.id = quint8(element->text(idAttribute).toInt());
            alert.text = element->text(textAttribute);
            alert.minimum = element->text(QStringLiteral("minimum")).toDouble();
            alert.maximum = element->text(QStringLiteral("maximum")).toDouble();
            list.append(alert);
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const AlertStruct &a, const AlertStruct &b) { return a.id < b.id; });
        return list;
    }

    // Unlike the scene lists, this one is not sorted: file order is kept, and a missing value
    // reads as 0.
    NAppSettings::NumberedList numberedList(const QString &name, const QString &attribute) const
    {
        NAppSettings::NumberedList list;
        for (const XML::NodeElementPtr &element : elementsNamed(name))
            list.append(qMakePair(element->text(attribute), element->text(valueAttribute).toInt()));
        return list;
    }

    // Set only by a successful load(); save() refuses to write while it is false.
    bool loaded = false;
    // Every child of the root, keyed by element name; a name may occur several times.
    QMultiMap<QString, XML::NodeElementPtr> elements;
    QMap<int, QVariant> defaults;
};

NAppSettings::NAppSettings() : d(std::make_unique<NAppSettingsPrivate>()) {}

NAppSettings::~NAppSettings() = default;

// Indexes keyTable directly, so the table's row order must be the enum's order.
QString NAppSettings::keyName(int key)
{
    if (key < 0 || key >= KeyCount)
        return QString();
    return QString::fromLatin1(keyTable[key].name);
}

QVariant NAppSettings::defaultValue(int key)
{
    if (key < 0 || key >= KeyCount)
        return QVariant();
    return typedDefault(keyTable[key]);
}

bool NAppSettings::load(const QString &path)
{
    d->elements.clear();
    // A failed load must also forget an earlier project's file: saving the emptied settings over
    // this path at shutdown would otherwise replace a damaged file with a defaults-only one.
    d->loaded = false;

    XML::XmlDocument document;
    // A read failure, or a root not named config, leaves the settings empty and unloaded.
    if (!document.readFile(path) || !document.root() || document.root()->name() != rootName) {
        qCWarning(lcProject) << "settings file not read:" << path;
        return false;
    }
    const XML::NodeElementPtr root = document.root();
    // A missing or non-numeric version reads as 0 and counts as an old file.
    const int version = root->text(versionAttribute).toInt();

    if (version < currentVersion) {
        // Files before version 2 carried no ids on the scene lists; number them in file order.
        QMap<QString, int> counters{{QStringLiteral("glscene"), 1},
                                    {QStringLiteral("dopset"), 1},
                                    {QStringLiteral("medscn"), 1},
                                    {QStringLiteral("ingscn"), 1}};
        // Each counted name has its own counter, and an id already present is overwritten; e.g.
        // glscene, dopset, glscene get ids 1, 1 and 2.
        for (const XML::NodeElementPtr &child : root->children()) {
            auto counter = counters.find(child->name());
            if (counter != counters.end())
                child->setAttribute(idAttribute, QString::number(counter.value()++));
        }
    }

    // The elements outlive the local document because the shared pointers keep them alive.
    for (const XML::NodeElementPtr &child : root->children())
        d->elements.insert(child->name(), child);
    d->loaded = true;
    return true;
}

bool NAppSettings::save(const QString &path) const
{
    if (!d->loaded)
        return false;

    const XML::NodeElementPtr root = XML::NodeElement::create(rootName);
    root->setAttribute(versionAttribute, currentVersion);
    // QMap keys iterate in QString order, i.e. by UTF-16 code units, case-sensitive.
    const QStringList names = d->elements.uniqueKeys();
    // Elements are written grouped by name in key order, each group in the order added. The
    // interleaving of different names in the file that was read is therefore not kept.
    for (const QString &name : names) {
        for (const XML::NodeElementPtr &element : d->elementsNamed(name))
            root->appendChild(element);
    }
    return XML::XmlDocument::writeFile(path, root);
}

bool NAppSettings::isLoaded() const
{
    return d->loaded;
}

QVariant NAppSettings::value(int key) const
{
    const QString name = keyName(key);
    if (name.isEmpty())
        return QVariant();
    // For a name that occurs more than once, constFind gives the most recently inserted element,
    // which is the last one in the file. The stored attribute is returned as it is, without
    // conversion to the key's type; only the fallback default is typed. An element without a value
    // attribute also falls back.
    const auto it = d->elements.constFind(name);
    if (it != d->elements.constEnd() && it.value()->hasAttribute(valueAttribute))
        return it.value()->attribute(valueAttribute);
    return d->defaults.value(key);
}

void NAppSettings::setValue(int key, const QVariant &value)
{
    const QString name = keyName(key);
    if (name.isEmpty())
        return;
    // Changes the same element value() reads. A key with no element gets a new one, which save()
    // then writes with the rest.
    auto it = d->elements.find(name);
    if (it != d->elements.end()) {
        it.value()->setAttribute(valueAttribute, value);
        return;
    }
    const XML::NodeElementPtr element = XML::NodeElement::create(name);
    element->setAttribute(valueAttribute, value);
    d->elements.insert(name, element);
}

NAppSettings::SceneList NAppSettings::globalScenes() const
{
    return d->sceneList(QStringLiteral("glscene"), textAttribute);
}

bool NAppSettings::setGlobalSceneName(int position, const QString &text)
{
    QList<XML::NodeElementPtr> scenes = d->elementsNamed(QStringLiteral("glscene"));
    // The same order as globalScenes(): by id, equal ids in file order.
    std::stable_sort(scenes.begin(), scenes.end(), [](const XML::NodeElementPtr &a, const XML::NodeElementPtr &b) {
        return quint8(a->text(idAttribute).toInt()) < quint8(b->text(idAttribute).toInt());
    });
    // Position counts in the sorted order; an out-of-range position changes nothing.
    if (position < 0 || position >= scenes.size())
        return false;
    scenes.at(position)->setAttribute(textAttribute, text);
    return true;
}

NAppSettings::SceneList NAppSettings::ingScenes() const
{
    return d->sceneList(QStringLiteral("ingscn"), valueAttribute);
}

NAppSettings::SceneList NAppSettings::medScenes() const
{
    return d->sceneList(QStringLiteral("medscn"), valueAttribute);
}

NAppSettings::SceneList NAppSettings::dopSettings() const
{
    return d->sceneList(QStringLiteral("dopset"), valueAttribute);
}

QList<ArchiveStruct> NAppSettings::parameters() const
{
    return d->alertList(QStringLiteral("parameter"));
}

QList<AlertStruct> NAppSettings::messages() const
{
    return d->alertList(QStringLiteral("message"));
}

NAppSettings::NumberedList NAppSettings::secureTexts() const
{
    return d->numberedList(QStringLiteral("secure"), textAttribute);
}

NAppSettings::NumberedList NAppSettings::sounds() const
{
    return d->numberedList(QStringLiteral("sound"), QStringLiteral("fileName"));
}

QString NAppSettings::weatherUrlElement()
{
    return QStringLiteral("weatherurl");
}

QString NAppSettings::weatherUrl() const
{
    const auto it = d->elements.constFind(weatherUrlElement());
    // The text is trimmed, so spaces around the address in the file are dropped. The same
    // newest-element rule as value() applies.
    return it != d->elements.constEnd() ? it.value()->text(valueAttribute).trimmed() : QString();
}

void NAppSettings::setWeatherUrl(const QString &url)
{
    // Mirrors setValue(), but for the element that has no key number.
    auto it = d->elements.find(weatherUrlElement());
    if (it != d->elements.end()) {
        it.value()->setAttribute(valueAttribute, url);
        return;
    }
    const XML::NodeElementPtr element = XML::NodeElement::create(weatherUrlElement());
    element->setAttribute(valueAttribute, url);
    d->elements.insert(weatherUrlElement(), element);
}
