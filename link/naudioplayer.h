#pragma once

// Plays the sounds the controller asks for, one after another in request order, and reports each
// sound's progress (started, finished, file not found). GUI thread.

#include <QMediaPlayer>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>

class QTimer;

class NAudioPlayer : public QObject
{
    Q_OBJECT

public:
    // A sound whose length the backend never reports is given this long before it is stopped,
    // so a backend that hangs cannot hold the queue for ever.
    static constexpr int DefaultPlayLimitMs = 5 * 60 * 1000;
    // Added to a known duration before the watchdog stops a sound that did not end by itself.
    static constexpr int DurationMarginMs = 5000;

    explicit NAudioPlayer(QObject *parent = nullptr);
    ~NAudioPlayer() override;

    // Enqueues the file for the sound number; starts it at once when nothing is playing.
    void play(QString path, int number);

    int getCurrentNumber() const { return m_currentNumber; }
    int queuedCount() const { return m_queue.size(); }
    QMediaPlayer *mediaPlayer() const { return m_player; }

    // Tests shorten the watchdog (a negative margin cuts a sound short of its length); the product keeps
    // DefaultPlayLimitMs and DurationMarginMs.
    void setPlayLimitsForTesting(int playLimitMs, int durationMarginMs);

signals:
    void soundStarted(int number);
    void soundFinished(int number);
    void soundNotfound(int number);
    void soundError(int number);

public slots:
    void stateChanged(QMediaPlayer::State newState);

private slots:
    void mediaError(QMediaPlayer::Error error);
    void handleFailure(quint64 serial);
    void durationChanged(qint64 duration);
    void watchdogExpired();

private:
    void startNext();
    void startNextWhenIdle();
    void finishCurrent();

    QMediaPlayer *m_player = nullptr;
    QTimer *m_watchdog = nullptr;
    QQueue<QPair<int, QString>> m_queue;
    int m_currentNumber = 0;
    bool m_startedReported = false;
    // Counts started sounds, so a late failure report cannot end the sound that followed.
    quint64 m_playSerial = 0;
    int m_playLimitMs = DefaultPlayLimitMs;
    int m_durationMarginMs = DurationMarginMs;
};
