#pragma once

// Edit-mode toolbox: a title row and three icon buttons (add, delete, properties) with captions from the
// catalogue; follows language changes. GUI thread only.

#include "abstractlocalizable.h"
#include "ngraphicswidget.h"

class NGridLayout;
class NIconWidget;
class NLabelWidget;

class ExtToolboxWidget : public NGraphicsWidget, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit ExtToolboxWidget(QGraphicsItem *parent = nullptr);
    ~ExtToolboxWidget() override;

    void retranslate() override;
    void setTitle(const QString &title);
    QString title() const;
    // 0 add, 1 delete, 2 properties.
    NIconWidget *button(int index) const;

signals:
    void addElementClicked();
    void delElementClicked();
    void prefElementClicked();

public slots:
    void AddButton();
    void DelButton();
    void ShowSettings();
    void changedLocale(QString locale);

private:
    NGridLayout *m_grid = nullptr;
    NLabelWidget *m_title = nullptr;
    NIconWidget *m_buttons[3] = {};
};
