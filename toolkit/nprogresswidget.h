/*
 * Declares the progress bar: range, value, colours, orientation and text settings as plain fields.
 * fraction, valueText and filledRect expose the geometry that paint uses.
 */
#pragma once

#include "ngraphicswidget.h"

#include <QColor>
#include <QFont>

// Progress bar, horizontal or vertical, filled in proportion to its value with an optional percentage text.
// GUI thread only.
class NProgressWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    enum Orientation
    {
        Horizontal = 1,
        Vertical = 2
    };
    Q_ENUM(Orientation)

    explicit NProgressWidget(QGraphicsItem *parent = nullptr);

    // Takes a plain int; any value other than Vertical (2) is stored as Horizontal (1).
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // Derived from color by setColor and has no setter of its own.
    QColor lightColor() const { return m_light; }
    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setValue(double value);
    double value() const { return m_value; }
    void setTextShown(bool shown);
    bool isTextShown() const { return m_textShown; }
    void setTextColor(const QColor &color);
    void setFont(const QFont &font);
    // Filled share in [0, 1]; 0 for an empty range.
    double fraction() const;
    // The fraction as a rounded percentage, for example "25%".
    QString valueText() const;
    // In item coordinates and not clipped to the frame; paint does the clipping.
    QRectF filledRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int m_orientation = Horizontal;
    QColor m_color = QColor(66, 66, 151);
    // Must stay declared after m_color, because the constructor initialises it from m_color.
    QColor m_light;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
    bool m_textShown = false;
    QColor m_textColor = Qt::white;
    QFont m_font;
};
