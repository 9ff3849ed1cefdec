#pragma once

// A weather informer for the tests: Python's http.server (plain, or the fault-serving subclass in
// data/weatherserver.py) on 127.0.0.1, serving forecast files from a temporary folder. The process is bounded by
// `timeout` and stopped with this object; every request path it logs is collected. Test thread only.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class InformerProcess : public QObject
{
    Q_OBJECT

public:
    enum Kind
    {
        PlainHttpServer, // python3 -m http.server
        FaultServer      // data/weatherserver.py
    };

    explicit InformerProcess(Kind kind = FaultServer, QObject *parent = nullptr);
    ~InformerProcess() override;

    // Starts the server and waits until it reports its port.
    bool start(int lifetimeSeconds = 120);
    quint16 port() const { return m_port; }
    QUrl url(const QString &path = QString()) const;
    QString folder() const { return m_dir.path(); }

    // Writes a file below the served folder (sub-folders are created).
    bool put(const QString &path, const QByteArray &body);
    bool remove(const QString &path);

    // Request paths in the order the server logged them (as sent, percent-encoding included).
    QStringList requests();
    int requestCount() { return requests().size(); }
    // Everything the server wrote to its error stream (its request log and fault notes).
    QString log();

    static QString python();
    static QString faultScript();

private:
    void drain();

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_stdout;
    QByteArray m_stderr;
};
