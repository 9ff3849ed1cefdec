/*
 * Turns control image names into file paths and hands those paths to NImageCache, keeping only a
 * process-wide memo of name to path in a function-local static. image() uses the custom loader
 * when one is set, otherwise load(), which fills a name's memo slot from resolve() once. Changing
 * the folder or the loader empties both the memo and the image cache.
 */
#include "controlimages.h"

#include "controlslogging.h"

#include "nimagecache.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

struct ImageCache
{
    QString folder;
    ControlImages::Loader loader;
    // Where each name led ("" until the built-in lookup resolved it); the pictures themselves live in the
    // process's one image cache.
    QHash<QString, QString> resolved;
    // This counts new names added since the last clear. It keeps counting when the memo restarts,
    // so it can exceed cacheSize().
    int names = 0;

    // The memo slot of a name, counted when the name is new.
    QString &slot(const QString &name)
    {
        auto it = resolved.find(name);
        if (it == resolved.end()) {
            // Once the memo reaches MaxNames, all entries are dropped at once rather than one
            // being evicted.
            if (resolved.size() >= ControlImages::MaxNames)
                resolved.clear();
            ++names;
            it = resolved.insert(name, QString());
        }
        return *it;
    }
};

ImageCache &cache()
{
    static ImageCache instance;
    return instance;
}

bool readable(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

void ControlImages::setProjectFolder(const QString &folder)
{
    if (cache().folder == folder)
        return;
    cache().folder = folder;
    clearCache();
}

QString ControlImages::projectFolder()
{
    return cache().folder;
}

void ControlImages::setLoader(Loader loader)
{
    cache().loader = std::move(loader);
    clearCache();
}

QImage ControlImages::image(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    ImageCache &c = cache();
    if (c.loader) {
        // With a loader set, the slot only counts the name; its path stays empty.
        c.slot(name);
        return c.loader(name);
    }
    return load(name);
}

QString ControlImages::resolve(const QString &name)
{
    if (name.isEmpty())
        return QString();
    if (name.startsWith(QLatin1String(":/")))
        return name;
    const QString folder = cache().folder;
    // A relative name is joined to the folder, so folder "/p" and "img/lighton.png" give
    // "/p/img/lighton.png". Absolute names, and any name when no folder is set, stay as given.
    const QString local = QDir::isAbsolutePath(name) || folder.isEmpty() ? name : QDir(folder).filePath(name);
    if (readable(local))
        return local;
    const QString file = QFileInfo(name).fileName();
    const QString defaults = QStringLiteral(":/img-defaults/") + file;
    if (readable(defaults))
        return defaults;
    const QString resource = QStringLiteral(":/resources/") + file;
    if (readable(resource))
        return resource;
    // When no candidate is readable, the result is the local candidate.
    return local;
}

QImage ControlImages::load(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    QString &path = cache().slot(name);
    // An empty slot means the name has not been resolved yet. resolve() never returns an empty
    // path for a non-empty name, so each name resolves only once until the memo clears.
    if (path.isEmpty())
        path = resolve(name);
    return NImageCache::instance().image(path);
}

void ControlImages::clearCache()
{
    cache().resolved.clear();
    cache().names = 0;
    NImageCache::instance().clear();
}

int ControlImages::decodeCount()
{
    return cache().names;
}

int ControlImages::cacheSize()
{
    return cache().resolved.size();
}
