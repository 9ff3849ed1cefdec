#include "panelprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const char *const PanelProcess::HomePage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<subsystems name=\"home\" textB=\"Home\">\n"
    " <syscontrol textB=\"Settings\" systType=\"settings\" posX=\"10\" posY=\"10\"/>\n"
    "</subsystems>\n";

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
