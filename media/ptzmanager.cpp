/*
 * Sends camera control presses as HTTP GETs, with at most one request in flight and one URL
 * waiting. Each move or zoom slot goes through command, which builds the URL and either sends it
 * or overwrites the waiting one. ptzFinished then sends the waiting URL, or drops it when the
 * camera gave no transport-level answer.
 */
#include "ptzmanager.h"

#include "cameraurl.h"
#include "medialogging.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

class PtzManagerPrivate
{
public:
    QNetworkAccessManager manager;
    QString host;
    QString port;
    QString login;
    QString password;
    QString left, right, up, down, home, zoomIn, zoomOut;
    // A QPointer turns null when the reply is deleted, so isBusy and the checks below never follow
    // a freed reply.
    QPointer<QNetworkReply> inFlight;
    QUrl waiting;
    int authAttempts = 0;
    int transferTimeout = PtzManager::DefaultTransferTimeout;
    int sent = 0;
    int dropped = 0;
};

PtzManager::PtzManager(QObject *parent) : QObject(parent), d(new PtzManagerPrivate)
{
    connect(&d->manager, &QNetworkAccessManager::authenticationRequired, this,
            &PtzManager::slotAuthenticationRequired);
    connect(&d->manager, &QNetworkAccessManager::finished, this, &PtzManager::ptzFinished);
}

PtzManager::~PtzManager()
{
    // Disconnected before abort, since abort emits finished and ptzFinished would otherwise run on
    // an object being destroyed.
    disconnect(&d->manager, nullptr, this, nullptr);
    if (d->inFlight)
        d->inFlight->abort();
}

void PtzManager::setHost(const QString &host) { d->host = host; }
void PtzManager::setPort(const QString &port) { d->port = port; }
void PtzManager::setLogin(const QString &login) { d->login = login; }
void PtzManager::setPassword(const QString &password) { d->password = password; }
void PtzManager::setMoveLeft(const QString &path) { d->left = path; }
void PtzManager::setMoveRight(const QString &path) { d->right = path; }
void PtzManager::setMoveUp(const QString &path) { d->up = path; }
void PtzManager::setMoveDown(const QString &path) { d->down = path; }
void PtzManager::setMoveHome(const QString &path) { d->home = path; }
void PtzManager::setZoomIn(const QString &path) { d->zoomIn = path; }
void PtzManager::setZoomOut(const QString &path) { d->zoomOut = path; }
// Clamped to at least 100 ms, so 0 or a negative value, which would leave the request without a
// time-out, becomes 100.
void PtzManager::setTransferTimeout(int ms) { d->transferTimeout = qMax(100, ms); }
int PtzManager::sentCount() const { return d->sent; }
int PtzManager::droppedCount() const { return d->dropped; }
bool PtzManager::isBusy() const { return !d->inFlight.isNull(); }

void PtzManager::moveLeft() { command(d->left); }
void PtzManager::moveRight() { command(d->right); }
void PtzManager::moveUp() { command(d->up); }
void PtzManager::moveDown() { command(d->down); }
void PtzManager::moveHome() { command(d->home); }
void PtzManager::zoomIn() { command(d->zoomIn); }
void PtzManager::zoomOut() { command(d->zoomOut); }

void PtzManager::command(const QString &path)
{
    // A press with no host, or with no path for this direction, is ignored without touching the
    // counters.
    if (d->host.isEmpty() || path.isEmpty())
        return;
    const QUrl url = CameraUrl::build(d->host, d->port, path);
    if (!url.isValid())
        return;
    // Example: left pressed while a request runs waits, with dropped unchanged; right pressed
    // before that request finishes replaces left and raises dropped to 1.
    if (d->inFlight) {
        // The newest press replaces one that is still waiting: the user steers by what they see now.
        if (d->waiting.isValid())
            ++d->dropped;
        d->waiting = url;
        return;
    }
    send(url);
}

void PtzManager::send(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(d->transferTimeout);
    // Always fetched from the network and never stored, so repeating the same press still reaches
    // the camera.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Reset per request, so each request gets one offer of credentials.
    d->authAttempts = 0;
    ++d->sent;
    d->inFlight = d->manager.get(request);
    qCDebug(lcMedia) << "PTZ" << CameraUrl::forLog(url);
}

void PtzManager::slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *auth)
{
    // Wrong credentials are not offered twice; the request then fails quietly.
    if (reply != d->inFlight || d->login.isEmpty() || ++d->authAttempts > 1)
        return;
    auth->setUser(d->login);
    auth->setPassword(d->password);
}

void PtzManager::ptzFinished(QNetworkReply *nreply)
{
    // Every finished reply is freed, including one that is no longer current; only the current one
    // moves the queue on.
    nreply->deleteLater();
    if (nreply != d->inFlight)
        return;
    d->inFlight = nullptr;
    // Network and proxy errors, time-out and abort included, sort below ContentAccessDenied, while
    // HTTP status errors such as 401 or 404 do not. A camera that answered with an error therefore
    // still gets the waiting press.
    const bool failed = nreply->error() != QNetworkReply::NoError
                        && nreply->error() < QNetworkReply::ContentAccessDenied; // transport, not HTTP status
    if (failed) {
        qCDebug(lcMedia) << "PTZ camera did not answer:" << nreply->error();
        // A camera that is down would only time out again: what waited behind is dropped, not replayed.
        if (d->waiting.isValid())
            ++d->dropped;
        d->waiting.clear();
        return;
    }
    if (d->waiting.isValid()) {
        const QUrl next = d->waiting;
        d->waiting.clear();
        send(next);
    }
}
