#pragma once

// Dialog of the room page that sets what a wall switch does: switch its lamps, or run one of the room's
// miniscenes (or all on / all off). GUI thread only.

#include "baseform.h"

#include <QStringList>

class ExtToolWidget;
class NComboTextWidget;
class NLabelWidget;

class SwitchTypeDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit SwitchTypeDialog(QGraphicsItem *parent = nullptr);
    ~SwitchTypeDialog() override;

    // names: the room's miniscenes; type 0 switches lamps, 1 runs a scene; code 1.. a miniscene, 100 all on,
    // 101 all off.
    void setData(const QStringList &names, int type, int code);
    int switchType() const;
    int sceneCode() const;

    NComboTextWidget *typeCombo() const { return m_type; }
    NComboTextWidget *sceneCombo() const { return m_scene; }
    ExtToolWidget *saveButton() const { return m_save; }
    ExtToolWidget *closeButton() const { return m_close; }

signals:
    void CloseClicked();
    void SaveClicked();

public slots:
    void closeControls();
    void saveControls();
    void changeType(int index);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    NGraphicsWidget *m_panel;
    NLabelWidget *m_typeLabel;
    NLabelWidget *m_sceneLabel;
    NComboTextWidget *m_type;
    NComboTextWidget *m_scene;
    ExtToolWidget *m_save;
    ExtToolWidget *m_close;
};
