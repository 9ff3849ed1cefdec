/*
 * Plays one stream at a time on a worker std::thread, which shares a PlayerSession with the player
 * through shared_ptr. open starts a session whose run loop calls playOnce. playOnce opens the
 * input under an interrupt deadline and posts contentDidOpened, then waits for play() to switch
 * the state to Playing. It then reads and decodes, keeping only the newest frame for deliverFrame
 * on the GUI thread. With reconnect on, run reports the camera down after each attempt and retries
 * with doubling delays. stop detaches the session from the player, then joins or detaches the
 * worker.
 */
#include "ffplayer.h"

#include "cameraurl.h"
#include "ffdecoder.h"
#include "medialogging.h"

#include <QMetaObject>
#include <QMutex>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

using Clock = std::chrono::steady_clock;

// Counts running workers, detached ones included. It goes up in open before the thread starts and
// down as run returns.
std::atomic<int> g_liveWorkers{0};

qint64 nowMs()
{
    // Steady-clock milliseconds, so deadlines are not moved by changes to the wall clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

struct InputCloser
{
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct PacketDeleter
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct DictionaryDeleter
{
    void operator()(AVDictionary *dict) const { av_dict_free(&dict); }
};

} // namespace

// What the worker thread shares with the player. Held by shared pointer: a worker that cannot be interrupted
// outlives stop() and must still find its flags.
class PlayerSession
{
public:
    // Guards owner, bound, latest and framePosted; wake waits on it too.
    std::mutex mutex;
    std::condition_variable wake;
    FFPlayer *owner = nullptr; // null once stopped: nothing more is posted
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> timedOut{false};
    std::atomic<bool> finished{false};
    // The steady-clock time in ms at which interrupt aborts the blocking FFmpeg call.
    std::atomic<qint64> deadline{0};
    // Holds FFPlayer::State as an int. The worker sets Opened and Closed; the GUI thread's play
    // moves Opened to Playing.
    std::atomic<int> state{FFPlayer::Closed};
    std::atomic<bool> reconnect{false};
    std::atomic<int> openTimeout{FFPlayer::DefaultOpenTimeout};
    std::atomic<int> readTimeout{FFPlayer::DefaultReadTimeout};
    std::atomic<int> firstRetry{FFPlayer::DefaultFirstRetry};
    std::atomic<int> maxRetry{FFPlayer::DefaultMaxRetry};
    std::atomic<int> decoded{0};
    // Counts frames that were overwritten before the GUI thread took them.
    std::atomic<int> replaced{0};
    QSize bound;             // under mutex
    FFVideoFramePtr latest;  // under mutex: the one picture waiting for the GUI thread
    bool framePosted = false; // under mutex
    // Written in open before the thread starts, then only read by the worker.
    QByteArray url;

    // Runs fn in the GUI thread, unless the player stopped listening.
    void post(std::function<void(FFPlayer *)> fn)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Checked under the lock that stop uses to clear owner, so no call is queued once stop has
        // taken the lock.
        if (!owner)
            return;
        FFPlayer *player = owner;
        // With the player as context object, Qt drops the queued call if the player is destroyed
        // before it runs.
        QMetaObject::invokeMethod(player, [player, fn]() { fn(player); }, Qt::QueuedConnection);
    }

    // Sleeps up to ms, or less when stop is requested.
    void pause(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns at once when stop is already requested; stop's notify_all ends the wait early.
        wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopRequested.load(); });
    }

    // FFmpeg polls this during blocking calls; a non-zero result aborts the call. timedOut ends
    // playOnce's read loop.
    static int interrupt(void *opaque)
    {
        auto *s = static_cast<PlayerSession *>(opaque);
        if (s->stopRequested.load())
            return 1;
        if (nowMs() >= s->deadline.load()) {
            s->timedOut = true;
            return 1;
        }
        return 0;
    }

    void run(const std::shared_ptr<PlayerSession> &self);
    bool playOnce();
};

class FFPlayerPrivate
{
public:
    std::shared_ptr<PlayerSession> session;
    std::thread worker;
    bool reconnect = false;
    bool cameraDown = false;
    QSize bound;
    int openTimeout = FFPlayer::DefaultOpenTimeout;
    int readTimeout = FFPlayer::DefaultReadTimeout;
    int firstRetry = FFPlayer::DefaultFirstRetry;
    int maxRetry = FFPlayer::DefaultMaxRetry;
    int decodedBefore = 0;
    int replacedBefore = 0;

    static void setCameraDown(FFPlayer *player, bool down)
    {
        if (player->d->cameraDown == down)
            return;
        player->d->cameraDown = down;
        emit player->cameraDownChanged(down);
    }
};

