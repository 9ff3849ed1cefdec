/*
 * Reads zip archives from a random-access QIODevice. scanFiles parses the end record and the
 * central directory once into CentralEntry records, and fileInfoList, count, fileData and
 * extractAll work from that list. Each entry's data is found through its local header and streamed
 * in 1 MiB chunks, either stored or raw-deflated through zlib, into a Sink callback. fileData
 * gathers those chunks in memory and extractAll writes them to files. ZipReaderPrivate holds the
 * device and whether it is owned, the entries, the archive comment and the status. Size limits
 * bound how far a small archive can expand, and entry paths are reduced to components that stay
 * below the destination.
 */
#include "zipreader.h"

#include "pathguard.h"
#include "projectlogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <zlib.h>

namespace zip {

namespace {

// Little-endian record signatures. LocalHeaderSignature is also required in the archive's first
// four bytes.
constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndOfDirectorySignature = 0x06054b50;
// Fixed lengths of the three records, ahead of their variable name, extra and comment fields.
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndOfDirectorySize = 22;
// The archive comment length is a 16-bit field, so the end record sits at most this far before the end.
constexpr int MaxCommentLength = 0xffff;

// Method 0 copies the data unchanged and method 8 is deflate; the flag bits mark encryption (bit
// 0) and UTF-8 names (bit 11).
constexpr quint16 MethodStored = 0;
constexpr quint16 MethodDeflated = 8;
constexpr quint16 FlagEncrypted = 0x0001;
constexpr quint16 FlagUtf8Name = 0x0800;

// Deflate cannot expand better than about 1032:1; a recorded size beyond that is a lie and must
// not decide how much memory is reserved up front.
constexpr qint64 MaxDeflateRatio = 1032;
// The size of every device read and of the inflate output buffer, so memory per entry stays
// bounded whatever the entry's size.
constexpr qint64 ChunkSize = 1024 * 1024;

// File-type bits of a Unix mode, which the central directory keeps in the upper 16 bits of the
// external attributes; 0120000 marks a symbolic link.
constexpr quint32 UnixFileTypeMask = 0170000;
constexpr quint32 UnixSymLink = 0120000;

// Callers pass at least two readable bytes. The order is little-endian, so the bytes 0x34 0x12
// give 0x1234.
quint16 readUShort(const char *data)
{
    const auto *p = reinterpret_cast<const uchar *>(data);
    return quint16(p[0] | (p[1] << 8));
}

// Little-endian, so the bytes 50 4b 03 04 give 0x04034b50, the local header signature.
quint32 readUInt(const char *data)
{
    const auto *p = reinterpret_cast<const uchar *>(data);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Maps the nine rwx bits of a Unix mode, and the owner bits set both the Owner and the User flags.
// Mode 0644 gives read and write for owner and user plus read for group and others; an entry with
// no Unix mode gives no permissions.
QFile::Permissions permissionsFromMode(quint32 mode)
{
    QFile::Permissions permissions;
    if (mode & 0400)
        permissions |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & 0200)
        permissions |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & 0100)
        permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (mode & 040)
        permissions |= QFile::ReadGroup;
    if (mode & 020)
        permissions |= QFile::WriteGroup;
    if (mode & 010)
        permissions |= QFile::ExeGroup;
    if (mode & 04)
        permissions |= QFile::ReadOther;
    if (mode & 02)
        permissions |= QFile::WriteOther;
    if (mode & 01)
        permissions |= QFile::ExeOther;
    return permissions;
}

// DOS packs the date as years since 1980 (7 bits), month (4 bits) and day (5 bits), and the time
// as hour (5 bits), minute (6 bits) and halved seconds (5 bits); time 0x6021 is 12:01:02.
// Out-of-range fields such as month 0 give an invalid QDate, and so an invalid result. The stamp
// carries no zone, so it is read as local time.
QDateTime dateTimeFromDos(quint16 time, quint16 date)
{
    const QDate day((date >> 9) + 1980, (date >> 5) & 0x0f, date & 0x1f);
    const QTime clock(time >> 11, (time >> 5) & 0x3f, (time & 0x1f) * 2);
    return QDateTime(day, clock, Qt::LocalTime);
}

// The components of an entry path relative to the destination, or an empty list when the path
// could leave the destination. Backslashes count as separators: archives made on Windows use them,
// and "a\..\..\x" must not become a file name that a later tool reads as a path.
QStringList safeComponents(const QString &path)
{
    // Empty names and names that contain a NUL are refused outright.
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Once backslashes have become slashes, a leading slash or a drive letter such as "C:" marks
    // an absolute path, and the path is refused.
    if (normalized.startsWith(QLatin1Char('/')))
        return {};
    if (normalized.size() >= 2 && normalized.at(1) == QLatin1Char(':') && normalized.at(0).isLetter())
        return {};
    QStringList components;
    // SkipEmptyParts folds "a//b" into a and b. Any ".." refuses the whole path, even one that
    // would stay inside, and "." is dropped. So "a\.\b.txt" gives [a, b.txt], while "./" gives an
    // empty list and is treated like a path that escapes.
    const QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            components.append(part);
    }
    return components;
}

