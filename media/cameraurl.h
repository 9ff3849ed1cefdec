#pragma once

// The address of a camera as the project stores it: a host string that may carry a scheme and a port, a separate
// port setting and a path appended as it stands. Shared by the MJPEG grabber, PTZ requests and the stream player.

#include <QString>
#include <QUrl>

class CameraUrl
{
public:
    // host + path in tolerant mode. A host without "scheme://" gets defaultScheme (a bare "cam.local:8080" would
    // otherwise be read as the scheme "cam.local"). A port setting that is a number 1..65535 replaces the host's
    // port, "0" leaves it; any other non-empty port setting makes the address invalid. Credentials are never put
    // in the URL.
    static QUrl build(const QString &host, const QString &port, const QString &path,
                      const QString &defaultScheme = QStringLiteral("http"));

    // For log lines: the address without user information, query or fragment.
    static QString forLog(const QUrl &url);
};
