#pragma once

// House-level button bar of the room page: heating on/off, the four scenes, all on, all off, save scene and the
// dependency-editing toggle, as a column of tool buttons with catalogue captions. GUI thread only.

#include "abstractlocalizable.h"
#include "ngraphicswidget.h"

class ExtToolWidget;
class NVerticalLayout;

class ExtScenesWidget : public NGraphicsWidget, public AbstractLocalizable
{
    Q_OBJECT

public:
    enum Button
    {
        HeatOnOff = 0,
        Scene1,
        Scene2,
        Scene3,
        Scene4,
        AllOn,
        AllOff,
        Save,
        Dependencies,
        ButtonCount
    };

    static constexpr qreal ButtonHeight = 44;
    static constexpr qreal Spacing = 4;

    explicit ExtScenesWidget(QGraphicsItem *parent = nullptr);
    ~ExtScenesWidget() override;

    void retranslate() override;
    ExtToolWidget *button(int which) const;
    void setButtonVisible(int which, bool visible);
    // Scene captions 1..4 (the catalogue has none of its own for them).
    void setSceneCaption(int scene, const QString &caption);
    // Stacks the visible buttons from the top and sizes the bar to them.
    void arrange();

signals:
    void GlobalScene1Click();
    void GlobalScene2Click();
    void GlobalScene3Click();
    void GlobalScene4Click();
    void GlobalAllOnClick();
    void GlobalAllOffClick();
    void SceneSaveClick();
    void EditDependanceClick();
    void AllHeatOnOffClick();

public slots:
    void GlobalScene1();
    void GlobalScene2();
    void GlobalScene3();
    void GlobalScene4();
    void GlobalAllOn();
    void GlobalAllOff();
    void SceneSave();
    void EditDependance();
    void AllHeatOnOff();
    void changedLocale(QString locale);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    ExtToolWidget *m_buttons[ButtonCount] = {};
};
