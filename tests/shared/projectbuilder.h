#pragma once

// Writes small projects on disk for tests: a folder (temporary unless given) holding page files,
// a "config.xml" and an img/ folder. Every file is written as given, so tests can also plant
// malformed files. Test thread only.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProjectBuilder
{
public:
    ProjectBuilder();
    explicit ProjectBuilder(const QString &folder);

    bool isValid() const;
    QString folder() const;
    QString path(const QString &fileName) const;

    // A page file whose root is <subsystems rootAttributes>body</subsystems>.
    ProjectBuilder &page(const QString &fileName, const QString &body, const QString &rootAttributes = QString());
    // Any file with exactly these bytes (relative paths may name sub-folders).
    ProjectBuilder &file(const QString &fileName, const QByteArray &bytes);
    // A "config.xml" with version 2 and the lamp and heating start registers.
    ProjectBuilder &config(int lightstart = 310, int heatstart = 150);

    // The page files written so far, in the order they were added.
    QStringList pageFiles() const { return m_pages; }
    QByteArray read(const QString &fileName) const;

private:
    QTemporaryDir m_temp;
    QString m_folder;
    QStringList m_pages;
};
