#include "panelprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PanelProcess::program()
{
    QString dir = qEnvironmentVariable("HEARTHLY_BINARY_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(HEARTHLY_BINARY_DIR);
    return dir + QStringLiteral("/app/hearthly");
}

bool PanelProcess::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray PanelProcess::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