// One central-directory record, with the fields the reader uses already decoded.
struct CentralEntry
{
    // The raw 46-byte fixed header. The accessors below read little-endian fields at fixed
    // offsets, so they only mean something after scanFiles has checked the header's length and
    // signature.
    QByteArray header;
    QByteArray rawName;
    QByteArray extra;
    QByteArray comment;
    // rawName decoded as UTF-8 or as local 8-bit, depending on the UTF-8 name flag; matching and
    // extraction both use this decoded form.
    QString name;

    quint16 madeBy() const { return readUShort(header.constData() + 4); }
    quint16 flags() const { return readUShort(header.constData() + 8); }
    quint16 method() const { return readUShort(header.constData() + 10); }
    quint16 time() const { return readUShort(header.constData() + 12); }
    quint16 date() const { return readUShort(header.constData() + 14); }
    quint32 crc() const { return readUInt(header.constData() + 16); }
    quint32 compressedSize() const { return readUInt(header.constData() + 20); }
    quint32 uncompressedSize() const { return readUInt(header.constData() + 24); }
    quint32 externalAttributes() const { return readUInt(header.constData() + 38); }
    quint32 localHeaderOffset() const { return readUInt(header.constData() + 42); }
    // The upper half of the external attributes. It is zero when the archive recorded no Unix
    // mode, which makes isSymLink false.
    quint32 unixMode() const { return externalAttributes() >> 16; }
    bool isDir() const { return name.endsWith(QLatin1Char('/')); }
    bool isSymLink() const { return (unixMode() & UnixFileTypeMask) == UnixSymLink; }
};

} // namespace

class ZipReaderPrivate
{
public:
    // Complete means all data reached the sink, and Corrupt means headers or data did not decode
    // or ran short. TooLarge means the inflated output passed MaxEntrySize, Unsupported means the
    // entry is encrypted or neither stored nor deflated, and SinkFailed means the sink returned
    // false.
    enum class ReadResult
    {
        Complete,
        Corrupt,
        TooLarge,
        Unsupported,
        SinkFailed
    };
    // Receives the entry's bytes chunk by chunk; false stops reading.
    using Sink = std::function<bool(const char *data, qint64 size)>;

    void scanFiles();
    QByteArray readAt(qint64 position, qint64 length);
    ReadResult readEntry(int index, const Sink &sink);
    ReadResult inflateEntry(const CentralEntry &entry, qint64 remaining, const Sink &sink);

    // Owned, and deleted by ~ZipReader, only when the file-name constructor has set ownDevice.
    QIODevice *device = nullptr;
    bool ownDevice = false;
    // Cleared at the start of scanFiles, so the directory is parsed once even when that parse
    // fails.
    bool dirtyFileTree = true;
    // Entries in central-directory order. A broken record stops the scan and keeps the entries
    // before it.
    QList<CentralEntry> fileHeaders;
    QByteArray comment;
    // In this file only scanFiles sets it, for a device that cannot be opened or is not readable;
    // other problems are only logged.
    ZipReader::Status status = ZipReader::NoError;
};

// Returns up to length bytes from position, clamped to the device end. It returns an empty array
// for a negative position, a non-positive length, a position past the end or a failed seek. With a
// size of 100, readAt(90, 30) yields 10 bytes, so callers check the size they get.
QByteArray ZipReaderPrivate::readAt(qint64 position, qint64 length)
{
    const qint64 size = device->size();
    if (position < 0 || length <= 0 || position > size)
        return QByteArray();
    length = qMin(length, size - position);
    if (device->pos() != position && !device->seek(position))
        return QByteArray();
    return device->read(length);
}

