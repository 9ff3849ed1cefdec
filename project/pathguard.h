#pragma once

// Keeps the panel's own reads and writes to what a project folder may hand it: files are opened only when they
// are regular files (a FIFO or device named by a project would block the opening thread for good), and writes
// go only where a symbolic link cannot carry them out of the folder they belong to. Any thread.

#include <QString>

class QByteArray;
class QFile;

class PathGuard
{
public:
    enum class Open
    {
        Opened,
        NotRegular, // a FIFO, socket, device or (where refused) a symbolic link: left untouched
        Failed      // missing, unreadable, or a directory in the way of a file to write
    };

    // The path with every symbolic link resolved. A path that does not exist yet resolves through its nearest
    // existing parent, and a dangling link through its target, so that creating it later lands where this
    // says. Empty when it cannot be resolved (a link loop, a name longer than the system allows).
    static QString resolve(const QString &path);
    // True when path, links resolved, is folder itself or lies below it (folder resolved too).
    static bool staysInside(const QString &folder, const QString &path);

    // Opens path read-only when it is a regular file (links followed); never blocks.
    static Open openForRead(QFile &file, const QString &path);
    // Opens path for appending, creating it, when the last component is no symbolic link and the file is a
    // regular one; never blocks.
    static Open openForAppend(QFile &file, const QString &path);
    // Opens path for writing from the start, creating it, under the same rules as openForAppend; an existing
    // regular file is truncated only after it was found to be one.
    static Open openForWrite(QFile &file, const QString &path);
    // What an open file holds, up to limit + 1 bytes (more than limit tells the caller the file is past its
    // bound). The memory taken follows the file, never the bound.
    static QByteArray readBounded(QFile &file, qint64 limit);
};
