#pragma once

// Sends a camera's pan, tilt and zoom commands as plain HTTP GET requests to the paths its record stores.
// Fire-and-forget, but bounded: one request in flight, at most one press waiting behind it, each with a transfer
// time-out, so presses against a camera that is down never pile up and replay as a burst. GUI thread.

#include <QObject>
#include <QString>

#include <memory>

class QAuthenticator;
class QNetworkReply;
class PtzManagerPrivate;

class PtzManager : public QObject
{
    Q_OBJECT

public:
    // A PTZ answer comes within milliseconds from a camera that is up.
    static constexpr int DefaultTransferTimeout = 3000;

    explicit PtzManager(QObject *parent = nullptr);
    ~PtzManager() override;

    void setHost(const QString &host);
    void setPort(const QString &port);
    void setLogin(const QString &login);
    void setPassword(const QString &password);
    void setMoveLeft(const QString &path);
    void setMoveRight(const QString &path);
    void setMoveUp(const QString &path);
    void setMoveDown(const QString &path);
    void setMoveHome(const QString &path);
    void setZoomIn(const QString &path);
    void setZoomOut(const QString &path);

    void setTransferTimeout(int ms);

    // Host, port, credentials and the seven command paths of a camera record (either camera type).
    template <class Record> void setFromRecord(const Record *record)
    {
        setHost(record->ipaddress());
        setPort(record->port());
        setLogin(record->login());
        setPassword(record->password());
        setMoveLeft(record->ptzMoveLeft());
        setMoveRight(record->ptzMoveRight());
        setMoveUp(record->ptzMoveUp());
        setMoveDown(record->ptzMoveDown());
        setMoveHome(record->ptzMoveHome());
        setZoomIn(record->ptzZoomIn());
        setZoomOut(record->ptzZoomOut());
    }

    // Requests put on the wire, and presses dropped because a newer one replaced them or the camera failed.
    int sentCount() const;
    int droppedCount() const;
    bool isBusy() const;

public slots:
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    void moveHome();
    void zoomIn();
    void zoomOut();

    void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *auth);
    void ptzFinished(QNetworkReply *nreply);

private:
    void command(const QString &path);
    void send(const QUrl &url);

    const std::unique_ptr<PtzManagerPrivate> d;
};
