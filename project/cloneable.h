#pragma once

// Interface of records that can copy themselves through a base pointer.

class Cloneable
{
public:
    virtual ~Cloneable() = default;
    // A new record of the same class with copies of every field, the uid included.
    virtual Cloneable *clone() const = 0;
};