void ZipReaderPrivate::scanFiles()
{
    if (!dirtyFileTree)
        return;
    dirtyFileTree = false;

    // A device handed over unopened is opened read-only here, and one opened without read access
    // is refused.
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly)) {
        status = ZipReader::FileOpenError;
        return;
    }
    if (!(device->openMode() & QIODevice::ReadOnly)) {
        status = ZipReader::FileReadError;
        return;
    }
    // The end record is found by seeking to the tail, which a sequential device cannot do.
    if (device->isSequential()) {
        qCWarning(lcProject, "QZip: the archive must be on a random-access device");
        return;
    }

    // Checked before the tail search, so that files which are not zip archives are turned away
    // early.
    const QByteArray start = readAt(0, 4);
    if (start.size() < 4 || readUInt(start.constData()) != LocalHeaderSignature) {
        qCWarning(lcProject, "QZip: not a zip file!");
        return;
    }

    // Search backwards for the end record over the longest possible comment, in one read.
    const qint64 size = device->size();
    // At most 22 + 65535 = 65557 bytes, or the whole file when it is shorter.
    const qint64 tailSize = qMin<qint64>(size, EndOfDirectorySize + MaxCommentLength);
    const QByteArray tail = readAt(size - tailSize, tailSize);
    int commentSpace = -1;
    // i is the candidate comment length, tried from 0 upwards, so the record nearest the end wins.
    // In a 100-byte file with a 10-byte comment, the signature is found at i = 10, at offset 100 -
    // 22 - 10 = 68.
    for (int i = 0; i <= MaxCommentLength; ++i) {
        const qint64 at = tail.size() - EndOfDirectorySize - i;
        if (at < 0)
            break;
        if (readUInt(tail.constData() + at) == EndOfDirectorySignature) {
            commentSpace = i;
            break;
        }
    }
    if (commentSpace < 0) {
        qCWarning(lcProject, "QZip: EndOfDirectory not found");
        return;
    }
    const char *end = tail.constData() + tail.size() - EndOfDirectorySize - commentSpace;
    const int commentLength = readUShort(end + 20);
    // A recorded comment length that differs from the space after the record is only logged, and
    // the comment kept never reaches past the bytes read.
    if (commentLength != commentSpace)
        qCWarning(lcProject, "QZip: failed to parse zip file.");
    comment = QByteArray(end + EndOfDirectorySize, qMin(commentLength, commentSpace));

    // The disk numbers at offsets 4 and 6 must both be zero, so spanned archives are not read.
    if (readUShort(end + 4) != 0 || readUShort(end + 6) != 0) {
        qCWarning(lcProject, "QZip: multi-disk archives are not supported");
        return;
    }
    // The total entry count sits at offset 10 and the directory's start at offset 16, both
    // little-endian.
    const int entryCount = readUShort(end + 10);
    const quint32 directoryOffset = readUInt(end + 16);
    if (directoryOffset == 0xffffffffu)
        qCWarning(lcProject, "QZip: ZIP64 archives are not supported");

    // With no entries no seek is needed. Otherwise an offset past the end or a failed seek ends
    // the scan with no entries.
    if (entryCount > 0 && (qint64(directoryOffset) > size || !device->seek(directoryOffset))) {
        qCWarning(lcProject, "QZip: Failed to read complete header, index may be incomplete");
        return;
    }
    // Records are read back to back from the device position: the fixed header, then the name,
    // extra field and comment of the lengths it gives. Any short read or wrong signature stops the
    // loop and keeps the entries already parsed.
    for (int i = 0; i < entryCount; ++i) {
        CentralEntry entry;
        entry.header = device->read(CentralHeaderSize);
        if (entry.header.size() < CentralHeaderSize) {
            qCWarning(lcProject, "QZip: Failed to read complete header, index may be incomplete");
            break;
        }
        if (readUInt(entry.header.constData()) != CentralHeaderSignature) {
            qCWarning(lcProject, "QZip: invalid header signature, index may be incomplete");
            break;
        }
        // The name, extra and comment lengths sit at offsets 28, 30 and 32 of the fixed header.
        const int nameLength = readUShort(entry.header.constData() + 28);
        const int extraLength = readUShort(entry.header.constData() + 30);
        const int fileCommentLength = readUShort(entry.header.constData() + 32);

        entry.rawName = device->read(nameLength);
        if (entry.rawName.size() != nameLength) {
            qCWarning(lcProject, "QZip: Failed to read filename from zip index, index may be incomplete");
            break;
        }
        entry.extra = device->read(extraLength);
        if (entry.extra.size() != extraLength) {
            qCWarning(lcProject,
                      "QZip: Failed to read extra field in zip file, skipping file, index may be incomplete");
            break;
        }
        entry.comment = device->read(fileCommentLength);
        if (entry.comment.size() != fileCommentLength) {
            qCWarning(lcProject, "QZip: Failed to read read file comment, index may be incomplete");
            break;
        }
        // Decoded with the explicit length: a NUL inside a name must not silently shorten it.
        entry.name = (entry.flags() & FlagUtf8Name) ? QString::fromUtf8(entry.rawName.constData(), nameLength)
                                                    : QString::fromLocal8Bit(entry.rawName.constData(), nameLength);
        qCDebug(lcProject, "found file '%s'", qUtf8Printable(entry.name));
        fileHeaders.append(entry);
    }
}

