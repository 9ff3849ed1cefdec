/*
 * Declares the busy indicator: appearance settings, the started flag, the current index and the
 * QTimer whose timeout drives timerAnimate. onShown and onHidden override base slots so visibility
 * changes start or stop the timer.
 */
#pragma once

#include "ngraphicswidget.h"

#include <QColor>
#include <QTimer>

// Busy indicator: a ring of elements with a fading trail that turns while started and visible. GUI thread only.
class NSpinWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    enum Style
    {
        Bars = 0,
        Dots = 1
    };
    Q_ENUM(Style)

    explicit NSpinWidget(QGraphicsItem *parent = nullptr);

    void start();
    void stop();
    bool isStarted() const { return m_started; }
    // True only while the timer runs, which updateTimer allows only when started and visible.
    bool isAnimating() const { return m_timer.isActive(); }
    int elements() const { return m_elements; }
    void setElements(int count);
    qreal revolutionsPerSecond() const { return m_revolutions; }
    void setRevolutionsPerSecond(qreal revolutions);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setStyle(Style style);
    Style style() const { return m_style; }
    void setReversed(bool reversed);
    void setTrailFraction(qreal fraction);
    void setMinimumOpacity(qreal opacity);
    int currentElement() const { return m_current; }
    // Tick interval in milliseconds.
    int period() const { return m_timer.interval(); }
    // Opacity of element i for the current frame.
    qreal elementOpacity(int index) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void timerAnimate();
    void onShown() override;
    void onHidden() override;

private:
    void updateTimer();

    int m_elements = 12;
    // Element length and width measured for a 40 px indicator; paint scales them with the item.
    qreal m_length = 7;
    qreal m_width = 7;
    // Share of the elements that form the fading trail, clamped to 0..1.
    qreal m_trail = 0.7;
    qreal m_minOpacity = 0;
    qreal m_revolutions = 0.5;
    QColor m_color = Qt::white;
    Style m_style = Bars;
    bool m_reversed = false;
    bool m_started = false;
    // Index of the fully lit element, kept in [0, m_elements).
    int m_current = 0;
    QTimer m_timer;
};
