#pragma once

// The page of one project page (root, floor or room): background, caption, the widget of every placed control,
// the tiles of its child pages and the house-level button bar. While shown it keeps the controls live from the
// controller's polls and turns touches into controller commands, queued into the link thread. GUI thread only.

#include "baseform.h"
#include "baseroomv1.h"
#include "controlerdata.h"
#include "controlerdatatypes.h"
#include "roomconstantsv1.h"
#include "widgetfactory.h"

#include <QAbstractSocket>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVector>
#include <functional>

class BaseControlV1;
class DependencyEditor;
class ExtRoomWidget;
class ExtScenesWidget;
class ExtToolWidget;
class LightControlV1;
class NBaseWidget;
class NGraphicsWidget;
class NIconWidget;
class NImageWidget;
class NLabelWidget;
class SaveSceneDialog;
class SwitchTypeDialog;
struct HousePage;

class RoomFormV1 : public BaseForm
{
    Q_OBJECT

public:
    static constexpr qreal CaptionHeight = 50;
    static constexpr qreal BarWidth = 150;

    explicit RoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent = nullptr);
    ~RoomFormV1() override;

    BaseRoomV1 *room() const { return m_room; }
    QString caption() const;
    // The tiles that lead elsewhere (system buttons, then child pages), in the order the page lists them.
    QList<NIconWidget *> tiles() const { return m_tiles; }
    // Parent of every control widget and child tile; record positions are percent of its size.
    NGraphicsWidget *content() const { return m_content; }
    ExtScenesWidget *scenesBar() const { return m_scenesBar; }
    // The widget of a control record (by its uid), or null.
    NGraphicsWidget *widgetOf(const QString &uid) const;
    NGraphicsWidget *widgetOf(const BaseControlV1 *record) const;
    NLabelWidget *dragLabel() const { return m_dragLabel; }

    // True between showing and hiding: the page receives the controller's signals.
    bool isLive() const { return m_live; }
    // True while what the page shows is not known to be the controller's state (no answer, no connection):
    // live controls carry the busy mark's look and no command is sent, until a fresh poll arrives.
    bool isStale() const { return m_stale; }
    bool isDependencyMode() const;
    bool isSwitchTypeMode() const;
    NGraphicsWidget *dependencyBar() const;
    ExtToolWidget *switchTypeToggle() const;
    int selectedSwitch() const;
    int selectedSensor() const;
    // Lamps drawn as linked to the selected switch or sensor.
    bool isLampHighlighted(const LightControlV1 *lamp) const;
    DependencyEditor *dependencyEditor() const { return m_dependencies; }
    SaveSceneDialog *saveSceneDialog() const { return m_saveDialog; }
    SwitchTypeDialog *switchTypeDialog() const;

    // The control widgets of room pages: this folder's and the camera and weather tiles.
    static const WidgetFactory &widgetFactory();

    // Builds the page again from its model page (after the page's settings or controls changed).
    virtual void reloadRoom();

signals:
    void gotoSystem(RoomConstantsV1::FormNumbers num, QString name);
    void gotoRoom(BaseRoomV1::TYPESYSTEM num, QString name);
    void ResetTimer();

public slots:
    void ReadyUpdateControls(QList<SubsUpdate> answer, int offset);
    void ControlDataWriten(QString uid);
    void controlerStateChanged(QAbstractSocket::SocketState state, int ipadr);
    void controlerAnswering(bool answering);

    virtual void RoomClick();
    virtual void LightClick();
    virtual void SwitchClick();
    virtual void SensorClick();
    virtual void ByteButtonClicked();
    virtual void ByteControlClicked();
    virtual void BoolButtonClicked();
    virtual void BtnButtonClicked();
    virtual void TextClicked();
    virtual void IpcamClick();
    virtual void AvcamClick();
    virtual void HeatClick();
    virtual void WeathrClick();
    virtual void HSliderClick();
    virtual void VSliderClick();
    virtual void PincodeClick();
    virtual void PaletteClick();
    virtual void SceneClick();
    virtual void StatusClick();
    virtual void showSystem();

    virtual void HeatTemp(int value);
    virtual void LightBrightChange(int bright);
    virtual void ByteButtonValueChange(int value);
    virtual void ResbtValueChange(int value);
    virtual void SliderValueChange(int value);
    virtual void TextWriterChanged(QString text);
    virtual void PincodeValueChange(int value);
    virtual void PaletteValueChanged(QColor color);
    virtual void SceneValueChanged(int value);
    virtual void SceneValueEdited();

    void GlobalAllOn();
    void GlobalAllOff();
    void GlobalScene1();
    void GlobalScene2();
    void GlobalScene3();
    void GlobalScene4();
    void AllHeatOnOff();
    void AllHeatFloorOn();
    void AllHeatFloorOff();
    void SceneSave();
    void DialogSaveOK();
    void DialogDontSave();
    void SwitchSave();
    void SwitchClose();
    void EditDependance();
    void DragWidget();
    void EndDragWidget();
    void moveRequest();

