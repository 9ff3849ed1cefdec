#pragma once

// Where control widgets get the pictures their records name: ":/" names from the resources, other names from the
// project folder. Every name is decoded once and then shared (QImage is implicitly shared), so a page full of
// identical lamps decodes one file. The application points the lookup at its own loader. GUI thread only.

#include <QImage>
#include <QString>
#include <functional>

class ControlImages
{
public:
    // Turns a record's image name into a picture; a null image when the name does not resolve.
    using Loader = std::function<QImage(const QString &name)>;

    // Folder that relative names such as "img/lighton.png" are resolved against. Changing it empties the cache.
    static void setProjectFolder(const QString &folder);
    static QString projectFolder();

    // Replaces the built-in lookup (an empty loader restores it). Empties the cache.
    static void setLoader(Loader loader);

    // The picture of a name, decoded at most once per name until the cache is cleared. Empty names give null.
    static QImage image(const QString &name);

    // The built-in lookup: ":/" names as resources; other names relative to the project folder (absolute paths
    // as they are); a default control picture the project lacks falls back to the compiled-in copy, and a bare
    // file name to the interface images under ":/resources/".
    static QImage load(const QString &name);
    static QString resolve(const QString &name);

    static void clearCache();
    // How many names went to the loader since the last clear (one per distinct name).
    static int decodeCount();
    static int cacheSize();
};
