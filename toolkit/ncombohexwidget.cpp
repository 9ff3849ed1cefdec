/*
 * Keeps an int value inside [minimum, maximum] and shows it as upper-case hexadecimal. Setters
 * called by the program show the value with setText() and emit nothing. The step buttons, commit
 * and typed text arrive through the NAbstractComboWidget overrides; commit and typed text emit
 * valueChanged() with the hex string.
 */
#include "ncombohexwidget.h"

#include <algorithm>

NComboHexWidget::NComboHexWidget(QGraphicsItem *parent) : NAbstractComboWidget(parent)
{
    setButtonLabels(QStringLiteral("-"), QStringLiteral("+"));
}

int NComboHexWidget::parseHex(const QString &text)
{
    // Examples: "0x1f" loses its prefix and parses to 31; "zz" fails and gives 0; "FFFFFFFFFF"
    // exceeds int and is clamped to INT_MAX.
    bool ok = false;
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    const qint64 v = t.toLongLong(&ok, 16);
    if (!ok)
        return 0;
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

QString NComboHexWidget::hexValue() const
{
    // Example: 255 becomes "FF".
    return QString::number(m_value, 16).toUpper();
}

int NComboHexWidget::clamped(qint64 value) const
{
    // Steps are computed in 64 bits so that stepping near the int limits cannot overflow.
    return int(std::max<qint64>(m_minimum, std::min<qint64>(value, m_maximum)));
}

void NComboHexWidget::setValue(int value)
{
    // While a step button is held, program updates are dropped so they cannot overwrite the value
    // being stepped.
    if (buttonHeld())
        return;
    m_value = clamped(value);
    setText(hexValue());
}

void NComboHexWidget::setValue(const QString &hex)
{
    setValue(parseHex(hex));
}

void NComboHexWidget::setMaximum(const QString &hex)
{
    setMaximum(parseHex(hex));
}

void NComboHexWidget::setMaximum(int maximum)
{
    // Changing a bound re-clamps the stored value but does not redraw the field.
    m_maximum = maximum;
    m_value = clamped(m_value);
}

void NComboHexWidget::setMinimum(const QString &hex)
{
    setMinimum(parseHex(hex));
}

void NComboHexWidget::setMinimum(int minimum)
{
    m_minimum = minimum;
    m_value = clamped(m_value);
}

void NComboHexWidget::setStep(int step)
{
    m_step = step;
    m_value = clamped(m_value);
}

void NComboHexWidget::stepUp()
{
    // Example: value 0xFE, step 4 and maximum 0xFF give 0x102, which is clamped to 0xFF.
    m_value = clamped(qint64(m_value) + m_step);
    showUserText(hexValue());
}

void NComboHexWidget::stepDown()
{
    m_value = clamped(qint64(m_value) - m_step);
    showUserText(hexValue());
}

void NComboHexWidget::commit()
{
    m_value = clamped(m_value);
    showUserText(hexValue());
    emit valueChanged(hexValue());
}

void NComboHexWidget::textEdited(const QString &text)
{
    // Typed text is parsed, clamped and shown again in its canonical hex form.
    m_value = clamped(parseHex(text));
    setText(hexValue());
    emit valueChanged(hexValue());
}