protected:
    // Connects to the controller and starts polling this page.
    virtual void showRoom();
    // Disconnects and stops polling.
    virtual void hideRoom();
    virtual void addRoomTile(BaseRoomV1 *child);
    virtual void addControlWidget(BaseControlV1 *control);
    // Editing hooks: the bottom button bar of the editor, closing its dialogs, telling the link the page's
    // controls again after they changed.
    virtual void createBottomBar();
    virtual void closeDialogs();
    virtual void resendRoom();
    // True while an edit waits for its tap: no touch may reach the controller then.
    virtual bool isEditPending() const { return false; }
    // A change of a page's layout or records was committed (the end of a drag, a renamed scene entry).
    virtual void pageEdited(BaseRoomV1 *page) { Q_UNUSED(page) }
    // The control record or the child page whose widget item is (or holds) item; null when none.
    BaseControlV1 *recordOfItem(const QGraphicsItem *item) const;
    BaseRoomV1 *childPageOfItem(const QGraphicsItem *item) const;

    void onShown() override;
    void onHidden() override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

    // The record of the widget that sent the current signal and its index in the page; null / -1 otherwise.
    BaseControlV1 *senderControl(int *index) const;
    // Sends a controller command, queued into the link thread (direct when the link runs in this thread);
    // refused while the page is stale.
    void send(std::function<void(ControlerData *)> command);
    template <class... Params, class... Args> void command(void (ControlerData::*operation)(Params...), Args... args)
    {
        send([operation, args...](ControlerData *link) { (link->*operation)(args...); });
    }
    using ValueCommand = void (ControlerData::*)(int, int);
    // A value command (operation(index, value)) that a drag repeats: only a value that differs from the one
    // shown or on its way is sent, at most one write per control is on its way, and the latest value wins.
    void sendLatest(const BaseControlV1 *control, int index, int value, int current, ValueCommand operation);
    void refreshWidget(BaseControlV1 *control);
    void refreshWidget(BaseControlV1 *control, NGraphicsWidget *widget);
    // The next poll refreshes the control's widget even when its bytes did not change.
    void forgetShown(const BaseControlV1 *control);
    // Marks the control with this uid busy until its command is reported written; a uid no longer on the page is
    // ignored.
    void setBusy(const QString &uid, bool busy);
    void clearBusy();
    void setStale(bool stale);
    void setupScenesBar();
    void placeChildren();
    // A record position as a point of the content, and back.
    QPointF recordToPoint(double x, double y) const;
    QPointF pointToRecord(const QPointF &point) const;
    bool isPixelPage() const { return m_pixelPage; }

private:
    struct Entry
    {
        BaseControlV1 *control = nullptr;
        NGraphicsWidget *widget = nullptr;
        const WidgetFactory::Kind *kind = nullptr;
        // The record bytes the widget was last refreshed from; an unchanged poll leaves the widget alone.
        QByteArray shown;
    };
    struct LatestWrite
    {
        ValueCommand operation = nullptr;
        int sent = 0;
        bool hasNext = false;
        int next = 0;
    };

    void buildPage();
    void clearPage();
    // The poll's bytes to the records its blocks serve, in page order.
    void applyPoll(const QList<SubsUpdate> &blocks);
    void refreshWith(const WidgetFactory::Kind *kind, BaseControlV1 *control, NGraphicsWidget *widget);
    const HousePage *housePage() const;
    void houseButton(int button);
    void runScene(int scene);
    void repaintDependencies();
    void setDependencyMode(bool on);
    void ensureSaveDialog();
    WidgetFactory::Receivers receivers();

    BaseRoomV1 *m_room;
    NImageWidget *m_background = nullptr;
    NLabelWidget *m_caption = nullptr;
    NGraphicsWidget *m_content = nullptr;
    ExtScenesWidget *m_scenesBar = nullptr;
    DependencyEditor *m_dependencies = nullptr;
    NLabelWidget *m_dragLabel = nullptr;
    SaveSceneDialog *m_saveDialog = nullptr;
    QList<NIconWidget *> m_tiles;
    // Widgets in the order of the page's controls; child tiles after them.
    QVector<Entry> m_entries;
    QHash<QString, int> m_entryOfUid;
    QList<QPair<BaseRoomV1 *, ExtRoomWidget *>> m_childTiles;
    // Commands on their way per control uid: a slider drag sends several, and the mark stays until the last of
    // them is reported written.
    QHash<QString, int> m_pending;
    QHash<QString, LatestWrite> m_latest;
    bool m_live = false;
    bool m_stale = false;
    bool m_pixelPage = false;
    bool m_heatEco = false;
    QPointer<NBaseWidget> m_dragged;
};
