#pragma once

// Thermostat control: the set-point step editor, the measured temperature, the heating level bar and a caption.
// The controller counts the set-point in steps of 0.2 degrees Celsius. GUI thread only.

#include "nbasewidget.h"

#include <memory>

class HeatControlV1;
class NComboNumericWidget;
class NGridLayout;
class NLabelWidget;
class NProgressWidget;
class ExtHeatWidgetPrivate;

class ExtHeatWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtHeatWidget(QGraphicsItem *parent = nullptr);
    ~ExtHeatWidget() override;

    void setControl(const HeatControlV1 *record);
    // Measured temperature from the record, set-point from its byte 1, heating level from its byte 3.
    void updateControl(const HeatControlV1 *record);
    // temperature in degrees; setpoint in controller steps of 0.2 degrees; level 0..100.
    void updateHeat(double temperature, int setpoint, int level);

    void setCaption(const QString &text);
    QString caption() const;
    QString temperatureText() const;
    double setpoint() const;
    int heatingLevel() const;
    void setShowRound(bool show);
    void setBackgroundImage(const QImage &image);

    NComboNumericWidget *editor() const;
    NGridLayout *grid() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void ValueChange(int value);

private:
    void editorChanged(double value);

    const std::unique_ptr<ExtHeatWidgetPrivate> d;
};
