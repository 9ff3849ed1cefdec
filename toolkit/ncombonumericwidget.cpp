/*
 * Keeps a double inside [minimum, maximum] and shows it with a fixed number of decimals. Program
 * setters re-clamp the value and at most redraw it; the step buttons, commit and typed text arrive
 * through the NAbstractComboWidget overrides. Commit and typed text emit valueChanged() with the
 * clamped number.
 */
#include "ncombonumericwidget.h"

#include <algorithm>
#include <cmath>

NComboNumericWidget::NComboNumericWidget(QGraphicsItem *parent) : NAbstractComboWidget(parent)
{
    setButtonLabels(QStringLiteral("-"), QStringLiteral("+"));
}

double NComboNumericWidget::clamped(double value) const
{
    // NaN or an infinity becomes 0 before clamping.
    if (!std::isfinite(value))
        value = 0;
    // A minimum above the maximum is a misconfiguration; the minimum wins rather than std::clamp's undefined result.
    return std::max(m_minimum, std::min(value, m_maximum));
}

QString NComboNumericWidget::format(double value) const
{
    // Example: precision 2 turns 3.14159 into "3.14".
    return QString::number(value, 'f', m_precision);
}

void NComboNumericWidget::setValue(double value)
{
    if (buttonHeld())
        return;
    m_value = clamped(value);
    setText(format(m_value));
}

void NComboNumericWidget::setMaximum(double maximum)
{
    m_maximum = maximum;
    m_value = clamped(m_value);
}

void NComboNumericWidget::setMinimum(double minimum)
{
    m_minimum = minimum;
    m_value = clamped(m_value);
}

void NComboNumericWidget::setStep(double step)
{
    m_step = step;
    m_value = clamped(m_value);
}

void NComboNumericWidget::setPrecision(int decimals)
{
    // Decimals are kept between 0 and 10; for example, 15 becomes 10.
    m_precision = std::clamp(decimals, 0, 10);
    m_value = clamped(m_value);
}

void NComboNumericWidget::stepUp()
{
    // Example: value 99.5, step 1 and maximum 100 give 100.5, which is clamped to 100.
    m_value = clamped(m_value + m_step);
    showUserText(format(m_value));
}

void NComboNumericWidget::stepDown()
{
    m_value = clamped(m_value - m_step);
    showUserText(format(m_value));
}

void NComboNumericWidget::commit()
{
    m_value = clamped(m_value);
    showUserText(format(m_value));
    emit valueChanged(m_value);
}

void NComboNumericWidget::textEdited(const QString &text)
{
    bool ok = false;
    // Text that is not a number counts as 0; for example, "abc" gives 0, which a minimum of 5 then
    // raises to 5.
    const double parsed = text.trimmed().toDouble(&ok);
    m_value = clamped(ok ? parsed : 0);
    // Shown through the guarded path: while the user is typing, the field keeps what was typed.
    setText(format(m_value));
    emit valueChanged(m_value);
}