// index must be valid for fileHeaders. The method checks that the entry can be read, finds its
// data through the local header and streams it to sink, inflating it when deflated. Stored data is
// bounded by the archive itself.
ZipReaderPrivate::ReadResult ZipReaderPrivate::readEntry(int index, const Sink &sink)
{
    const CentralEntry &entry = fileHeaders.at(index);
    qCDebug(lcProject, "uncompressing file %d: local header at %u", index, entry.localHeaderOffset());

    if (entry.flags() & FlagEncrypted) {
        qCWarning(lcProject, "QZip: encrypted entries are not supported: '%s'", qUtf8Printable(entry.name));
        return ReadResult::Unsupported;
    }
    if (entry.method() != MethodStored && entry.method() != MethodDeflated) {
        qCWarning(lcProject, "QZip: Unknown compression method");
        return ReadResult::Unsupported;
    }

    const qint64 localOffset = entry.localHeaderOffset();
    // The local header is read again because its own name and extra lengths, at offsets 26 and 28,
    // can differ from the central copies and decide where the data starts. A header at 0 with an
    // 8-byte name and no extra puts the data at 38.
    const QByteArray local = readAt(localOffset, LocalHeaderSize);
    if (local.size() < LocalHeaderSize || readUInt(local.constData()) != LocalHeaderSignature) {
        qCWarning(lcProject, "QZip: invalid local header for '%s'", qUtf8Printable(entry.name));
        return ReadResult::Corrupt;
    }
    const qint64 dataOffset =
        localOffset + LocalHeaderSize + readUShort(local.constData() + 26) + readUShort(local.constData() + 28);
    const qint64 compressedSize = entry.compressedSize();
    // The recorded compressed size must fit inside the device, which also caps how much the loops
    // below read.
    if (dataOffset + compressedSize > device->size() || !device->seek(dataOffset)) {
        qCWarning(lcProject, "QZip: the data of '%s' runs past the end of the archive", qUtf8Printable(entry.name));
        return ReadResult::Corrupt;
    }

    if (entry.method() == MethodDeflated)
        return inflateEntry(entry, compressedSize, sink);

    // Stored data is as long as the smaller of the two recorded sizes, and bounded by the archive.
    qint64 remaining = qMin<qint64>(compressedSize, entry.uncompressedSize());
    QByteArray buffer;
    // Each chunk goes to the sink as soon as it is read. An empty read before remaining reaches
    // zero means the archive was cut short.
    while (remaining > 0) {
        buffer = device->read(qMin(remaining, ChunkSize));
        if (buffer.isEmpty())
            return ReadResult::Corrupt;
        remaining -= buffer.size();
        if (!sink(buffer.constData(), buffer.size()))
            return ReadResult::SinkFailed;
    }
    return ReadResult::Complete;
}

