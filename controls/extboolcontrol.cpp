#include "extboolcontrol.h"

#include "boolcontrolv1.h"
#include "controlimages.h"
#include "nfontprovider.h"

#include <QTimer>

namespace {
// A record's zero interval would make the timer spin on every event loop pass.
constexpr int kMinInterval = 20;
} // namespace

ExtBoolControl::ExtBoolControl(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtBoolControl::~ExtBoolControl()
{
    stopAnimation();
}

void ExtBoolControl::setControl(const BoolControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    m_interval = record->interval();
    m_onePass = record->onePass();
    setFont(NFontProvider::font(NFontProvider::Small));
    setTextColor(Qt::white);
    setCaptionBox(true);
    setCaption(record->textB());
    setMode(record->textB().isEmpty() ? IconOnly : IconWithCaption);
    setImage(ControlImages::image(record->imageOff()));
    adjustSize();
    setVisible(true);
}

void ExtBoolControl::updateControl(const BoolControlV1 *record)
{
    if (!record)
        return;
    const int state = record->value() ? 1 : 0;
    // Every poll repeats the state; restarting the sequence each time would freeze it on its first picture.
    if (state == m_state)
        return;
    m_state = state;
    const QMap<int, QString> &sequence = state ? record->onImages() : record->offImages();
    if (sequence.isEmpty()) {
        stopAnimation();
        setImage(ControlImages::image(state ? record->imageOn() : record->imageOff()));
        return;
    }
    const QStringList names = sequence.values();
    if (m_onePass)
        playOnce(names, m_interval);
    else
        playLoop(names, m_interval);
}

void ExtBoolControl::playLoop(const QStringList &names, int interval)
{
    play(names, interval, false);
}

void ExtBoolControl::playOnce(const QStringList &names, int interval)
{
    play(names, interval, true);
}

void ExtBoolControl::play(const QStringList &names, int interval, bool once)
{
    stopAnimation();
    m_stopAtEnd = once;
    for (const QString &name : names) {
        const QImage frame = ControlImages::image(name);
        if (!frame.isNull())
            m_frames.append(frame);
    }
    if (m_frames.isEmpty())
        return;
    m_index = 0;
    m_timer = new QTimer(this);
    m_timer->setInterval(qMax(kMinInterval, interval));
    connect(m_timer, &QTimer::timeout, this, &ExtBoolControl::selectNextImage);
    m_timer->start();
    selectNextImage();
}

void ExtBoolControl::stopAnimation()
{
    if (m_timer) {
        m_timer->stop();
        // The last frame stops the sequence from inside the timer's own timeout.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_frames.clear();
    m_index = 0;
}

bool ExtBoolControl::isAnimating() const
{
    return m_timer != nullptr;
}

void ExtBoolControl::setStopAtEnd(bool stop)
{
    m_stopAtEnd = stop;
}

bool ExtBoolControl::stopsAtEnd() const
{
    return m_stopAtEnd;
}

int ExtBoolControl::frameIndex() const
{
    return m_index;
}

int ExtBoolControl::frameCount() const
{
    return m_frames.size();
}

void ExtBoolControl::selectNextImage()
{
    if (m_frames.isEmpty())
        return;
    setImage(m_frames.at(m_index));
    ++m_index;
    if (m_index < m_frames.size())
        return;
    if (m_stopAtEnd) {
        // The last picture stays on screen; only the sequence is dropped.
        stopAnimation();
        return;
    }
    m_index = 0;
}

void ExtBoolControl::onHidden()
{
    stopAnimation();
    // Shown again, the next update must start the sequence afresh.
    m_state = -1;
    NIconWidget::onHidden();
}
