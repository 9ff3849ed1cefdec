#pragma once

// Bit control: an icon showing one bit of controller memory, as a still picture per state or as a picture
// sequence (looping, or played once and held on its last picture). Animations run only while the widget is
// visible. GUI thread only.

#include "niconwidget.h"

#include <QList>
#include <QStringList>

class BoolControlV1;
class QTimer;

class ExtBoolControl : public NIconWidget
{
    Q_OBJECT

public:
    explicit ExtBoolControl(QGraphicsItem *parent = nullptr);
    ~ExtBoolControl() override;

    void setControl(const BoolControlV1 *record);
    // Shows the record's bit: its picture sequence when it has one, else its still picture. A bit that did not
    // change leaves a running sequence alone.
    void updateControl(const BoolControlV1 *record);

    void playLoop(const QStringList &names, int interval);
    void playOnce(const QStringList &names, int interval);
    void stopAnimation();
    bool isAnimating() const;
    // While set, a sequence stops on its last picture instead of wrapping.
    void setStopAtEnd(bool stop);
    bool stopsAtEnd() const;
    int frameIndex() const;
    int frameCount() const;

    void onHidden() override;

public slots:
    void selectNextImage();

private:
    void play(const QStringList &names, int interval, bool once);

    QTimer *m_timer = nullptr;
    QList<QImage> m_frames;
    int m_index = 0;
    bool m_stopAtEnd = false;
    int m_state = -1;
    int m_interval = 0;
    bool m_onePass = false;
};
