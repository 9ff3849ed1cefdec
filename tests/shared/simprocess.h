#pragma once

// Runs the controller simulator (hearthly-sim) on 127.0.0.1 for a test or benchmark: picks a free
// port, bounds its life with --duration, talks to it over stdin. Lives in the creating thread.

#include <QObject>
#include <QProcess>
#include <QStringList>

class SimProcess : public QObject
{
    Q_OBJECT

public:
    explicit SimProcess(QObject *parent = nullptr);
    ~SimProcess() override;

    // The simulator built next to the tests (HEARTHLY_BINARY_DIR/tools/sim/hearthly-sim).
    static QString program();

    bool start(const QString &projectFolder, const QStringList &extraArguments = QStringList(),
               int durationSeconds = 120);
    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    // Sends one command line; the reply, if any, is the next line of output.
    QString command(const QString &line, int timeoutMs = 5000);
    // A holding register of the controller's memory (absolute address), and how many writes it has taken; -1 when
    // the simulator gives no such answer.
    int reg(int address);
    int writes(int address);
    void stop();
    QString errorText() const { return m_error; }

private:
    // The number after "=" in the reply to line ("reg N = value"), or -1 when the reply does not start so.
    int number(const QString &line, const QString &replyStart);

    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QString m_error;
};
