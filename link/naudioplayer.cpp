#include "naudioplayer.h"

#include "linklogging.h"

#include <QFileInfo>
#include <QMetaType>
#include <QTimer>
#include <QUrl>
#include <limits>

NAudioPlayer::NAudioPlayer(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<QMediaPlayer::State>("QMediaPlayer::State");
    qRegisterMetaType<QMediaPlayer::Error>("QMediaPlayer::Error");

    player = new QMediaPlayer(this);
    watchdog = new QTimer(this);
    watchdog->setSingleShot(true);

    connect(player, &QMediaPlayer::stateChanged, this, &NAudioPlayer::stateChanged);
    connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &NAudioPlayer::mediaError);
    connect(player, &QMediaPlayer::durationChanged, this, &NAudioPlayer::durationChanged);
    connect(watchdog, &QTimer::timeout, this, &NAudioPlayer::watchdogExpired);
}

NAudioPlayer::~NAudioPlayer()
{
    // No reports from a dying player: whoever listens may already be gone.
    player->disconnect(this);
    player->stop();
}

void NAudioPlayer::setPlayLimitsForTesting(int newPlayLimitMs, int newDurationMarginMs)
{
    playLimitMs = qMax(1, newPlayLimitMs);
    durationMarginMs = newDurationMarginMs;
}

void NAudioPlayer::play(QString path, int number)
{
    queue.enqueue(qMakePair(number, path));
    // Between play() on the media player and its switch to Playing the state still reads Stopped,
    // so the current number tells whether a sound is under way.
    if (currentNumber == 0 && player->state() == QMediaPlayer::StoppedState)
        startNext();
}

void NAudioPlayer::startNext()
{
    // Entries whose file is missing are reported and skipped; otherwise one missing file would hold
    // every later request until the controller happened to ask for another sound.
    while (!queue.isEmpty()) {
        const QPair<int, QString> entry = queue.dequeue();
        const QFileInfo info(entry.second);
        if (entry.second.isEmpty() || !info.exists() || !info.isFile()) {
            qCWarning(lcLink) << "sound file not found:" << entry.second << "number" << entry.first;
            emit soundNotfound(entry.first);
            continue;
        }
        // Number 0 means "none" to the controller; it cannot be tracked or reported.
        if (entry.first <= 0) {
            qCWarning(lcLink) << "sound number out of range:" << entry.first;
            continue;
        }
        currentNumber = entry.first;
        startedReported = false;
        ++playSerial;
        watchdog->start(playLimitMs);
        player->setMedia(QUrl::fromLocalFile(info.absoluteFilePath()));
        player->setVolume(100);
        player->play();
        return;
    }
}

void NAudioPlayer::startNextWhenIdle()
{
    if (currentNumber == 0 && player->state() == QMediaPlayer::StoppedState)
        startNext();
}

void NAudioPlayer::finishCurrent()
{
    watchdog->stop();
    const int number = currentNumber;
    currentNumber = 0;
    startedReported = false;
    if (number > 0)
        emit soundFinished(number);
}

void NAudioPlayer::stateChanged(QMediaPlayer::State newState)
{
    switch (newState) {
    case QMediaPlayer::StoppedState:
        finishCurrent();
        // The backend delivers the error of a refused file after its stop; the next sound starts from the
        // event loop so that late report finds no sound playing instead of ending the next one.
        QMetaObject::invokeMethod(this, &NAudioPlayer::startNextWhenIdle, Qt::QueuedConnection);
        break;
    case QMediaPlayer::PlayingState:
        if (currentNumber > 0 && !startedReported) {
            startedReported = true;
            emit soundStarted(currentNumber);
        }
        break;
    case QMediaPlayer::PausedState:
        break;
    }
}

void NAudioPlayer::mediaError(QMediaPlayer::Error error)
{
    if (error == QMediaPlayer::NoError || currentNumber == 0)
        return;
    qCWarning(lcLink) << "sound" << currentNumber << "failed:" << error << player->errorString();
    // The backend may report from inside setMedia() or play(), before those return: act from the event loop.
    const quint64 serial = playSerial;
    QMetaObject::invokeMethod(
        this, [this, serial] { handleFailure(serial); }, Qt::QueuedConnection);
}

void NAudioPlayer::handleFailure(quint64 serial)
{
    if (serial != playSerial || currentNumber == 0)
        return;
    emit soundError(currentNumber);
    // A failed sound still ends as "finished" for the controller. If the player stopped by itself the
    // stop was already reported; if it never left Stopped (media refused at load) or sits in Playing
    // without a sink, nothing else would move the queue on.
    if (player->state() == QMediaPlayer::StoppedState) {
        finishCurrent();
        QMetaObject::invokeMethod(this, &NAudioPlayer::startNextWhenIdle, Qt::QueuedConnection);
    } else {
        player->stop();
    }
}

void NAudioPlayer::durationChanged(qint64 duration)
{
    if (currentNumber == 0 || duration <= 0)
        return;
    const qint64 limit = qBound<qint64>(1, duration + durationMarginMs, std::numeric_limits<int>::max());
    watchdog->start(int(limit));
}

void NAudioPlayer::watchdogExpired()
{
    if (currentNumber == 0)
        return;
    qCWarning(lcLink) << "sound" << currentNumber << "did not end in time; stopping it";
    if (player->state() == QMediaPlayer::StoppedState) {
        finishCurrent();
        QMetaObject::invokeMethod(this, &NAudioPlayer::startNextWhenIdle, Qt::QueuedConnection);
    } else {
        player->stop();
    }
}
