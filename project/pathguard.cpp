#include "pathguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// More links than this in one path is a loop (the kernel gives up at 40 as well).
constexpr int MaxLinkHops = 40;

// Works on the path as written: QFileInfo's absolute paths fold "dir/.." lexically, which is wrong once dir is a
// link, so dots are left to the system (existing paths) or taken from the resolved parent (new ones).
QString resolveHops(const QString &path, int hops)
{
    if (hops > MaxLinkHops || path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink())
        return resolveHops(info.symLinkTarget(), hops + 1);
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const int slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || trimmed == QLatin1String("/"))
        return QString();
    const QString parent = slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
    const QString name = trimmed.mid(slash + 1);
    const QString resolvedParent = resolveHops(parent, hops);
    if (resolvedParent.isEmpty())
        return QString();
    if (name.isEmpty() || name == QLatin1String("."))
        return resolvedParent;
    if (name == QLatin1String(".."))
        return QFileInfo(resolvedParent).absolutePath();
    return resolvedParent == QLatin1String("/") ? resolvedParent + name : resolvedParent + QLatin1Char('/') + name;
}

#ifdef Q_OS_UNIX
PathGuard::Open adopt(QFile &file, int fd, QIODevice::OpenMode mode)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return PathGuard::Open::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return PathGuard::Open::NotRegular;
    }
    // Regular files never block; the flag only guarded the open itself.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return PathGuard::Open::Failed;
    }
    return PathGuard::Open::Opened;
}

PathGuard::Open openWriting(QFile &file, const QString &path, int extraFlags, QIODevice::OpenMode mode)
{
    // O_NONBLOCK: a FIFO without a reader answers ENXIO at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | extraFlags, 0666);
    if (fd < 0) {
        // A directory in the way is a plain failure, as it always was; links and special files are refused.
        if (errno == ELOOP || errno == ENXIO || errno == ENODEV || errno == EOPNOTSUPP)
            return PathGuard::Open::NotRegular;
        return PathGuard::Open::Failed;
    }
    return adopt(file, fd, mode);
}
#endif

} // namespace

QString PathGuard::resolve(const QString &path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    return resolveHops(absolute, 0);
}

bool PathGuard::staysInside(const QString &folder, const QString &path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = resolve(path);
    if (root.isEmpty() || target.isEmpty())
        return false;
    if (target == root)
        return true;
    return target.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

PathGuard::Open PathGuard::openForRead(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    // Checked before opening: opening a FIFO for reading waits for a writer, O_NONBLOCK or not on some
    // systems; the check after opening closes the gap to a file swapped in between.
    struct stat status = {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &status) != 0)
        return Open::Failed;
    if (!S_ISREG(status.st_mode))
        return Open::NotRegular;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Open::Failed;
    return adopt(file, fd, QIODevice::ReadOnly);
#else
    if (!QFileInfo(path).isFile())
        return Open::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? Open::Opened : Open::Failed;
#endif
}

PathGuard::Open PathGuard::openForAppend(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    return openWriting(file, path, O_APPEND, QIODevice::WriteOnly | QIODevice::Append);
#else
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile() && !QFileInfo(path).isDir()))
        return Open::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) ? Open::Opened : Open::Failed;
#endif
}

PathGuard::Open PathGuard::openForWrite(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    // No O_TRUNC: truncation waits until the file is known to be a regular one.
    const Open result = openWriting(file, path, 0, QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (result == Open::Opened && !file.resize(0)) {
        file.close();
        return Open::Failed;
    }
    return result;
#else
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile() && !QFileInfo(path).isDir()))
        return Open::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ? Open::Opened
                                                                                       : Open::Failed;
#endif
}

QByteArray PathGuard::readBounded(QFile &file, qint64 limit)
{
    QByteArray data;
    data.reserve(int(qBound<qint64>(0, file.size(), limit + 1)));
    char chunk[64 * 1024];
    while (data.size() <= limit) {
        const qint64 read = file.read(chunk, qMin<qint64>(sizeof chunk, limit + 1 - data.size()));
        if (read <= 0)
            break;
        data.append(chunk, int(read));
    }
    return data;
}
