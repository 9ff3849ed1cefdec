#pragma once

// Byte value control: a numeric step editor over a caption, showing a controller integer (0 to the record's
// scale) mapped onto the record's range. GUI thread only.

#include "ibytecontrol.h"
#include "nbasewidget.h"

#include <memory>

class ByteControlV1;
class NComboNumericWidget;
class NGridLayout;
class NLabelWidget;
class ExtByteControlPrivate;

class ExtByteControl : public NBaseWidget, public IByteControl
{
    Q_OBJECT

public:
    explicit ExtByteControl(QGraphicsItem *parent = nullptr);
    ~ExtByteControl() override;

    void setControl(const ByteControlV1 *record);
    void updateControl(const ByteControlV1 *record);
    // Shows toValue(raw) in the editor's range.
    void setRawValue(int raw);

    void setRange(double minimum, double maximum, double scale);
    double minimum() const;
    double maximum() const;
    double scale() const;
    double value() const;
    void setCaption(const QString &text);
    QString caption() const;

    NComboNumericWidget *editor() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void ValueChange(int value);

private:
    void editorChanged(double value);

    const std::unique_ptr<ExtByteControlPrivate> d;
};