void PlayerSession::run(const std::shared_ptr<PlayerSession> &self)
{
    Q_UNUSED(self); // keeps the session alive for as long as the thread runs
    // Example with firstRetry 500 and maxRetry 4000: failed attempts wait 500, 1000, 2000, 4000,
    // 4000 ms. An attempt that opened starts again from 500.
    int delay = firstRetry;
    while (!stopRequested) {
        const bool opened = playOnce();
        if (stopRequested || !reconnect)
            break;
        PlayerSession *me = this;
        // The session check keeps an old session from marking the camera of a newer one down.
        post([me](FFPlayer *player) {
            if (player->d->session.get() == me)
                FFPlayerPrivate::setCameraDown(player, true);
        });
        if (opened)
            delay = firstRetry;
        pause(delay);
        delay = qMin(maxRetry.load(), delay * 2);
    }
    // Set last, so open and stop can tell that the thread is about to exit and can be joined.
    finished = true;
    --g_liveWorkers;
}

bool PlayerSession::playOnce()
{
    // Reset on each attempt, since the last one may have ended by time-out.
    timedOut = false;
    AVFormatContext *raw = avformat_alloc_context();
    if (!raw)
        return false;
    raw->interrupt_callback.callback = &PlayerSession::interrupt;
    raw->interrupt_callback.opaque = this;
    // Pictures go out as they arrive; nothing is held back to smooth the stream.
    raw->flags |= AVFMT_FLAG_NOBUFFER;

    AVDictionary *options = nullptr;
    const bool rtsp = url.startsWith("rtsp");
    if (rtsp) {
        av_dict_set(&options, "rtsp_transport", "tcp", 0);
        // Socket time-out in microseconds. Not set for RTMP, where "timeout" turns the client into a listener.
        av_dict_set(&options, "timeout", QByteArray::number(qint64(readTimeout) * 1000).constData(), 0);
    }
    // One second, in microseconds, for probing the stream.
    av_dict_set(&options, "analyzeduration", "1000000", 0);
    std::unique_ptr<AVDictionary, DictionaryDeleter> optionsOwner;

    // Each blocking step gets its own deadline.
    deadline = nowMs() + openTimeout;
    int rc = avformat_open_input(&raw, url.constData(), nullptr, &options);
    optionsOwner.reset(options);
    if (rc < 0) {
        // avformat_open_input frees the context when it fails.
        return false;
    }
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    deadline = nowMs() + openTimeout;
    // A stop during probing counts as an attempt that did not open.
    if (avformat_find_stream_info(input.get(), nullptr) < 0 || stopRequested)
        return false;

    state = FFPlayer::Opened;
    PlayerSession *me = this;
    post([me](FFPlayer *player) {
        if (player->d->session.get() != me)
            return;
        FFPlayerPrivate::setCameraDown(player, false);
        emit player->contentDidOpened();
    });

    FFDecoder decoder(input.get());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    QSize bound;
    while (packet && !timedOut && !stopRequested) {
        // Waits in 100 ms steps until play(); the deadline only matters inside FFmpeg calls.
        if (state != FFPlayer::Playing) {
            pause(100);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Copied under the lock for each packet, so a resize on the GUI thread applies from
            // the next packet.
            bound = this->bound;
        }
        decoder.setOutputBound(bound);
        // A camera that sends nothing for readTimeout makes interrupt abort the read and end the
        // session.
        deadline = nowMs() + readTimeout;
        if (av_read_frame(input.get(), packet.get()) < 0)
            break;
        const QList<FFVideoFramePtr> frames = decoder.decode(packet.get());
        av_packet_unref(packet.get());
        if (frames.isEmpty())
            continue;
        decoded += frames.size();
        bool postNeeded = false;
        {
            // Newest picture wins: a slow GUI thread finds one picture waiting, never a queue of them.
            std::lock_guard<std::mutex> lock(mutex);
            // Example: two new frames while one is still waiting gives replaced += 1 + 1 = 2.
            replaced += frames.size() - 1 + (latest ? 1 : 0);
            latest = frames.last();
            // Only the first frame since the last delivery posts; later frames overwrite latest
            // and go out with that same pending call.
            postNeeded = !framePosted;
            framePosted = true;
        }
        if (postNeeded) {
            post([me](FFPlayer *player) {
                if (player->d->session.get() == me)
                    player->deliverFrame();
            });
        }
    }

    // Closing the input gets its own deadline, so interrupt also bounds it.
    deadline = nowMs() + openTimeout;
    input.reset();
    state = FFPlayer::Closed;
    post([me](FFPlayer *player) {
        if (player->d->session.get() == me)
            emit player->contentDidClosed();
    });
    // True once the stream opened, so run starts its retry delay from firstRetry again.
    return true;
}

FFPlayer::FFPlayer(QObject *parent) : QObject(parent), d(new FFPlayerPrivate)
{
    // A function-local static, so registration and network init happen once for all players.
    static const bool once = [] {
        qRegisterMetaType<FFVideoFramePtr>("FFVideoFramePtr");
        avformat_network_init();
        return true;
    }();
    Q_UNUSED(once);
    // Sets FFmpeg's log level for the whole process on every construction.
    av_log_set_level(AV_LOG_QUIET);
}

FFPlayer::~FFPlayer()
{
    stop();
}

