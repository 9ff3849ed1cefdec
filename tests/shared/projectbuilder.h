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
    // The lamp and heating start registers a plain config() writes: not the built-in 310 and 150, so a
    // test cannot pass by leaning on them.
    static constexpr int LightStart = 344;
    static constexpr int HeatStart = 182;

    // A "config.xml" with version 2 in which every key the panel acts on differs from its built-in default:
    // the controller on 127.0.0.1 (port 9, where nothing listens, until a test sets ipport), base register
    // 0x40, a 300 ms poll, other transaction ids, access words and read function, and the lamp and heating
    // start registers given. Entries of settings add keys or replace these; an empty value drops the key.
    ProjectBuilder &config(int lightstart = LightStart, int heatstart = HeatStart,
                           const QMap<QString, QString> &settings = QMap<QString, QString>());
    // The values config() writes, before a test's own entries.
    static QMap<QString, QString> nonDefaultSettings(int lightstart = LightStart, int heatstart = HeatStart);

    // The page files written so far, in the order they were added.
    QStringList pageFiles() const { return m_pages; }
    QByteArray read(const QString &fileName) const;

private:
    QTemporaryDir m_temp;
    QString m_folder;
    QStringList m_pages;
};
