#pragma once

// Linear mapping between a controller integer (0 to a scale, a byte for scale 255) and the range a control
// shows. Stateless.
class IByteControl
{
public:
    virtual ~IByteControl();

    // round((value - min) / (max - min) * scale); halves round away from zero above 0 and up (floor(x + 0.5))
    // below it. A degenerate range (max == min) gives 0.
    virtual int toRaw(double value, double max, double min, double scale) const;
    // (max - min) * (raw / scale) + min; a zero scale gives min.
    virtual double toValue(double raw, double max, double min, double scale) const;
};
