/*
 * Exercises NAudioPlayer, which plays numbered sound files one at a time from a queue and reports
 * each number as started, finished or not found. The last test also checks that these reports
 * reach a Modbus controller through ControlerData. Short, long, invalid and missing wave files are
 * prepared once in a temporary directory. A Recorder captures the signals as text in arrival
 * order, so whole sequences can be compared. The QTRY macros spin the event loop until the
 * expected value appears or the timeout passes, and the last test reads the sound state out of the
 * write requests that a FakeModbusServer receives.
 */
#include "controlerdata.h"
#include "fakemodbusserver.h"
#include "naudioplayer.h"

#include <QtTest>

namespace {

// Base of the controller's register block, added to both register numbers used below.
constexpr int Offset = 0x100;
constexpr quint16 KeyX = 6407;
constexpr int SoundStateRegister = Offset + 17; // header bytes 34..35

// A mono 16-bit PCM wave file of silence lasting ms milliseconds.
bool writeWav(const QString &path, int ms)
{
    // At 8000 samples per second and two bytes per sample, 150 ms gives 1200 samples, which is
    // 2400 bytes of zeros.
    const quint32 rate = 8000;
    const QByteArray samples(int(rate * quint32(ms) / 1000) * 2, '\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Tags are written straight to the file and numbers go through the stream. Both reach the same
    // device in call order, with numbers in the little-endian order that WAV uses.
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    file.write("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 bytes of the fmt
    // chunk, 8 bytes of the data chunk header, then the samples.
    out << quint32(36 + samples.size());
    file.write("WAVEfmt ");
    // The fmt chunk holds size 16, format 1 (PCM), one channel, the sample rate, byte rate rate*2,
    // block align 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    file.write("data");
    out << quint32(samples.size());
    file.write(samples);
    // Returns false for a failed write as well as for a failed open.
    return file.error() == QFile::NoError;
}

// Every report of the player, in order, as "started 1", "finished 1", "notfound 2".
class Recorder : public QObject
{
public:
    explicit Recorder(NAudioPlayer *player)
    {
        connect(player, &NAudioPlayer::soundStarted, this,
                [this](int n) { events << QStringLiteral("started %1").arg(n); });
        connect(player, &NAudioPlayer::soundFinished, this,
                [this](int n) { events << QStringLiteral("finished %1").arg(n); });
        connect(player, &NAudioPlayer::soundNotfound, this,
                [this](int n) { events << QStringLiteral("notfound %1").arg(n); });
        // Errors are kept apart from events, so event sequences compare the same whether or not
        // the backend also reports an error.
        connect(player, &NAudioPlayer::soundError, this, [this](int n) { errors << n; });
    }
    QStringList events;
    QList<int> errors;
};

} // namespace

class TestNAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void stateMetaTypeIsRegistered();
    void twoRequestsPlayInOrderEachStartedAndFinished();
    void requestWhilePlayingWaitsInTheQueue();
    void missingFilesAreReportedAndTheQueueMovesOn_data();
    void missingFilesAreReportedAndTheQueueMovesOn();
    void unplayableFileEndsAsFinishedAndTheQueueMovesOn();
    void soundOutlastingItsLengthIsStoppedAndReportedFinished();
    void destroyingWhilePlayingReportsNothing();
    void reportsReachTheControllerAsSoundStates();

private:
    QString wav(const QString &name) const { return dir.filePath(name); }
    // Deleted with its files when the test object is destroyed.
    QTemporaryDir dir;
};

void TestNAudioPlayer::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(writeWav(wav("short.wav"), 150));
    QVERIFY(writeWav(wav("other.wav"), 250));
    // Thirty seconds is longer than any 20 s wait below, so this sound is still playing whenever a
    // test acts on it.
    QVERIFY(writeWav(wav("long.wav"), 30000));
    QFile garbage(wav("garbage.wav"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no sound file, only text that claims to be one");
    garbage.close();
    // A directory with a sound file's name must be reported as not found, like a missing file.
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
}

void TestNAudioPlayer::stateMetaTypeIsRegistered()
{
    NAudioPlayer player;
    // A queued call can carry the state only if its type is known to the meta-type system.
    // processEvents then delivers the queued call.
    QVERIFY(QMetaType::type("QMediaPlayer::State") != QMetaType::UnknownType);
    // The slot can be reached through a queued connection carrying the state.
    QVERIFY(QMetaObject::invokeMethod(&player, "stateChanged", Qt::QueuedConnection,
                                      Q_ARG(QMediaPlayer::State, QMediaPlayer::StoppedState)));
    QCoreApplication::processEvents();
}

void TestNAudioPlayer::twoRequestsPlayInOrderEachStartedAndFinished()
{
    NAudioPlayer player;
    Recorder rec(&player);
    player.play(wav("short.wav"), 1);
    player.play(wav("other.wav"), 2);
    const QStringList expected{"started 1", "finished 1", "started 2", "finished 2"};
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, expected, 20000);
    // A current number of 0 means nothing is playing.
    QCOMPARE(player.getCurrentNumber(), 0);
    QCOMPARE(player.queuedCount(), 0);
    // The player is idle again: a later request starts at once.
    player.play(wav("short.wav"), 5);
    QTRY_COMPARE_WITH_TIMEOUT(rec.events.size(), 6, 20000);
    QCOMPARE(rec.events.mid(4), (QStringList{"started 5", "finished 5"}));
}

void TestNAudioPlayer::requestWhilePlayingWaitsInTheQueue()
{
    NAudioPlayer player;
    Recorder rec(&player);
    player.play(wav("long.wav"), 3);
    // The first request starts at once, before any event is processed, while later requests only
    // join the queue.
    QCOMPARE(player.getCurrentNumber(), 3);
    player.play(wav("short.wav"), 4);
    player.play(wav("short.wav"), 6);
    QCOMPARE(player.getCurrentNumber(), 3);
    QCOMPARE(player.queuedCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, QStringList{"started 3"}, 20000);
    // Stopping the backend directly counts as the end of sound 3, so the queued sounds then follow
    // in request order.
    player.mediaPlayer()->stop();
    const QStringList expected{"started 3", "finished 3", "started 4", "finished 4", "started 6", "finished 6"};
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, expected, 20000);
}

