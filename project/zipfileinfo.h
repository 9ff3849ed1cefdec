#pragma once

// What the central directory of a zip archive says about one entry. A plain value; any thread.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace zip {

class ZipFileInfo
{
public:
    virtual ~ZipFileInfo();

    // Directories end with "/".
    QString filePath;
    QFile::Permissions permissions;
    quint32 crc = 0;
    qint64 size = 0;
    QDateTime lastModified;
};

} // namespace zip
