#pragma once

// One page of the content stack as the page worker knows it: what navigation matches it by and where it is.

#include <QString>

struct PageEntry
{
    QString caption;
    QString key;
    QString lookupName;
    int formType = 0;
    int stackIndex = -1;
    int number = 0;
};
