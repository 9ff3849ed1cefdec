#pragma once

#include "nabstractcombowidget.h"

// Step editor for a decimal number within [minimum, maximum], shown with a fixed number of decimals.
// GUI thread only.
class NComboNumericWidget : public NAbstractComboWidget
{
    Q_OBJECT

public:
    explicit NComboNumericWidget(QGraphicsItem *parent = nullptr);

    double value() const { return m_value; }
    // From the program: clamped, shown, not emitted; dropped while a button is held.
    void setValue(double value);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double step() const { return m_step; }
    void setStep(double step);
    int precision() const { return m_precision; }
    void setPrecision(int decimals);

signals:
    void valueChanged(double value);

protected:
    void stepUp() override;
    void stepDown() override;
    void commit() override;
    void textEdited(const QString &text) override;

private:
    double clamped(double value) const;
    QString format(double value) const;

    double m_value = 0;
    double m_maximum = 100.0;
    double m_minimum = 0.0;
    double m_step = 1.0;
    int m_precision = 0;
};
