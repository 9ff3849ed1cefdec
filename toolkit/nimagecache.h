#pragma once

// The one cache of decoded pictures for the whole process. Files are keyed by their canonical path, so every
// spelling of a name ("img/a.png", "img/./a.png", a link to it) shares one decoded copy; compiled-in resources by
// their ":/" name. Pictures are handed out as implicitly shared QImage values. Only regular files are opened, a
// picture's size is read from its header before anything is decoded, pictures over MaxPixels are refused, and
// larger pictures are decoded straight to the largest size anything is drawn at. Idle pictures (held by nobody
// but the cache) are dropped oldest first once they pass the byte limit; pictures in use are never dropped, and
// once the pictures in use reach the hard limit no further picture is decoded. Every lookup of a file checks it on
// disk with one stat; the way from a spelling to its canonical path is remembered while the spelling still leads to
// the same file, so a page refreshing its widgets does not walk the folders on every poll. GUI thread only.

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

class NImageCache
{
public:
    // 16 megapixels: a 4096 x 4096 picture, four times a full-HD screen, 64 MiB decoded.
    static constexpr qint64 MaxPixels = qint64(4096) * 4096;
    // What idle pictures may take before the oldest are dropped.
    static constexpr qint64 DefaultLimitBytes = qint64(64) * 1024 * 1024;
    // What decoded pictures may take in all, in use or not: a page of tiles, a background and the interface
    // fit many times over; a project that names more gets placeholders instead of the panel's memory.
    static constexpr qint64 DefaultHardLimitBytes = qint64(256) * 1024 * 1024;
    // Largest drawn size assumed when no screen is known.
    static constexpr int DefaultDrawBound = 4096;

    static NImageCache &instance();

    // The picture at path (":/" resource or file path; relative paths are taken from the working folder).
    // Null when it is missing, no regular file, not a picture, too large, or over the budget. A file is
    // decoded again when its size or modification time changed.
    QImage image(const QString &path);

    // Drops every idle picture (pictures in use stay until their last holder lets go) and the remembered spellings.
    void clear();

    // Nothing is drawn larger than this: bigger pictures are decoded down to fit it, aspect kept. Defaults to
    // the primary screen's size (DefaultDrawBound square without a screen).
    void setDrawBound(const QSize &bound);
    QSize drawBound() const;
    void setLimitBytes(qint64 idleBytes, qint64 hardBytes);

    int size() const { return m_entries.size(); }
    qint64 bytes() const { return m_bytes; }
    // Files and resources decoded since the process started.
    int decodeCount() const { return m_decodes; }

    // Reads one picture under the rules above without caching it: regular files only, the size checked in the
    // header first, decoded to fit bound. errorText (when given) says why a picture is null.
    static QImage decode(const QString &path, const QSize &bound, QString *errorText = nullptr);

private:
    NImageCache() = default;

    // What a file was when it was decoded; any difference means it changed on disk.
    struct FileStamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = 0;
        qint64 size = -1;
        bool operator==(const FileStamp &o) const
        {
            return device == o.device && inode == o.inode && modifiedNs == o.modifiedNs && size == o.size;
        }
        bool sameFile(const FileStamp &o) const { return device == o.device && inode == o.inode; }
    };
    struct Entry
    {
        QImage image;
        FileStamp stamp;
        quint64 lastUse = 0;
    };
    // A name as callers spell it, and the canonical path it led to while it named this file.
    struct Spelling
    {
        QString key;
        FileStamp file;
    };
    // Names remembered at most; past this the memo starts again (a project names far fewer pictures).
    static constexpr int MaxSpellings = 4096;
    static bool stat(const QString &path, FileStamp *stamp);
    QString keyOf(const QString &path, const FileStamp &stamp);
    static qint64 costOf(const QImage &image) { return image.isNull() ? 0 : image.sizeInBytes(); }
    void trim(qint64 incoming);

    QHash<QString, Entry> m_entries;
    QHash<QString, Spelling> m_spellings;
    qint64 m_bytes = 0;
    qint64 m_limitBytes = DefaultLimitBytes;
    qint64 m_hardLimitBytes = DefaultHardLimitBytes;
    QSize m_drawBound;
    quint64 m_clock = 0;
    int m_decodes = 0;
};
