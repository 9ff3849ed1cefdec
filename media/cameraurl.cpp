/*
 * Turns text fields for host, port and path into a camera URL, or into an empty QUrl when any of
 * them is unusable. It also gives a form for logs with user info, query and fragment removed.
 */
#include "cameraurl.h"

QUrl CameraUrl::build(const QString &host, const QString &port, const QString &path, const QString &defaultScheme)
{
    const QString trimmedHost = host.trimmed();
    if (trimmedHost.isEmpty())
        return QUrl();
    QString text = trimmedHost + path;
    if (!trimmedHost.contains(QLatin1String("://")))
        text = defaultScheme + QLatin1String("://") + text;
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString portText = port.trimmed();
    if (!portText.isEmpty()) {
        bool ok = false;
        const int number = portText.toInt(&ok, 10);
        // Text such as "80a" or "70000" rejects the whole URL; the port is not simply dropped.
        if (!ok || number < 0 || number > 65535)
            return QUrl();
        // "0" is what an editor leaves in a record whose camera needs no port of its own.
        if (number > 0)
            url.setPort(number);
    }
    return url;
}

QString CameraUrl::forLog(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
