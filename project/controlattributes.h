#pragma once

// The attribute table of each control type: every attribute its element carries in a page file, with the
// field it fills. The page file reader and writer use nothing else: a new control type needs its record class
// (with its number and element name in ControlTypes), its table here and its widget, and no page file code.

#include "attributetable.h"

class BaseControlV1;

class ControlAttributes
{
public:
    using Table = AttributeTable<BaseControlV1>;

    // The table of a control type; null for types without an element of their own (base, scene, unknown).
    static const Table *forType(int type);
};