void TestNAudioPlayer::missingFilesAreReportedAndTheQueueMovesOn_data()
{
    QTest::addColumn<QStringList>("files"); // in request order, numbered 1, 2, 3 ...
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("missing alone") << QStringList{"none.wav"} << QStringList{"notfound 1"};
    QTest::newRow("missing first, then a sound")
        << QStringList{"none.wav", "short.wav"} << QStringList{"notfound 1", "started 2", "finished 2"};
    QTest::newRow("missing while another plays")
        << QStringList{"short.wav", "none.wav", "other.wav"}
        << QStringList{"started 1", "finished 1", "notfound 2", "started 3", "finished 3"};
    QTest::newRow("two missing in a row")
        << QStringList{"short.wav", "none.wav", "gone.wav", "short.wav"}
        << QStringList{"started 1", "finished 1", "notfound 2", "notfound 3", "started 4", "finished 4"};
    QTest::newRow("a folder is no sound file")
        << QStringList{"folder.wav", "short.wav"} << QStringList{"notfound 1", "started 2", "finished 2"};
    // An empty QString is passed as the path instead of a path into the temporary directory.
    QTest::newRow("empty path") << QStringList{"", "short.wav"} << QStringList{"notfound 1", "started 2", "finished 2"};
}

void TestNAudioPlayer::missingFilesAreReportedAndTheQueueMovesOn()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    NAudioPlayer player;
    Recorder rec(&player);
    for (int i = 0; i < files.size(); ++i)
        player.play(files.at(i).isEmpty() ? QString() : wav(files.at(i)), i + 1);
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, expected, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(player.getCurrentNumber(), 0, 20000);
    QCOMPARE(player.queuedCount(), 0);
    // A missing file is reported only as not found, never as an error.
    QVERIFY(rec.errors.isEmpty());
}

void TestNAudioPlayer::unplayableFileEndsAsFinishedAndTheQueueMovesOn()
{
    NAudioPlayer player;
    Recorder rec(&player);
    player.play(wav("garbage.wav"), 7);
    player.play(wav("short.wav"), 8);
    // The backend may or may not show the refused file as playing for a moment.
    QTRY_VERIFY_WITH_TIMEOUT(rec.events.endsWith("finished 8"), 20000);
    QStringList events = rec.events;
    events.removeAll("started 7");
    // A refused file ends as finished rather than not found, and the next sound still plays.
    QCOMPARE(events, (QStringList{"finished 7", "started 8", "finished 8"}));
    // Any error report names the refused file, never the sound after it.
    for (int n : qAsConst(rec.errors))
        QCOMPARE(n, 7);
}

void TestNAudioPlayer::soundOutlastingItsLengthIsStoppedAndReportedFinished()
{
    NAudioPlayer player;
    Recorder rec(&player);
    // A 30 s sound allowed 29.7 s less than its length: as if the sink had stalled.
    player.setPlayLimitsForTesting(300, -29700);
    player.play(wav("long.wav"), 9);
    player.play(wav("short.wav"), 10);
    // Sound 9 is ended by the limit long before its 30 s are up, then sound 10 plays normally
    // within the 20 s wait.
    const QStringList expected{"started 9", "finished 9", "started 10", "finished 10"};
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, expected, 20000);
}

