#pragma once

// Writes small projects on disk for tests: a folder (temporary unless given) holding page files,
// a "config.xml" and an img/ folder. Every file is written as given, so tests can also plant
// malformed files. Test thread only.

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

class ProjectBuilder
{
public:
    ProjectBuilder();
    explicit ProjectBuilder(const QString &folder);

    // The folder exists and every file asked for so far was written whole.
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

    // Keys of config.xml with their values, in the order the file lists them.
    using Settings = QVector<QPair<QString, QString>>;
    // Both controller addresses on 127.0.0.1 and the port given: what every config.xml of a test starts with, so
    // that no connection can leave the machine.
    static Settings loopback(quint16 port);
    // A "config.xml" with version 2 holding exactly these keys in this order, then elements (markup such as scene
    // names or alarm messages, one element a line) as given: for tests that pin their own non-default values.
    ProjectBuilder &config(const Settings &settings, const QString &elements = QString());
    // One key of the config.xml written last set to value (added after the others when missing; an empty value
    // drops it), and the file written again: how a test hands the panel the port its peer was given.
    ProjectBuilder &setting(const QString &key, const QString &value);
    // The bytes config(settings, elements) writes.
    static QByteArray configText(const Settings &settings, const QString &elements = QString());

    // The page files written so far, in the order they were added.
    QStringList pageFiles() const { return m_pages; }
    QByteArray read(const QString &fileName) const;

private:
    QTemporaryDir m_temp;
    QString m_folder;
    QStringList m_pages;
    Settings m_settings;
    QString m_configElements;
    bool m_writeFailed = false;
};
