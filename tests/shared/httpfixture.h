#pragma once

// A small HTTP/1.1 server on 127.0.0.1 (port 0) for download tests: serves registered bodies by path, with or
// without a length, answers 404 otherwise, and counts the requests it saw. Test thread only.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class HttpFixture : public QObject
{
    Q_OBJECT

public:
    explicit HttpFixture(QObject *parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;

    // withLength false sends the body without Content-Length and closes the connection after it.
    void serve(const QString &path, const QByteArray &body, bool withLength = true);
    int requestCount() const { return m_requests; }
    QStringList requestedPaths() const { return m_paths; }

private:
    void onConnection();

    struct Body
    {
        QByteArray bytes;
        bool withLength = true;
    };
    QTcpServer m_server;
    QMap<QString, Body> m_bodies;
    int m_requests = 0;
    QStringList m_paths;
};
