/*
 * Writes a project folder for tests, made of pages, other files and a config.xml, in either a
 * temporary directory or a given folder. Every write goes through file, which creates parent
 * folders and records any failure for isValid. config.xml is rewritten in full from m_settings and
 * m_configElements each time a setting changes, keeping the order of the settings list.
 */
#include "projectbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// The default constructor builds the project inside the temporary directory's path.
ProjectBuilder::ProjectBuilder() : m_folder(m_temp.path()) {}

ProjectBuilder::ProjectBuilder(const QString &folder) : m_folder(folder)
{
    // With a given folder the temporary directory is removed, and only the given folder is used.
    m_temp.remove();
    QDir().mkpath(folder);
}

bool ProjectBuilder::isValid() const
{
    return QFileInfo(m_folder).isDir() && !m_writeFailed;
}

QString ProjectBuilder::folder() const
{
    return m_folder;
}

QString ProjectBuilder::path(const QString &fileName) const
{
    return m_folder + QLatin1Char('/') + fileName;
}

ProjectBuilder &ProjectBuilder::page(const QString &fileName, const QString &body, const QString &rootAttributes)
{
    // rootAttributes and body are inserted as they are, without escaping.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<subsystems %1>%2</subsystems>\n")
                             .arg(rootAttributes, body);
    file(fileName, text.toUtf8());
    // Each page name is listed once, in the order it was first written.
    if (!m_pages.contains(fileName))
        m_pages.append(fileName);
    return *this;
}

ProjectBuilder &ProjectBuilder::file(const QString &fileName, const QByteArray &bytes)
{
    const QString target = path(fileName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // A failed open or a short write sets m_writeFailed for good, and isValid then reports false.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        m_writeFailed = true;
    return *this;
}

QMap<QString, QString> ProjectBuilder::nonDefaultSettings(int lightstart, int heatstart)
{
    // A fixed set of values, with the caller's lightstart and heatstart and loopback addresses for
    // both controllers.
    return {
        {QStringLiteral("readtransactionid"), QStringLiteral("3")},
        {QStringLiteral("writetransactionid"), QStringLiteral("5")},
        {QStringLiteral("lightstart"), QString::number(lightstart)},
        {QStringLiteral("heatstart"), QString::number(heatstart)},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("ipaddress"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("ipaddress2"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("ipport"), QStringLiteral("9")},
        {QStringLiteral("timeout"), QStringLiteral("300")},
        {QStringLiteral("offset"), QStringLiteral("40")},
        {QStringLiteral("reconnecttime"), QStringLiteral("7")},
        {QStringLiteral("keyx"), QStringLiteral("5111")},
        {QStringLiteral("passkey"), QStringLiteral("5222")},
        {QStringLiteral("request"), QStringLiteral("5333")},
        {QStringLiteral("readfunctionmb"), QStringLiteral("4")},
        {QStringLiteral("archivedelay"), QStringLiteral("2500")},
        {QStringLiteral("posx"), QStringLiteral("20")},
        {QStringLiteral("posy"), QStringLiteral("15")},
        {QStringLiteral("width"), QStringLiteral("820")},
        {QStringLiteral("height"), QStringLiteral("540")},
        {QStringLiteral("zoomheight"), QStringLiteral("700")},
    };
}

ProjectBuilder &ProjectBuilder::config(int lightstart, int heatstart, const QMap<QString, QString> &settings)
{
    QMap<QString, QString> values = nonDefaultSettings(lightstart, heatstart);
    // An empty value in settings removes that key; any other value overrides the key or adds it.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.value().isEmpty())
            values.remove(it.key());
        else
            values.insert(it.key(), it.value());
    }
    Settings ordered;
    // QMap iterates in key order, so config.xml lists these settings alphabetically.
    for (auto it = values.begin(); it != values.end(); ++it)
        ordered.append(qMakePair(it.key(), it.value()));
    return config(ordered);
}

ProjectBuilder::Settings ProjectBuilder::loopback(quint16 port)
{
    return {
        {QStringLiteral("ipaddress"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("ipaddress2"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("ipport"), QString::number(port)},
    };
}

ProjectBuilder &ProjectBuilder::config(const Settings &settings, const QString &elements)
{
    // Replaces the stored settings entirely before the file is rewritten.
    m_settings = settings;
    m_configElements = elements;
    return file(QStringLiteral("config.xml"), configText(m_settings, m_configElements));
}

ProjectBuilder &ProjectBuilder::setting(const QString &key, const QString &value)
{
    Settings settings = m_settings;
    // Finds the first entry with this key. An empty value removes it, an existing entry is changed
    // in place and keeps its position, and a new key is appended at the end.
    auto it = std::find_if(settings.begin(), settings.end(), [&key](const auto &entry) { return entry.first == key; });
    if (value.isEmpty()) {
        if (it != settings.end())
            settings.erase(it);
    } else if (it != settings.end()) {
        it->second = value;
    } else {
        settings.append(qMakePair(key, value));
    }
    return config(settings, m_configElements);
}

QByteArray ProjectBuilder::configText(const Settings &settings, const QString &elements)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n");
    for (const auto &entry : settings)
        text += QStringLiteral(" <%1 value=\"%2\"/>\n").arg(entry.first, entry.second.toHtmlEscaped());
    // The extra elements are inserted verbatim, just before the closing tag.
    text += elements;
    text += QStringLiteral("</config>\n");
    return text.toUtf8();
}

QByteArray ProjectBuilder::read(const QString &fileName) const
{
    QFile in(path(fileName));
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}
