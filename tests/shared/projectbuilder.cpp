#include "projectbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProjectBuilder::ProjectBuilder() : m_folder(m_temp.path()) {}

ProjectBuilder::ProjectBuilder(const QString &folder) : m_folder(folder)
{
    m_temp.remove();
    QDir().mkpath(folder);
}

bool ProjectBuilder::isValid() const
{
    return QFileInfo(m_folder).isDir();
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
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<subsystems %1>%2</subsystems>\n")
                             .arg(rootAttributes, body);
    file(fileName, text.toUtf8());
    if (!m_pages.contains(fileName))
        m_pages.append(fileName);
    return *this;
}

ProjectBuilder &ProjectBuilder::file(const QString &fileName, const QByteArray &bytes)
{
    const QString target = path(fileName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return *this;
}

ProjectBuilder &ProjectBuilder::config(int lightstart, int heatstart)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n"
                                        " <lightstart value=\"%1\"/>\n <heatstart value=\"%2\"/>\n</config>\n")
                             .arg(lightstart)
                             .arg(heatstart);
    return file(QStringLiteral("config.xml"), text.toUtf8());
}

QByteArray ProjectBuilder::read(const QString &fileName) const
{
    QFile in(path(fileName));
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}
