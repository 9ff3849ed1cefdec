#pragma once

// Dialog of the room page that saves the current state of the house as a miniscene of the room and/or as a
// global scene: two scene choosers and save / cancel buttons over the dimmed page. GUI thread only.

#include "baseform.h"

class BaseRoomV1;
class ExtToolWidget;
class NComboTextWidget;
class NLabelWidget;

class SaveSceneDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SaveSceneDialog(QGraphicsItem *parent = nullptr);
    ~SaveSceneDialog() override;

    // Fills the choosers for the room whose scenes are saved.
    void setRoom(const BaseRoomV1 *room);
    // 0 = none.
    int miniScene() const;
    int globalScene() const;

    NComboTextWidget *miniCombo() const { return m_mini; }
    NComboTextWidget *globalCombo() const { return m_global; }
    ExtToolWidget *saveButton() const { return m_save; }
    ExtToolWidget *closeButton() const { return m_close; }

signals:
    void CloseClicked();
    void SaveClicked();

public slots:
    void closeControls();
    void saveControls();
    void scenesMiniChanged(int index);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    NGraphicsWidget *m_panel;
    NLabelWidget *m_miniLabel;
    NLabelWidget *m_globalLabel;
    NComboTextWidget *m_mini;
    NComboTextWidget *m_global;
    ExtToolWidget *m_save;
    ExtToolWidget *m_close;
    // On a heating page there is no miniscene: the global scene is chosen on its own.
    bool m_globalFollowsMini = true;
};
