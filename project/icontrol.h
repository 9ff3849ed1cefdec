#pragma once

// Interface that names the kind of a control record (the numbers of ControlTypes).

class IControl
{
public:
    virtual int controlType() const = 0;

protected:
    ~IControl() = default;
};
