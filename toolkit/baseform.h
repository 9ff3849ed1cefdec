#pragma once

#include "ngraphicswidget.h"

// Base of the full-page forms: a page-sized item that paints either a named colour or the default blue
// gradient behind its content. GUI thread only.
class BaseForm : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit BaseForm(QGraphicsItem *parent = nullptr);

    bool paintsBackground() const { return m_paintBackground; }
    void setPaintBackground(bool paint);
    QString backgroundColorName() const { return m_colorName; }
    // An empty name selects the default gradient.
    void setBackgroundColorName(const QString &name);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_paintBackground = true;
    QString m_colorName;
};
