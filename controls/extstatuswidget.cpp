/*
 * Drives the two-picture status icon from link states: setStatus shows the first picture and
 * cancels the timer on ConnectedStatus, otherwise arms one single-shot AwayDelayMs timer whose
 * timeout shows the second picture. m_shown mirrors which picture is up.
 */
#include "extstatuswidget.h"

#include "controlimages.h"
#include "statuscontrolv1.h"

#include <QTimer>

ExtStatusWidget::ExtStatusWidget(QGraphicsItem *parent) : NIconWidget(parent) {}

ExtStatusWidget::~ExtStatusWidget()
{
    stopTimer();
}

void ExtStatusWidget::setControl(const StatusControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    setImages(record->imageOn(), record->imageOff());
    adjustSize();
    setVisible(true);
}

void ExtStatusWidget::setImages(const QString &first, const QString &second)
{
    m_first = first;
    m_second = second;
    // New pictures always start from the first one.
    m_shown = 0;
    setImage(ControlImages::image(m_first));
}

void ExtStatusWidget::setStatus(int status)
{
    if (status == ConnectedStatus) {
        stopTimer();
        m_shown = 0;
        setImage(ControlImages::image(m_first));
        return;
    }
    // The 10 s count from the first status that is not "connected"; later ones must not restart it.
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(AwayDelayMs);
    connect(m_timer, &QTimer::timeout, this, &ExtStatusWidget::timerChangeEvent);
    m_timer->start();
}

bool ExtStatusWidget::isTimerRunning() const
{
    return m_timer && m_timer->isActive();
}

int ExtStatusWidget::shownImage() const
{
    return m_shown;
}

void ExtStatusWidget::timerChangeEvent()
{
    // Dropping the fired timer lets the next status that is not connected start a fresh count.
    stopTimer();
    m_shown = 1;
    setImage(ControlImages::image(m_second));
}

void ExtStatusWidget::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deletion is deferred because stopTimer also runs inside the timer's own timeout.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void ExtStatusWidget::onHidden()
{
    // Hiding cancels a pending switch; the picture already shown stays.
    stopTimer();
    NIconWidget::onHidden();
}
