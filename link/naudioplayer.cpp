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

    m_player = new QMediaPlayer(this);
    m_watchdog = new QTimer(this);
    m_watchdog->setSingleShot(true);

    connect(m_player, &QMediaPlayer::stateChanged, this, &NAudioPlayer::stateChanged);
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &NAudioPlayer::mediaError);
    connect(m_player, &QMediaPlayer::durationChanged, this, &NAudioPlayer::durationChanged);
    connect(m_watchdog, &QTimer::timeout, this, &NAudioPlayer::watchdogExpired);
}

NAudioPlayer::~NAudioPlayer()
{
    // No reports from a dying player: whoever listens may already be gone.
    m_player->disconnect(this);
    m_player->stop();
}

void NAudioPlayer::setPlayLimitsForTesting(int newPlayLimitMs, int newDurationMarginMs)
{
    m_playLimitMs = qMax(1, newPlayLimitMs);
    m_durationMarginMs = newDurationMarginMs;
}

void NAudioPlayer::play(QString path, int number)
{
    m_queue.enqueue(qMakePair(number, path));
    // Between play() on the media player and its switch to Playing the state still reads Stopped,
    // so the current number tells whether a sound is under way.
    if (m_currentNumber == 0 && m_player->state() == QMediaPlayer::StoppedState)
        startNext();
}

void NAudioPlayer::startNext()
{
    // Entries whose file is missing are reported and skipped; otherwise one missing file would hold
    // every later request until the controller happened to ask for another sound.
    while (!m_queue.isEmpty()) {
        const QPair<int, QString> entry = m_queue.dequeue();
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
        m_currentNumber = entry.first;
        m_startedReported = false;
        ++m_playSerial;
        m_watchdog->start(m_playLimitMs);
        m_player->setMedia(QUrl::fromLocalFile(info.absoluteFilePath()));
        m_player->setVolume(100);
        m_player->play();
        return;
    }
}

void NAudioPlayer::startNextWhenIdle()
{
    if (m_currentNumber == 0 && m_player->state() == QMediaPlayer::StoppedState)
        startNext();
}

void NAudioPlayer::finishCurrent()
{
    m_watchdog->stop();
    const int number = m_currentNumber;
    m_currentNumber = 0;
    m_startedReported = false;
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
        if (m_currentNumber > 0 && !m_startedReported) {
            m_startedReported = true;
            emit soundStarted(m_currentNumber);
        }
        break;
    case QMediaPlayer::PausedState:
        break;
    }
}

void NAudioPlayer::mediaError(QMediaPlayer::Error error)
{
    if (error == QMediaPlayer::NoError || m_currentNumber == 0)
        return;
    qCWarning(lcLink) << "sound" << m_currentNumber << "failed:" << error << m_player->errorString();
    // The backend may report from inside setMedia() or play(), before those return: act from the event loop.
    const quint64 serial = m_playSerial;
    QMetaObject::invokeMethod(
        this, [this, serial] { handleFailure(serial); }, Qt::QueuedConnection);
}

void NAudioPlayer::handleFailure(quint64 serial)
{
    if (serial != m_playSerial || m_currentNumber == 0)
        return;
    emit soundError(m_currentNumber);
    // A failed sound still ends as "finished" for the controller. If the player stopped by itself the
    // stop was already reported; if it never left Stopped (media refused at load) or sits in Playing
    // without a sink, nothing else would move the queue on.
    if (m_player->state() == QMediaPlayer::StoppedState) {
        finishCurrent();
        QMetaObject::invokeMethod(this, &NAudioPlayer::startNextWhenIdle, Qt::QueuedConnection);
    } else {
        m_player->stop();
    }
}

void NAudioPlayer::durationChanged(qint64 duration)
{
    if (m_currentNumber == 0 || duration <= 0)
        return;
    const qint64 limit = qBound<qint64>(1, duration + m_durationMarginMs, std::numeric_limits<int>::max());
    m_watchdog->start(int(limit));
}

void NAudioPlayer::watchdogExpired()
{
    if (m_currentNumber == 0)
        return;
    qCWarning(lcLink) << "sound" << m_currentNumber << "did not end in time; stopping it";
    if (m_player->state() == QMediaPlayer::StoppedState) {
        finishCurrent();
        QMetaObject::invokeMethod(this, &NAudioPlayer::startNextWhenIdle, Qt::QueuedConnection);
    } else {
        m_player->stop();
    }
}
