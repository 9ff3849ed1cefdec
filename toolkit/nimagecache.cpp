#include "nimagecache.h"

#include "toolkitlogging.h"

#include "pathguard.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QVector>
#include <algorithm>
#include <qplatformdefs.h>

NImageCache &NImageCache::instance()
{
    static NImageCache cache;
    return cache;
}

QImage NImageCache::decode(const QString &path, const QSize &bound, QString *errorText)
{
    const auto fail = [errorText](const QString &why) {
        if (errorText)
            *errorText = why;
        return QImage();
    };
    QFile file;
    if (path.startsWith(QLatin1String(":/"))) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("no such resource"));
    } else {
        const PathGuard::Open opened = PathGuard::openForRead(file, path);
        if (opened == PathGuard::Open::NotRegular)
            return fail(QStringLiteral("not a regular file"));
        if (opened != PathGuard::Open::Opened)
            return fail(QStringLiteral("cannot be opened"));
    }
    QImageReader reader(&file);
    // The header tells the size before a single pixel is decoded; a picture that does not say is refused
    // rather than decoded blind.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(reader.canRead() ? QStringLiteral("its size is unknown") : reader.errorString());
    if (qint64(size.width()) * size.height() > MaxPixels)
        return fail(QStringLiteral("%1 x %2 pixels is more than %3 megapixels")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(MaxPixels / (1024 * 1024)));
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height())) {
        const QSize scaled = size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return image;
}

bool NImageCache::stat(const QString &path, FileStamp *stamp)
{
    QT_STATBUF info;
    if (QT_STAT(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    stamp->device = quint64(info.st_dev);
    stamp->inode = quint64(info.st_ino);
    stamp->modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp->size = qint64(info.st_size);
    return true;
}

QString NImageCache::keyOf(const QString &path, const FileStamp &stamp)
{
    const auto known = m_spellings.constFind(path);
    if (known != m_spellings.cend() && known->file.sameFile(stamp))
        return known->key;
    // New, or the name now leads elsewhere (a link turned, a folder swapped): walk the path again.
    const QString key = QFileInfo(path).canonicalFilePath();
    if (key.isEmpty())
        return key;
    if (m_spellings.size() >= MaxSpellings)
        m_spellings.clear();
    m_spellings.insert(path, Spelling{key, stamp});
    return key;
}

QImage NImageCache::image(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    const bool resource = path.startsWith(QLatin1String(":/"));
    QString key = path;
    FileStamp stamp;
    if (!resource) {
        // One stat tells both whether the name still leads to the remembered file and whether that file changed.
        if (!stat(path, &stamp))
            return QImage();
        key = keyOf(path, stamp);
        if (key.isEmpty())
            return QImage();
    }

    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (it->stamp == stamp) {
            it->lastUse = ++m_clock;
            return it->image;
        }
        m_bytes -= costOf(it->image);
        m_entries.erase(it);
    }

    QString why;
    QImage image = decode(key, drawBound(), &why);
    ++m_decodes;
    if (image.isNull()) {
        qCWarning(lcToolkit).noquote() << "picture" << path << "not shown:" << why;
    } else {
        const qint64 cost = costOf(image);
        trim(cost);
        if (m_bytes + cost > m_hardLimitBytes)
            clear();
        if (m_bytes + cost > m_hardLimitBytes) {
            // Not remembered: the picture may fit once the pages holding the others are gone.
            qCWarning(lcToolkit).noquote() << "picture" << path << "not shown: the pictures in use already take"
                                           << m_bytes / (1024 * 1024) << "MiB";
            return QImage();
        }
    }
    // Failures are remembered too: a broken name is not read again on every refresh, only once it changes.
    m_bytes += costOf(image);
    m_entries.insert(key, Entry{image, stamp, ++m_clock});
    return image;
}

void NImageCache::trim(qint64 incoming)
{
    if (m_bytes + incoming <= m_limitBytes)
        return;
    // Oldest idle pictures go first; a picture some widget still holds stays, so no holder ever loses it and
    // the cache never counts a copy twice.
    QVector<QPair<quint64, QString>> idle;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->image.isNull() || it->image.isDetached())
            idle.append(qMakePair(it->lastUse, it.key()));
    }
    std::sort(idle.begin(), idle.end());
    for (const auto &entry : qAsConst(idle)) {
        if (m_bytes + incoming <= m_limitBytes)
            break;
        auto it = m_entries.find(entry.second);
        m_bytes -= costOf(it->image);
        m_entries.erase(it);
    }
}

void NImageCache::clear()
{
    m_spellings.clear();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->image.isNull() || it->image.isDetached()) {
            m_bytes -= costOf(it->image);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void NImageCache::setDrawBound(const QSize &bound)
{
    m_drawBound = bound;
}

QSize NImageCache::drawBound() const
{
    if (m_drawBound.isValid())
        return m_drawBound;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QSize pixels = screen->size() * screen->devicePixelRatio();
            const int side = qMax(pixels.width(), pixels.height());
            if (side > 0)
                return QSize(side, side);
        }
    }
    return QSize(DefaultDrawBound, DefaultDrawBound);
}

void NImageCache::setLimitBytes(qint64 idleBytes, qint64 hardBytes)
{
    m_limitBytes = idleBytes;
    m_hardLimitBytes = hardBytes;
    trim(0);
}
