/*
 * Gives the selection notifications empty default bodies, so a delegate overrides only those it
 * needs.
 */
#include "exttablewidgetdelegate.h"

#include <QtGlobal>

ExtTableWidgetDelegate::~ExtTableWidgetDelegate() = default;

void ExtTableWidgetDelegate::rowSelected(int row)
{
    Q_UNUSED(row)
}

void ExtTableWidgetDelegate::rowDeselected(int row)
{
    Q_UNUSED(row)
}