// remaining counts the compressed bytes still on the device. Input and output pass through fixed 1
// MiB buffers, and MaxEntrySize is checked against the running total before each chunk reaches the
// sink, so an oversized entry never hands on more than that limit.
ZipReaderPrivate::ReadResult ZipReaderPrivate::inflateEntry(const CentralEntry &entry, qint64 remaining,
                                                            const Sink &sink)
{
    // Zeroed so that zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream stream = {};
    // Raw deflate: zip entries carry no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        qCWarning(lcProject, "QZip: Z_MEM_ERROR: Not enough memory");
        return ReadResult::Corrupt;
    }
    // Runs inflateEnd on every return after a successful init, including the error returns inside
    // the loop.
    struct StreamGuard
    {
        z_stream *stream;
        ~StreamGuard() { inflateEnd(stream); }
    } guard{&stream};

    QByteArray input;
    QByteArray output(int(ChunkSize), Qt::Uninitialized);
    qint64 produced = 0;
    for (;;) {
        // Input is refilled only after zlib has used all of it; input owns the bytes next_in
        // points at, so it must not be replaced any earlier.
        if (stream.avail_in == 0 && remaining > 0) {
            input = device->read(qMin(remaining, ChunkSize));
            if (input.isEmpty()) {
                qCWarning(lcProject, "QZip: Z_DATA_ERROR: Input data is corrupted");
                return ReadResult::Corrupt;
            }
            remaining -= input.size();
            stream.next_in = reinterpret_cast<Bytef *>(input.data());
            stream.avail_in = uInt(input.size());
        }
        // The output buffer is reset on each turn because every chunk produced has already gone to
        // the sink.
        stream.next_out = reinterpret_cast<Bytef *>(output.data());
        stream.avail_out = uInt(output.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qint64 chunk = output.size() - qint64(stream.avail_out);
        if (chunk > 0) {
            if (produced + chunk > ZipReader::MaxEntrySize) {
                qCWarning(lcProject, "QZip: '%s' inflates to more than %lld bytes, not unpacked",
                          qUtf8Printable(entry.name), static_cast<long long>(ZipReader::MaxEntrySize));
                return ReadResult::TooLarge;
            }
            produced += chunk;
            if (!sink(output.constData(), chunk))
                return ReadResult::SinkFailed;
        }
        switch (result) {
        case Z_STREAM_END:
            return ReadResult::Complete;
        case Z_OK:
            break;
        case Z_BUF_ERROR:
            // No progress was possible: with all input used, the stream ended before its end block.
            if (stream.avail_in == 0 && remaining == 0) {
                qCWarning(lcProject, "QZip: Z_DATA_ERROR: Input data is corrupted");
                return ReadResult::Corrupt;
            }
            // Otherwise the output was full or more input is coming, and the loop goes on.
            break;
        case Z_MEM_ERROR:
            qCWarning(lcProject, "QZip: Z_MEM_ERROR: Not enough memory");
            return ReadResult::Corrupt;
        default: // Z_NEED_DICT, Z_DATA_ERROR, Z_STREAM_ERROR
            qCWarning(lcProject, "QZip: Z_DATA_ERROR: Input data is corrupted");
            return ReadResult::Corrupt;
        }
        // A turn that produced nothing, with all input used and no stream end, can never make
        // progress, so it ends the loop instead of spinning.
        if (chunk == 0 && stream.avail_in == 0 && remaining == 0) {
            qCWarning(lcProject, "QZip: Z_DATA_ERROR: Input data is corrupted");
            return ReadResult::Corrupt;
        }
    }
}

// The caller keeps ownership of the device, which must outlive the reader; the first scan opens it
// if it is not open yet.
ZipReader::ZipReader(QIODevice *device) : d(std::make_unique<ZipReaderPrivate>())
{
    d->device = device;
}

// The QFile is owned and opened lazily by scanFiles; a missing file sets FileOpenError at that
// point.
ZipReader::ZipReader(const QString &fileName) : d(std::make_unique<ZipReaderPrivate>())
{
    d->device = new QFile(fileName);
    d->ownDevice = true;
}

ZipReader::~ZipReader()
{
    // close() runs whether or not the device is owned, so a caller's device is left closed as
    // well.
    close();
    if (d->ownDevice)
        delete d->device;
}

