#pragma once

// Modbus TCP transport to the controller: one connection with a fallback address, a polling tick,
// blocking exchanges and an optional forced reconnect. The object lives in, and is, the link thread.

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QThread>
#include <atomic>

class QTcpSocket;
class QTimer;

class BaseTCPModbus : public QThread
{
    Q_OBJECT

public:
    // Bound of every blocking wait: connect, reply to a read, reply to a write.
    static constexpr int WaitLimitMs = 5000;
    static constexpr int MinuteMs = 60000;
    static constexpr int MaxTransferBytes = 248;

    explicit BaseTCPModbus(QObject *parent = nullptr);
    ~BaseTCPModbus() override;

    // Ends the event loop and waits for the thread (from the owning thread); true once it has stopped.
    bool stopThread(unsigned long waitMs = ULONG_MAX);

    // Transfers, link thread only. Images hold every register low byte first.
    QByteArray GetDataInv(int address, int count);
    // True when the controller acknowledged the write.
    bool SetDataInv(int address, QByteArray data);

    int getUpdateTimeout() const { return m_updateTimeout; }
    int getConnectedAddress() const { return m_connectedAddress; }
    int getReadFunctionMB() const { return m_readFunctionMB; }
    int getReconnectMinutes() const { return m_reconnectMinutes; }
    int getMinuteCounter() const { return m_minuteCounter; }
    // Tests shorten the waits and the minute; the product keeps WaitLimitMs and MinuteMs.
    // Call before the thread starts.
    void setTimingsForTesting(int waitLimitMs, int minuteMs);

signals:
    void controlerStateChanged(QAbstractSocket::SocketState socket_state, int ip);

public slots:
    void slotError(QAbstractSocket::SocketError err);
    void slotChanged(QAbstractSocket::SocketState socket_state);
    virtual void TimerCNT();
    void reconnectTimeout();
    void reconnectToControler();

public:
    Q_INVOKABLE void SetUpdateTimeout(int updtm);
    Q_INVOKABLE void connectToControler();
    Q_INVOKABLE void startMainTimer();
    Q_INVOKABLE void stopMainTimer();
    Q_INVOKABLE void setIpAdressAndPort(QString address, int port);
    Q_INVOKABLE void setIpAdress2(QString address);
    Q_INVOKABLE void setReadTransactionID(int transactionId);
    Q_INVOKABLE void setWriteTransactionID(int transactionId);
    Q_INVOKABLE void setReadFunctionMB(int function);
    Q_INVOKABLE void setIsDebugModbus(bool value);
    Q_INVOKABLE void setReconnectOnTime(int minutes);

protected:
    void run() override;
    virtual void socketStateHook(QAbstractSocket::SocketState state);

    bool isSocketConnected() const;

    QTcpSocket *m_socket = nullptr;
    QTimer *m_mainTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    std::atomic<bool> m_isDebugModbus{false};
    std::atomic<int> m_updateTimeout{500};
    std::atomic<int> m_reconnectMinutes{0};
    std::atomic<int> m_connectedAddress{0};
    std::atomic<int> m_minuteCounter{0};
    QString m_ipAdress = QStringLiteral("192.168.55.200");
    QString m_ipAdress2 = QStringLiteral("192.168.55.203");
    int m_port = 502;
    int m_readTransactionId = 0;
    int m_writeTransactionId = 0;
    std::atomic<quint8> m_readFunctionMB{3};

private:
    bool connectToAddress(int which);
    void applyReconnectRule(QAbstractSocket::SocketState state);
    void discardStaleBytes();
    // Bytes the kernel holds for the socket that Qt has not read yet.
    int pendingInKernel() const;
    // Sends request and collects the whole reply frame its header announces, or empty.
    QByteArray exchange(const QByteArray &request);

protected:
    // Whether the last exchange got a whole Modbus reply (a refusal counts; silence, a torn reply and
    // bytes that are no Modbus frame do not).
    bool m_lastExchangeAnswered = false;

private:

    // Set as the last act of run(): tools that cannot see inside Qt's own locks (the thread
    // sanitizer) learn from it that everything run() did happened before the thread ended.
    std::atomic<bool> m_runFinished{false};
    int m_waitLimitMs = WaitLimitMs;
    int m_minuteMs = MinuteMs;
};
