#pragma once

#include "nabstractcombowidget.h"

// Step editor for an integer within [minimum, maximum], shown and typed as upper-case hexadecimal.
// GUI thread only.
class NComboHexWidget : public NAbstractComboWidget
{
    Q_OBJECT

public:
    explicit NComboHexWidget(QGraphicsItem *parent = nullptr);

    int value() const { return m_value; }
    QString hexValue() const;
    void setValue(int value);
    // Text that is not hexadecimal counts as 0.
    void setValue(const QString &hex);
    int maximum() const { return m_maximum; }
    void setMaximum(const QString &hex);
    void setMaximum(int maximum);
    int minimum() const { return m_minimum; }
    void setMinimum(const QString &hex);
    void setMinimum(int minimum);
    int step() const { return m_step; }
    void setStep(int step);

    static int parseHex(const QString &text);

signals:
    void valueChanged(QString value);

protected:
    void stepUp() override;
    void stepDown() override;
    void commit() override;
    void textEdited(const QString &text) override;

private:
    int clamped(qint64 value) const;

    int m_value = 0;
    int m_maximum = 100;
    int m_minimum = 0;
    int m_step = 1;
};