// Built from the central directory alone: size and crc are the recorded values and are not checked
// against the data.
QList<ZipFileInfo> ZipReader::fileInfoList() const
{
    d->scanFiles();
    QList<ZipFileInfo> list;
    list.reserve(d->fileHeaders.size());
    for (const CentralEntry &entry : qAsConst(d->fileHeaders)) {
        ZipFileInfo info;
        info.filePath = entry.name;
        info.permissions = permissionsFromMode(entry.unixMode());
        info.crc = entry.crc();
        info.size = entry.uncompressedSize();
        info.lastModified = dateTimeFromDos(entry.time(), entry.date());
        list.append(info);
    }
    return list;
}

int ZipReader::count() const
{
    d->scanFiles();
    return d->fileHeaders.size();
}

// Takes the first entry whose decoded name matches exactly, and returns an empty array when none
// does.
QByteArray ZipReader::fileData(const QString &fileName) const
{
    d->scanFiles();
    for (int i = 0; i < d->fileHeaders.size(); ++i) {
        const CentralEntry &entry = d->fileHeaders.at(i);
        if (entry.name != fileName)
            continue;
        QByteArray data;
        // Reserve what the entry claims, but never more than its compressed data could hold.
        const qint64 plausible =
            qMin<qint64>(entry.uncompressedSize(), qint64(entry.compressedSize()) * MaxDeflateRatio + 64);
        data.reserve(int(qMin(plausible, ZipReader::MaxEntrySize)));
        const auto result = d->readEntry(i, [&data](const char *chunk, qint64 size) {
            data.append(chunk, int(size));
            return true;
        });
        // Only TooLarge and Unsupported discard the data; other results return whatever the sink
        // collected.
        if (result == ZipReaderPrivate::ReadResult::TooLarge || result == ZipReaderPrivate::ReadResult::Unsupported)
            return QByteArray();
        return data;
    }
    return QByteArray();
}

