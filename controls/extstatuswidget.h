#pragma once

// Status icon: shows its first picture while the controller link is connected and switches to the second one
// only after the link has been away for 10 s, so a short reconnect does not flash the alarm picture.
// GUI thread only.

#include "niconwidget.h"

class StatusControlV1;
class QTimer;

class ExtStatusWidget : public NIconWidget
{
    Q_OBJECT

public:
    // The socket state that means "connected".
    static constexpr int ConnectedStatus = 3;
    static constexpr int AwayDelayMs = 10000;

    explicit ExtStatusWidget(QGraphicsItem *parent = nullptr);
    ~ExtStatusWidget() override;

    void setControl(const StatusControlV1 *record);
    void setImages(const QString &first, const QString &second);
    void setStatus(int status);
    bool isTimerRunning() const;
    // 0 while the first picture is shown, 1 for the second.
    int shownImage() const;

    void onHidden() override;

public slots:
    void timerChangeEvent();

private:
    void stopTimer();

    QString m_first;
    QString m_second;
    QTimer *m_timer = nullptr;
    int m_shown = 0;
};
