#pragma once

// What a scrolling list shows: the row count, the row height and a cell item per row, created on demand; told
// when a row is selected or deselected. GUI thread only.

class ExtTableWidgetCell;

class ExtTableWidgetDelegate
{
public:
    virtual ~ExtTableWidgetDelegate();

    virtual int rowCount() const = 0;
    // Asked for row 0; every row has that height.
    virtual double rowHeight(int row) const = 0;
    // A new cell for the row; the list takes ownership.
    virtual ExtTableWidgetCell *createCell(int row) = 0;
    virtual void rowSelected(int row);
    virtual void rowDeselected(int row);
};
