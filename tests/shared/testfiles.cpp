/*
 * Thin wrappers over QFile that treat each file as one whole byte array.
 */
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TestFiles::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write fails too, not just a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TestFiles::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
