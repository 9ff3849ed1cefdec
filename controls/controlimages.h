#pragma once

// Where control widgets get the pictures their records name: ":/" names from the resources, other names from the
// project folder. The pictures come from the process's one image cache (NImageCache), so every name and spelling
// of a file shares one decoded copy, a page full of identical lamps decodes one file, and the cache's byte limits
// bound every picture a widget shows. Nothing is held here but where each name leads (a bounded memo of paths).
// The application sets the project folder when it opens a project. GUI thread only.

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

    // Replaces the built-in lookup (an empty loader restores it), for programs that draw pictures of their own.
    // Empties the cache.
    static void setLoader(Loader loader);

    // The picture of a name, through the loader. Empty names give null.
    static QImage image(const QString &name);

    // The built-in lookup: ":/" names as resources; other names relative to the project folder (absolute paths
    // as they are); a default control picture the project lacks falls back to the compiled-in copy, and a bare
    // file name to the interface images under ":/resources/".
    static QImage load(const QString &name);
    static QString resolve(const QString &name);

    // Names remembered at most; past this the memo starts again (a project names far fewer pictures).
    static constexpr int MaxNames = 4096;

    // Forgets where names led and drops the idle pictures of the image cache.
    static void clearCache();
    // How many distinct names were looked up since the last clear.
    static int decodeCount();
    // How many names the memo holds (at most MaxNames).
    static int cacheSize();
};
