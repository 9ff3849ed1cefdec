#pragma once

// PIN pad: a display over a keypad of digits, backspace and Enter; Enter reports the entered number to the
// controller and clears the display. GUI thread only.

#include "nbasewidget.h"

#include <memory>

class PincodeControlV1;
class ExtToolWidget;
class NGridLayout;
class NLabelWidget;
class ExtPincodeWidgetPrivate;

class ExtPincodeWidget : public NBaseWidget
{
    Q_OBJECT

public:
    // More digits would not fit the controller's 32-bit value.
    static constexpr int MaxDigits = 9;

    explicit ExtPincodeWidget(QGraphicsItem *parent = nullptr);
    ~ExtPincodeWidget() override;

    void setControl(const PincodeControlV1 *record);

    QString displayText() const;
    // The key of a digit 0..9, of backspace (10) and of Enter (11); null for other numbers.
    ExtToolWidget *key(int which) const;
    enum Keys
    {
        Backspace = 10,
        Enter = 11
    };

    void pressDigit(int digit);
    void pressBackspace();
    void pressEnter();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void ValueChange(int value);

private:
    const std::unique_ptr<ExtPincodeWidgetPrivate> d;
};
