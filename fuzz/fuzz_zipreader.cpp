// Any bytes as a downloaded project archive: list it, read every entry, and unpack it into a
// fresh folder. Nothing may land outside that folder and no symbolic link may appear below it.

#include "zipreader.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

namespace {

QStringList listing(const QString &path)
{
    QStringList out;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    // The archive is unpacked into outer/inner; outer must stay exactly as it was.
    static QTemporaryDir outer(QStringLiteral("/dev/shm/hearthly-fuzz-zip-XXXXXX"));
    const QString inner = outer.filePath(QStringLiteral("data"));
    QDir().mkpath(inner);

    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    zip::ZipReader reader(&buffer);
    for (const zip::ZipFileInfo &info : reader.fileInfoList())
        reader.fileData(info.filePath);
    reader.extractAll(inner);
    reader.close();

    const QStringList written = listing(outer.path());
    for (const QString &path : written) {
        if ((path != inner && !path.startsWith(inner + QLatin1Char('/'))) || QFileInfo(path).isSymLink())
            std::abort();
    }
    // Most inputs are no archive at all; only clean up after one that wrote something.
    if (written.size() > 1)
        QDir(inner).removeRecursively();
    return 0;
}
