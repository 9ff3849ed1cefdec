#pragma once

// One image set: the SVG sources of a folder and the file that names every image with its pixel size.
// Plain value; any thread.

#include <QList>
#include <QSize>
#include <QString>

class IconManifest
{
public:
    struct Entry
    {
        QString name; // the PNG file name, e.g. "home.png"
        QSize size;
    };

    // Reads "<svgDir>/icons.txt": one "name.png width height" per line, '#' starts a comment.
    // Returns false, with the reason in *error, for a missing file or a malformed line.
    bool load(const QString &svgDir, QString *error);

    QString svgDir() const;
    QString svgFile(const Entry &entry) const;
    QList<Entry> entries() const;

private:
    QString m_svgDir;
    QList<Entry> m_entries;
};
