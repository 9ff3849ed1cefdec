#pragma once

// The room page as the content stack holds it: the page of RoomFormV1 plus its editing in administration mode.
// The toolbox starts an edit (add, delete, properties); the next tap on the page says where or what, and is caught
// before any widget can act on it. Every committed edit is written to the page's file at once, and the link gets
// the changed page before its next poll. GUI thread only.

#include "roomformv1.h"

#include <QPointer>

class EditTouchCatcher;
class ExtToolboxWidget;
class UniAddControls;
class UniSettings;

class ExtRoomFormV1 : public RoomFormV1
{
    Q_OBJECT

public:
    enum EditMode
    {
        NoEdit = 0,
        Adding = 1,
        Deleting = 2,
        Properties = 3
    };
    // No add pending; otherwise the add panel's codes (UniAddControls::AddType) say what an add places.
    static constexpr int AddNothing = 0;

    explicit ExtRoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent = nullptr);
    ~ExtRoomFormV1() override;

    ExtToolboxWidget *toolbox() const { return m_toolbox; }
    UniAddControls *addPanel() const { return m_addPanel; }
    UniSettings *propertyEditor() const { return m_settings; }
    int editMode() const { return m_editMode; }
    int addType() const { return m_addType; }
    // The sheet that takes the taps while an edit is pending.
    EditTouchCatcher *touchCatcher() const { return m_catcher; }
    // The control type an add code creates (0 for the page link and unknown codes), and the name and caption the
    // new control gets.
    static int controlTypeOfAdd(int addType);
    static QString nameOfAdd(int addType);
    // What each add slot does with its code: the next tap on the page places an item of that type.
    void startAdding(int addType);

signals:
    void updateRooms();
    void updateRoomSettings(BaseRoomV1 *cnt);

public slots:
    void AddSystButton();
    void AddButton();
    void DelButton();
    void ShowSettings();
    void firstAddControl();
    void boolAddControl();
    void byteAddControl();
    void textAddControl();
    void bytebtnAddControl();
    void boolbtnAddControl();
    void lightAddClick();
    void sensorAddClick();
    void switchAddClick();
    void heatAddClick();
    void weatherAddClick();
    void dyntextAddClick();
    void ipcamAddClick();
    void avcamAddClick();
    void hsliderAddClick();
    void vsliderAddClick();
    void pincodeAddClick();
    void paletteAddClick();
    void sceneAddClick();
    void closeCntClick();
    void DontSaveLightSettings();
    void SaveLightSettings();

protected:
    void createBottomBar() override;
    void showRoom() override;
    void hideRoom() override;
    void closeDialogs() override;
    bool isEditPending() const override { return m_editMode != NoEdit; }
    void pageEdited(BaseRoomV1 *page) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void setEditMode(int mode, int addType, int banner);
    void endEdit();
    void editTapped(QPointF scenePos);
    void addAt(const QPointF &contentPos, int addType);
    void addPageLink(const QPointF &contentPos);
    void deleteControl(BaseControlV1 *control);
    void askDeletePageLink(BaseRoomV1 *child);
    void deletePageLink();
    void openEditor(BaseControlV1 *control, BaseRoomV1 *page);
    void closePanels();
    // The stacking order of the page's topmost item: a new item takes it and, made last, lies over the others.
    double topZIndex() const;
    // One past the highest lamp number of the project.
    int unusedLampNumber() const;
    // Writes the page file holding page now; the model keeps the change either way.
    void save(BaseRoomV1 *page);
    // Where a new item goes: dx, dy up and left of the tap, inside the content like a dragged widget.
    QPointF placeFor(const QPointF &contentPos, const QSizeF &itemSize) const;

    ExtToolboxWidget *m_toolbox = nullptr;
    EditTouchCatcher *m_catcher = nullptr;
    UniAddControls *m_addPanel = nullptr;
    UniSettings *m_settings = nullptr;
    int m_editMode = NoEdit;
    int m_addType = AddNothing;
    // The page link a confirmation waits for.
    BaseRoomV1 *m_linkToDelete = nullptr;
};
