#pragma once

// One row item of a scrolling list: a text over a background that marks the selected row. Delegates subclass
// it for richer rows. GUI thread only.

#include "ngraphicswidget.h"

#include <QColor>
#include <QFont>

class ExtTableWidgetCell : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit ExtTableWidgetCell(QGraphicsItem *parent = nullptr);
    ExtTableWidgetCell(const QString &text, QGraphicsItem *parent = nullptr);
    ~ExtTableWidgetCell() override;

    int row() const;
    void setRow(int row);
    void setSelected(bool selected);
    bool isSelected() const;
    void setText(const QString &text);
    QString text() const;
    void setFont(const QFont &font);
    void setTextColor(const QColor &color);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::white;
    int m_row = -1;
    bool m_selected = false;
};
