// Any bytes as a project's config.xml: every key and list is read, the settings are saved and
// loaded again, and the second load must give the same values and lists.

#include "nappsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

namespace {

QStringList snapshot(const NAppSettings &settings)
{
    QStringList out;
    for (int key = 0; key < NAppSettings::KeyCount; ++key)
        out << settings.value(key).toString();
    for (const auto &list : {settings.globalScenes(), settings.ingScenes(), settings.medScenes(), settings.dopSettings()})
        for (const auto &entry : list)
            out << QString::number(entry.first) + QLatin1Char('=') + entry.second;
    for (const auto &list : {settings.parameters(), settings.messages()})
        for (const AlertStruct &entry : list)
            out << QString::number(entry.id) + QLatin1Char(':') + entry.text + QLatin1Char(':')
                       + QString::number(entry.minimum) + QLatin1Char(':') + QString::number(entry.maximum);
    for (const auto &list : {settings.secureTexts(), settings.sounds()})
        for (const auto &entry : list)
            out << entry.first + QLatin1Char('#') + QString::number(entry.second);
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    static QTemporaryDir dir(QStringLiteral("/dev/shm/hearthly-fuzz-settings-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("config.xml"));
    if (!writeFile(path, QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;

    NAppSettings settings;
    if (!settings.load(path)) {
        // Defaults only, and nothing may be saved over the unreadable file.
        if (settings.save(path))
            std::abort();
        return 0;
    }
    const QStringList first = snapshot(settings);
    // Old files are renumbered on load; after a save they are version 2 and keep those ids.
    if (!settings.save(path))
        std::abort();
    NAppSettings again;
    if (!again.load(path) || snapshot(again) != first)
        std::abort();
    return 0;
}
