#pragma once

// One row of the project list: the project's name on a pressable strip that shows when it is selected.
// GUI thread only.

#include "nbasewidget.h"

class OpenMenuProjectCell : public NBaseWidget
{
    Q_OBJECT

public:
    explicit OpenMenuProjectCell(QGraphicsItem *parent = nullptr);

    void setName(const QString &name);
    QString name() const { return m_name; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_name = QStringLiteral("Project 1");
    bool m_selected = false;
};
