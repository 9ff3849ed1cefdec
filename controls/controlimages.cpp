#include "controlimages.h"

#include "controlslog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {

struct ImageCache
{
    QString folder;
    ControlImages::Loader loader;
    QHash<QString, QImage> images;
    int decodes = 0;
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
    const auto it = c.images.constFind(name);
    if (it != c.images.constEnd())
        return it.value();
    ++c.decodes;
    // A name that does not resolve is remembered as null too: retrying it on every poll would hit the disk.
    const QImage image = c.loader ? c.loader(name) : load(name);
    c.images.insert(name, image);
    return image;
}

QString ControlImages::resolve(const QString &name)
{
    if (name.isEmpty())
        return QString();
    if (name.startsWith(QLatin1String(":/")))
        return name;
    const QString folder = cache().folder;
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
    return local;
}

QImage ControlImages::load(const QString &name)
{
    const QString path = resolve(name);
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        qCDebug(lcControls) << "image not readable:" << name << reader.errorString();
    return image;
}

void ControlImages::clearCache()
{
    cache().images.clear();
    cache().decodes = 0;
}

int ControlImages::decodeCount()
{
    return cache().decodes;
}

int ControlImages::cacheSize()
{
    return cache().images.size();
}