bool ZipReader::extractAll(const QString &destination) const
{
    d->scanFiles();
    // Every output path is built as this absolute root plus "/" and the checked relative
    // components.
    const QString root = QDir(destination).absolutePath();
    if (!QDir().mkpath(root)) {
        qCWarning(lcProject, "QZip: cannot create '%s'", qUtf8Printable(root));
        return false;
    }

    // Without overlapping entries an archive cannot unpack to more than deflate's best ratio times
    // its own size; entries that share their compressed data can, and that is how small archives
    // fill a disk. Legitimate archives never come near this total.
    const qint64 totalBudget = d->device->size() * MaxDeflateRatio + ChunkSize;
    // Counts bytes over all files together. A 1,000-byte archive allows 1,000 × 1032 + 1,048,576 =
    // 2,080,576 bytes in total.
    qint64 totalWritten = 0;

    // Directories already known to be real directories below root (relative paths).
    QSet<QString> verified;
    // Ready means every directory exists as a real directory. Unsafe means a symbolic link lies on
    // the path, so the entry is skipped. Failed means a directory could not be made, which stops
    // the extraction.
    enum class PathState
    {
        Ready,
        Unsafe,
        Failed
    };
    // Creates the directories of components below root one by one, refusing to pass through a
    // symbolic link so that nothing is ever written outside root.
    const auto makeDirectories = [&](const QStringList &components) {
        QString relative;
        for (const QString &component : components) {
            // The components [a, b] check "a" and then "a/b"; prefixes already in verified are not
            // looked at again.
            relative = relative.isEmpty() ? component : relative + QLatin1Char('/') + component;
            if (verified.contains(relative))
                continue;
            const QString absolute = root + QLatin1Char('/') + relative;
            const QFileInfo info(absolute);
            // Tested before exists(), which would follow the link.
            if (info.isSymLink()) {
                qCWarning(lcProject, "QZip: '%s' is a symbolic link, not written through", qUtf8Printable(absolute));
                return PathState::Unsafe;
            }
            if (!info.exists() && !QDir().mkdir(absolute)) {
                qCWarning(lcProject, "QZip: cannot create directory '%s'", qUtf8Printable(absolute));
                return PathState::Failed;
            }
            // Checked again after mkdir, so a plain file already at that name makes the path fail.
            if (!QFileInfo(absolute).isDir()) {
                qCWarning(lcProject, "QZip: '%s' is not a directory", qUtf8Printable(absolute));
                return PathState::Failed;
            }
            verified.insert(relative);
        }
        return PathState::Ready;
    };

    // Gives an empty list, with a warning naming the reason, for paths that could leave root and
    // for symbolic-link entries. An empty list makes the caller skip the entry.
    const auto components = [](const CentralEntry &entry) {
        const QStringList list = safeComponents(entry.name);
        if (list.isEmpty())
            qCWarning(lcProject, "QZip: skipping '%s': its path leads outside the destination",
                      qUtf8Printable(entry.name));
        else if (entry.isSymLink())
            qCWarning(lcProject, "QZip: skipping '%s': symbolic links are not created", qUtf8Printable(entry.name));
        return entry.isSymLink() ? QStringList() : list;
    };

    // The first pass handles directory entries, so empty directories in the archive exist as well.
    // Unsafe ones are skipped, and only Failed aborts.
    for (const CentralEntry &entry : qAsConst(d->fileHeaders)) {
        if (!entry.isDir())
            continue;
        const QStringList path = components(entry);
        if (!path.isEmpty() && makeDirectories(path) == PathState::Failed)
            return false;
    }

    // The second pass handles files, making and checking each one's parent directories before it
    // is opened.
    for (int i = 0; i < d->fileHeaders.size(); ++i) {
        const CentralEntry &entry = d->fileHeaders.at(i);
        if (entry.isDir())
            continue;
        QStringList path = components(entry);
        if (path.isEmpty())
            continue;
        // Only the parents go through makeDirectories; the last component is the file itself.
        const QString fileName = path.takeLast();
        const PathState parents = makeDirectories(path);
        if (parents == PathState::Failed)
            return false;
        if (parents == PathState::Unsafe)
            continue;
        path.append(fileName);
        const QString absolute = root + QLatin1Char('/') + path.join(QLatin1Char('/'));
        // The file's own name is checked for a link too, since makeDirectories only looked at its
        // parents.
        if (QFileInfo(absolute).isSymLink()) {
            qCWarning(lcProject, "QZip: '%s' is a symbolic link, not written through", qUtf8Printable(absolute));
            continue;
        }

        // A symbolic link, FIFO, device or directory already under the entry's name is left as it is: writing
        // through a link could leave the destination, and opening a FIFO for writing waits for a reader.
        QFile file;
        const PathGuard::Open opened = PathGuard::openForWrite(file, absolute);
        if (opened == PathGuard::Open::NotRegular) {
            qCWarning(lcProject, "QZip: skipping '%s': a symbolic link or special file is in its place",
                      qUtf8Printable(absolute));
            continue;
        }
        // Any other open failure stops the whole extraction.
        if (opened != PathGuard::Open::Opened) {
            qCWarning(lcProject, "QZip: cannot open '%s' for writing", qUtf8Printable(absolute));
            return false;
        }
        bool overBudget = false;
        // The budget is counted before each write and over all entries together. A short write
        // returns false and shows up as SinkFailed.
        const auto result = d->readEntry(i, [&](const char *chunk, qint64 size) {
            totalWritten += size;
            if (totalWritten > totalBudget) {
                overBudget = true;
                return false;
            }
            return file.write(chunk, size) == size;
        });
        // Checked before SinkFailed, since going over the budget also makes the sink return false.
        // The partly written file is removed.
        if (overBudget) {
            file.close();
            QFile::remove(absolute);
            qCWarning(lcProject,
                      "QZip: the archive unpacks to more than %lld bytes, more than its size allows; stopped",
                      static_cast<long long>(totalBudget));
            return false;
        }
        if (result == ZipReaderPrivate::ReadResult::SinkFailed) {
            qCWarning(lcProject, "QZip: cannot write '%s': %s", qUtf8Printable(absolute),
                      qUtf8Printable(file.errorString()));
            return false;
        }
        // Only TooLarge removes the file just written; other results keep it and go on with the
        // next entry.
        file.close();
        if (result == ZipReaderPrivate::ReadResult::TooLarge)
            QFile::remove(absolute);
    }
    return true;
}

ZipReader::Status ZipReader::status() const
{
    return d->status;
}

// Closes the device even when the caller owns it.
void ZipReader::close()
{
    if (d->device)
        d->device->close();
}

} // namespace zip