void FFPlayer::open(const QUrl &url)
{
    // One session at a time: open does nothing while the current worker still runs.
    if (d->session && !d->session->finished)
        return;
    // A finished worker is joined before its std::thread is replaced, since assigning to a
    // joinable thread terminates the program.
    if (d->worker.joinable())
        d->worker.join();
    auto session = std::make_shared<PlayerSession>();
    session->owner = this;
    // FullyEncoded keeps the percent-encoded credentials as FFmpeg expects them.
    session->url = url.toString(QUrl::FullyEncoded).toUtf8();
    session->reconnect = d->reconnect;
    session->bound = d->bound;
    session->openTimeout = d->openTimeout;
    session->readTimeout = d->readTimeout;
    session->firstRetry = d->firstRetry;
    session->maxRetry = d->maxRetry;
    d->session = session;
    qCDebug(lcMedia) << "stream opened" << CameraUrl::forLog(url);
    ++g_liveWorkers;
    // The thread holds its own copy of the shared_ptr.
    d->worker = std::thread([session] { session->run(session); });
}

void FFPlayer::play()
{
    if (!d->session)
        return;
    int expected = Opened;
    // Only Opened becomes Playing; in Closed or Playing nothing changes, so a play before the
    // stream opens has no effect.
    d->session->state.compare_exchange_strong(expected, Playing);
}

void FFPlayer::stop()
{
    const std::shared_ptr<PlayerSession> session = d->session;
    if (!session)
        return;
    {
        std::lock_guard<std::mutex> lock(session->mutex);
        session->owner = nullptr;
        session->stopRequested = true;
        // Once owner is cleared under the lock, no more calls are posted; the waiting frame is
        // dropped.
        session->latest.reset();
    }
    session->wake.notify_all();
    // Folded into the totals, so decodedFrames and replacedFrames count across sessions.
    d->decodedBefore += session->decoded;
    d->replacedBefore += session->replaced;
    // FFmpeg looks at the interrupt callback every 100 ms while it waits on a socket, and a name lookup never:
    // the GUI thread waits a little less than that and leaves a worker that is still inside FFmpeg to finish on
    // its own. It holds the session, not the player, and posts nothing any more.
    const auto until = Clock::now() + std::chrono::milliseconds(90);
    while (!session->finished && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A finished worker is joined; any other is detached and keeps the session through its own
    // shared_ptr.
    if (session->finished)
        d->worker.join();
    else
        d->worker.detach();
    // Calls already queued compare their session with the current one, find no match and do
    // nothing.
    d->session.reset();
    FFPlayerPrivate::setCameraDown(this, false);
}

void FFPlayer::setReconnect(bool reconnect)
{
    d->reconnect = reconnect;
    // A running session's loop reads this after its current attempt.
    if (d->session)
        d->session->reconnect = reconnect;
}

bool FFPlayer::reconnect() const { return d->reconnect; }

FFPlayer::State FFPlayer::state() const
{
    return d->session ? State(d->session->state.load()) : Closed;
}

bool FFPlayer::isRunning() const { return d->session && !d->session->finished; }
bool FFPlayer::isCameraDown() const { return d->cameraDown; }
int FFPlayer::liveWorkers() { return g_liveWorkers.load(); }

int FFPlayer::pendingFrames() const
{
    if (!d->session)
        return 0;
    std::lock_guard<std::mutex> lock(d->session->mutex);
    // At most one frame waits at any time.
    return d->session->latest ? 1 : 0;
}

int FFPlayer::decodedFrames() const { return d->decodedBefore + (d->session ? d->session->decoded.load() : 0); }
int FFPlayer::replacedFrames() const { return d->replacedBefore + (d->session ? d->session->replaced.load() : 0); }

void FFPlayer::setOutputBound(const QSize &bound)
{
    d->bound = bound;
    if (d->session) {
        std::lock_guard<std::mutex> lock(d->session->mutex);
        // Set under the lock because the worker reads it before each packet.
        d->session->bound = bound;
    }
}

// At least 100 ms; used from the next open, which copies it into the session.
void FFPlayer::setOpenTimeout(int ms) { d->openTimeout = qMax(100, ms); }
void FFPlayer::setReadTimeout(int ms) { d->readTimeout = qMax(100, ms); }

void FFPlayer::setRetryDelays(int firstMs, int maxMs)
{
    d->firstRetry = qMax(10, firstMs);
    // Example: setRetryDelays(5, 2) gives 10 and 10.
    d->maxRetry = qMax(d->firstRetry, maxMs);
}

void FFPlayer::deliverFrame()
{
    FFVideoFramePtr frame;
    {
        std::lock_guard<std::mutex> lock(d->session->mutex);
        // Runs on the GUI thread only through a post whose session check passed. Clearing
        // framePosted lets the worker post again for its next frame.
        frame.swap(d->session->latest);
        d->session->framePosted = false;
    }
    if (frame)
        emit updateVideoFrame(frame);
}