void TestNAudioPlayer::destroyingWhilePlayingReportsNothing()
{
    auto *player = new NAudioPlayer;
    Recorder rec(player);
    player->play(wav("long.wav"), 11);
    player->play(wav("short.wav"), 12);
    QTRY_COMPARE_WITH_TIMEOUT(rec.events, QStringList{"started 11"}, 20000);
    // Deleting the player while sound 11 plays must neither emit finished 11 nor start the queued
    // sound 12.
    delete player;
    // Gives any queued or delayed signal time to arrive before the check.
    QTest::qWait(100);
    QCOMPARE(rec.events, QStringList{"started 11"});
}

void TestNAudioPlayer::reportsReachTheControllerAsSoundStates()
{
    FakeModbusServer server;
    QVERIFY(server.listen());
    QByteArray key;
    // The key goes into the image low byte first, the same order in which the image stores every
    // register.
    key.append(char(KeyX & 0xFF)).append(char(KeyX >> 8));
    server.setImage(Offset + 19, key);                                // header bytes 38..39 show the panel's access key
    server.setImage(SoundStateRegister, QByteArray::fromHex("5a00")); // byte 34 belongs to the controller

    // Byte 35 as written by each sound-state write, in order.
    QList<int> states;
    connect(&server, &FakeModbusServer::requestReceived, this, [&states](const QByteArray &frame) {
        // Keeps only Write Multiple Registers requests (function 16) aimed at the sound-state
        // register. Byte 7 is the function, bytes 8..9 are the start address, and byte 13 is the
        // first data byte after the quantity and byte count.
        if (frame.size() >= 15 && quint8(frame.at(7)) == 16 && quint8(frame.at(8)) == (SoundStateRegister >> 8) &&
            quint8(frame.at(9)) == (SoundStateRegister & 0xFF))
            states.append(quint8(frame.at(13))); // register sent high byte first: byte 35
    });

    ControlerData link;
    link.setIpAdressAndPort(QStringLiteral("127.0.0.1"), server.port());
    link.setIpAdress2(QStringLiteral("127.0.0.1"));
    link.setTimingsForTesting(300, 60000);
    link.SetControlerOffset(Offset);
    link.SetControlerKeyX(short(KeyX));
    int ticks = 0;
    // The connection is queued onto the test object, so ticks is changed only from the main
    // thread's event loop, whatever thread emits.
    connect(
        &link, &ControlerData::ReadyUpdateAlerts, this, [&ticks](const ReservVariables &) { ++ticks; },
        Qt::QueuedConnection);
    link.start();
    QMetaObject::invokeMethod(&link, [l = &link] { l->SetUpdateTimeout(100); }, Qt::QueuedConnection);
    // The test waits for the link to report a poll and then to be authorized, and only then plays
    // any sound.
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(link.isAuthorized(), 10000);

    // The main window's wiring: each report is invoked, queued, on the controller object.
    NAudioPlayer player;
    connect(&player, &NAudioPlayer::soundStarted, &link, [&link](int n) { link.SoundStarted(n); });
    connect(&player, &NAudioPlayer::soundFinished, &link, [&link](int n) { link.SoundStoped(n); });
    connect(&player, &NAudioPlayer::soundNotfound, &link, [&link](int n) { link.SoundNotfound(n); });
    Recorder rec(&player);

    player.play(wav("short.wav"), 21);
    // Sound 21 writes state 1 when it starts and state 2 when it finishes, each in its own write
    // request.
    QTRY_COMPARE_WITH_TIMEOUT(states, (QList<int>{1, 2}), 20000);
    // Byte 34 keeps the controller's 5a while byte 35 carries the last state.
    QTRY_COMPARE_WITH_TIMEOUT(server.image(SoundStateRegister, 2).toHex(), QByteArray("5a02"), 10000);

    player.play(wav("none.wav"), 22);
    // A missing file adds one write of state 3 and no start or finish.
    QTRY_COMPARE_WITH_TIMEOUT(states, (QList<int>{1, 2, 3}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(server.image(SoundStateRegister, 2).toHex(), QByteArray("5a03"), 10000);
    QCOMPARE(rec.events, (QStringList{"started 21", "finished 21", "notfound 22"}));

    // terminateMainThread is queued to the link object before quit() and wait() stop its thread.
    // wait returns false, failing the test, if the thread is still running after 10 s.
    QMetaObject::invokeMethod(&link, [l = &link] { l->terminateMainThread(); }, Qt::QueuedConnection);
    link.quit();
    QVERIFY(link.wait(10000));
}

// Creates only a QCoreApplication, whose event loop the playback and socket waits spin.
QTEST_GUILESS_MAIN(TestNAudioPlayer)
#include "tst_naudioplayer.moc"
