#pragma once

// Reads a zip archive (stored and deflated entries) from a random-access device and unpacks it
// into a folder without ever writing outside that folder. Lives in the thread that uses it.

#include "zipfileinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QIODevice;

namespace zip {

class ZipReaderPrivate;

class ZipReader
{
public:
    enum Status
    {
        NoError = 0,
        FileReadError = 1,
        FileOpenError = 2
    };

    // No single entry may inflate to more than this. Project archives hold images and sounds;
    // anything larger is a hostile or broken archive, and the bound keeps memory and disk use finite.
    static constexpr qint64 MaxEntrySize = qint64(256) * 1024 * 1024;

    // Reads from device, which stays the caller's; it must be random access.
    explicit ZipReader(QIODevice *device);
    // Reads the file, owned by the reader.
    explicit ZipReader(const QString &fileName);
    ~ZipReader();

    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    QList<ZipFileInfo> fileInfoList() const;
    int count() const;

    // The uncompressed bytes of the first entry of that name; empty if there is none, it is unsafe
    // to read (encrypted, beyond MaxEntrySize, unknown method) or its data cannot be read.
    QByteArray fileData(const QString &fileName) const;

    // Writes every directory and file below destination. Entries that would land outside it
    // (absolute paths, drive letters, ".." components), symbolic links, and entries that cannot
    // be read safely are skipped with a warning. Returns false on the first directory that cannot
    // be created or file that cannot be opened or written, and when the entries together unpack to
    // more than an archive of this size can honestly hold (entries sharing their data).
    bool extractAll(const QString &destination) const;

    Status status() const;
    void close();

private:
    const std::unique_ptr<ZipReaderPrivate> d;
};

} // namespace zip
