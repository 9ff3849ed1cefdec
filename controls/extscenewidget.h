#pragma once

// Scene chooser: a step editor over the record's list of { scene number, name } entries with a caption;
// choosing an entry reports its scene number, renaming it updates the list for the editor to save.
// GUI thread only.

#include "nbasewidget.h"

#include <QList>
#include <QPair>

#include <memory>

class SceneControlV1;
class NComboTextWidget;
class NGridLayout;
class NLabelWidget;
class ExtSceneWidgetPrivate;

class ExtSceneWidget : public NBaseWidget
{
    Q_OBJECT

public:
    // { scene number, name }, in the order the chooser steps through them.
    using Entry = QPair<int, QString>;

    explicit ExtSceneWidget(QGraphicsItem *parent = nullptr);
    ~ExtSceneWidget() override;

    void setControl(const SceneControlV1 *record);
    // Shows the entry of the controller's current scene number; a number without an entry changes nothing.
    void updateControl(const SceneControlV1 *record);
    void setCurrentScene(int number);

    void setEntries(const QList<Entry> &entries);
    QList<Entry> entries() const;
    int currentIndex() const;
    QString currentName() const;
    void setCaption(const QString &text);
    QString caption() const;

    NComboTextWidget *chooser() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void valueChanged(int value);
    void valuesEdited();

private:
    void chosen(int index);
    void renamed(const QString &name, int index);

    const std::unique_ptr<ExtSceneWidgetPrivate> d;
};
