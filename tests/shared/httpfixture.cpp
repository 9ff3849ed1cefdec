/*
 * Serves registered bodies over plain HTTP on the loopback interface, sending one response per
 * connection and then closing it. onConnection gives each socket its own receive buffer, deleted
 * when the socket is destroyed, and answers once the header block is complete.
 */
#include "httpfixture.h"

#include <QTcpSocket>

HttpFixture::HttpFixture(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::onConnection);
}

bool HttpFixture::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString HttpFixture::url(const QString &path) const
{
    // The path is appended exactly as given, so it should begin with a slash.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpFixture::serve(const QString &path, const QByteArray &body, bool withLength)
{
    // Registering the same path again replaces the earlier body.
    m_bodies.insert(path, Body{body, withLength});
}

void HttpFixture::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer lives on the heap so the readyRead lambda can keep it between reads; the
        // destroyed connection frees it.
        auto *buffer = new QByteArray;
        connect(socket, &QObject::destroyed, this, [buffer]() { delete buffer; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            // Nothing is answered until the blank line that ends the headers arrives, and any
            // request body is ignored.
            if (!buffer->contains("\r\n\r\n"))
                return;
            // The path is the second space-separated token of the request line, so "GET /fw.bin
            // HTTP/1.1" gives "/fw.bin". A query string stays part of the path and must match
            // exactly.
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            ++m_requests;
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
            m_paths.append(path);
            auto body = m_bodies.constFind(path);
            if (body == m_bodies.constEnd()) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
                socket->disconnectFromHost();
                return;
            }
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
            // Without a Content-Length header, the disconnect that follows is all that marks the
            // end of the body.
            if (body->withLength)
                head += "Content-Length: " + QByteArray::number(body->bytes.size()) + "\r\n";
            socket->write(head + "\r\n");
            socket->write(body->bytes);
            socket->disconnectFromHost();
        });
    }
}
