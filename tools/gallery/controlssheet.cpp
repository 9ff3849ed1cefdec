/*
 * Builds two gallery image sheets of room-page widgets and panel widgets, each shown in a fixed
 * state, and writes them to the given path. Each sheet function calls prepare first, then adds
 * sections and labelled cells to a GallerySheet and returns its save result. Widgets are
 * configured from control records held on the stack. Some records change after a widget is
 * attached, and the widget is then refreshed with updateControl. Others are shared by two widgets
 * to show two states of one control.
 */
#include "controlssheet.h"

#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controlimages.h"
#include "dyntextcontrolv1.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extmaterialbutton.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extroomwidget.h"
#include "extsceneswidget.h"
#include "extscenewidget.h"
#include "extsensorwidget.h"
#include "extsliderwidget.h"
#include "extstatuswidget.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "exttablewidget.h"
#include "exttablewidgetcell.h"
#include "exttablewidgetdelegate.h"
#include "exttextwidget.h"
#include "exttoolboxwidget.h"
#include "exttoolwidget.h"
#include "gallerysheet.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "lightcontrolv1.h"
#include "nresources.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"

#include <QStringList>

namespace {

void prepare()
{
    // Resources are initialised before any widget in the sheet is built.
    NResources::init();
    ControlImages::setProjectFolder(QString());
}

// Builds one light widget. The record is attached first, then given its off flag and level, and
// updateControl carries those into the widget.
ExtLightWidget *lamp(const QString &caption, bool dimmer, bool on, int level)
{
    LightControlV1 record;
    record.setTextB(caption);
    record.setDimmer(dimmer);
    record.setSliderColor(QStringLiteral("#e0a000"));
    auto *w = new ExtLightWidget;
    w->setControl(&record);
    // An on lamp gets off flag 0 and an off lamp gets 1.
    record.setOffFlag(on ? 0 : 1);
    // The captions pair level 4 with 40 % and level 10 with 100 %.
    record.setLevel(level);
    w->updateControl(&record);
    return w;
}

// Supplies a fixed list of 40 rows, each 30 px high, labelled "Project 1" to "Project 40" because
// the row index starts at 0.
class ListDelegate : public ExtTableWidgetDelegate
{
public:
    int rowCount() const override { return 40; }
    double rowHeight(int) const override { return 30; }
    ExtTableWidgetCell *createCell(int row) override
    {
        return new ExtTableWidgetCell(QStringLiteral("Project %1").arg(row + 1));
    }
};

} // namespace

bool sheetControls(const QString &path)
{
    prepare();
    GallerySheet sheet(QStringLiteral("Room-page controls"), QSize(1024, 1200));

    sheet.section(QStringLiteral("Lamps: off, on, dimmer at 0, 40 and 100 %, pressed, highlighted with switch numbers"),
                  150);
    sheet.cell(lamp(QStringLiteral("Hall"), false, false, 0), QStringLiteral("off"), 110, true);
    sheet.cell(lamp(QStringLiteral("Kitchen"), false, true, 0), QStringLiteral("on"), 110, true);
    sheet.cell(lamp(QStringLiteral("Lounge"), true, false, 0), QStringLiteral("dimmer 0"), 130, true);
    sheet.cell(lamp(QStringLiteral("Lounge"), true, true, 4), QStringLiteral("dimmer 40 %"), 130, true);
    sheet.cell(lamp(QStringLiteral("Dining"), true, true, 10), QStringLiteral("dimmer 100 %"), 130, true);
    ExtLightWidget *pressed = lamp(QStringLiteral("Porch"), false, true, 0);
    sheet.cell(pressed, QStringLiteral("pressed"), 110, true);
    // The press is sent at the centre of the lamp's image after the widget is placed on the sheet.
    GallerySheet::press(pressed, pressed->imageRect().center());
    // Highlighting, numbers and showing the numbers are all set on the widget itself, not on the
    // record.
    ExtLightWidget *linked = lamp(QStringLiteral("Study"), true, true, 7);
    linked->setHighlighted(true);
    linked->setNumbers(1, 4, 0);
    linked->setShowNumbers(true);
    sheet.cell(linked, QStringLiteral("dependency mode"), 170, true);

    sheet.section(QStringLiteral("Switches, sensors, system button, room tile, status, bit control, value button"),
                  130);
    SwitchControlV1 sw;
    sw.setTextB(QStringLiteral("Switch 1"));
    auto *plain = new ExtSwitchWidget;
    plain->setControl(&sw);
    sheet.cell(plain, QStringLiteral("switch"), 96, true);
    // Both switches read the same record: the first is attached before the state becomes 1, the
    // second after.
    sw.setState(1);
    auto *scene = new ExtSwitchWidget;
    scene->setControl(&sw);
    sheet.cell(scene, QStringLiteral("scene switch"), 96, true);
    const char *sensorCaptions[3] = {"motion", "quiet", "disabled"};
    // Each sensor state from 0 to 2 gets its own record and widget, captioned in that order.
    for (int state = 0; state < 3; ++state) {
        SensorControlV1 snr;
        snr.setTextB(QStringLiteral("PIR %1").arg(state + 1));
        snr.setState(state);
        auto *w = new ExtSensorWidget;
        w->setControl(&snr);
        sheet.cell(w, QString::fromLatin1(sensorCaptions[state]), 96, true);
    }
    SystemControlV1 sys;
    sys.setTextB(QStringLiteral("Settings"));
    sys.setImage(QStringLiteral(":/resources/settings.png"));
    auto *system = new ExtSystemWidget;
    system->setControl(&sys);
    sheet.cell(system, QStringLiteral("system page"), 96, true);
    BaseRoomV1 room;
    room.setName(QStringLiteral("Bedroom"));
    room.setWidth(90);
    room.setHeight(96);
    room.setCont_image(QStringLiteral(":/resources/domautomation96.png"));
    auto *tile = new ExtRoomWidget;
    tile->setRoom(&room);
    sheet.cell(tile, QStringLiteral("room tile"), 96, true);
    StatusControlV1 st;
    st.setImageOn(QStringLiteral(":/resources/connected_ip1-ok.png"));
    st.setImageOff(QStringLiteral(":/resources/connecting_ip1.png"));
    auto *status = new ExtStatusWidget;
    status->setControl(&st);
    status->setStatus(0);
    // timerChangeEvent is called once by hand right after setStatus(0).
    status->timerChangeEvent();
    sheet.cell(status, QStringLiteral("status, away"), 96, true);
    BoolControlV1 bit;
    bit.setTextB(QStringLiteral("Fan"));
    auto *boolControl = new ExtBoolControl;
    boolControl->setControl(&bit);
    // The value is changed after the record is attached, so updateControl is needed to show it.
    bit.setValue(true);
    boolControl->updateControl(&bit);
    sheet.cell(boolControl, QStringLiteral("bit on"), 80, true);
    ResbtControlV1 resbt;
    resbt.setTextB(QStringLiteral("Mode 2"));
    resbt.setVal(2);
    resbt.setValue(2);
    auto *byteButton = new ExtByteButton;
    byteButton->setControl(&resbt);
    sheet.cell(byteButton, QStringLiteral("value button"), 90, true);

    sheet.section(QStringLiteral("Thermostat, byte value, scene chooser, push bit"), 130);
    HeatControlV1 heat;
    heat.setTextB(QStringLiteral("Living room"));
    heat.setData(QByteArray::fromHex("6a6b003c"));
    // The raw bytes are applied to the record before the widget is attached and refreshed.
    heat.applyData();
    auto *thermostat = new ExtHeatWidget;
    thermostat->setControl(&heat);
    thermostat->updateControl(&heat);
    sheet.cell(thermostat, QStringLiteral("thermostat"), 190, true);
    ByteControlV1 byte;
    byte.setTextB(QStringLiteral("Ventilation %"));
    byte.setMaximum(100);
    byte.setPrecisionView(0);
    auto *byteControl = new ExtByteControl;
    byteControl->setControl(&byte);
    // The raw value goes straight to the widget, not through the record.
    byteControl->setRawValue(153);
    sheet.cell(byteControl, QStringLiteral("byte value"), 190, true);
    SceneControlV1 sc;
    sc.setTextB(QStringLiteral("Lighting scene"));
    sc.setWidth(200);
    sc.setHeight(80);
    // The scene chooser gets two entries, numbered 1 and 2.
    sc.appendSceneItem({1, QStringLiteral("Evening")});
    sc.appendSceneItem({2, QStringLiteral("Party")});
    auto *chooser = new ExtSceneWidget;
    chooser->setControl(&sc);
    sheet.cell(chooser, QStringLiteral("scene chooser"), 210, true);
    BtnControlV1 btn;
    btn.setTextB(QStringLiteral("Garage door"));
    btn.setWidth(140);
    btn.setHeight(44);
    auto *pushOff = new ExtBoolButton;
    pushOff->setControl(&btn);
    sheet.cell(pushOff, QStringLiteral("push bit"), 150, true);
    // Both push buttons share one record; only the second is set checked.
    auto *pushOn = new ExtBoolButton;
    pushOn->setControl(&btn);
    pushOn->setChecked(true);
    sheet.cell(pushOn, QStringLiteral("push bit, set"), 150, true);

    sheet.section(QStringLiteral("Sliders, colour wheel, PIN pad"), 290);
    HSliderControlV1 hs;
    hs.setWidth(220);
    hs.setHeight(60);
    hs.setMaximum(100);
    // The orientation is fixed when the widget is constructed.
    auto *hslider = new ExtSliderWidget(ExtSliderWidget::Horizontal);
    hslider->setControl(&hs);
    hslider->setRawValue(160);
    sheet.cell(hslider, QStringLiteral("horizontal slider"), 230, true);
    VSliderControlV1 vs;
    vs.setWidth(70);
    vs.setHeight(240);
    vs.setMaximum(100);
    auto *vslider = new ExtSliderWidget(ExtSliderWidget::Vertical);
    vslider->setControl(&vs);
    vslider->setRawValue(90);
    sheet.cell(vslider, QStringLiteral("vertical slider"), 90, true);
    PaletteControlV1 pal;
    pal.setWidth(240);
    pal.setHeight(200);
    auto *palette = new ExtPaletteWidget;
    palette->setControl(&pal);
    palette->setColor(QColor(255, 140, 40));
    sheet.cell(palette, QStringLiteral("colour wheel"), 250, true);
    PincodeControlV1 pin;
    auto *pad = new ExtPincodeWidget;
    pad->setControl(&pin);
    // Three digits are pressed so that the pad is shown with input already entered.
    pad->pressDigit(4);
    pad->pressDigit(7);
    pad->pressDigit(1);
    sheet.cell(pad, QStringLiteral("PIN pad"), 250, true);
    // The sheet's save result is the function's result.
    return sheet.save(path);
}

bool sheetControlPanels(const QString &path)
{
    prepare();
    GallerySheet sheet(QStringLiteral("Control panels and buttons"), QSize(1024, 840));

    sheet.section(QStringLiteral("Tool buttons: normal, pressed, checked, disabled, image only, unframed; flat button"),
                  80);
    // Tool buttons are framed unless told otherwise. An image is loaded through ControlImages only
    // when a path is given, and the caption may be empty.
    auto tool = [](const QString &caption, const QString &image, bool framed = true) {
        auto *w = new ExtToolWidget(framed);
        w->setCaption(caption);
        if (!image.isEmpty())
            w->setImage(ControlImages::image(image));
        return w;
    };
    sheet.cell(tool(QStringLiteral("Enable all"), QStringLiteral(":/resources/power_on.png")), QStringLiteral("normal"),
               130);
    ExtToolWidget *down = tool(QStringLiteral("Disable all"), QStringLiteral(":/resources/power_off.png"));
    sheet.cell(down, QStringLiteral("pressed"), 130);
    // The press comes after the button is placed on the sheet.
    GallerySheet::press(down);
    ExtToolWidget *checked = tool(QStringLiteral("Dependencies"), QStringLiteral(":/resources/gear.png"));
    checked->setChecked(true);
    sheet.cell(checked, QStringLiteral("checked"), 130);
    ExtToolWidget *disabled = tool(QStringLiteral("Save scene"), QString());
    disabled->setEnabled(false);
    sheet.cell(disabled, QStringLiteral("disabled"), 130);
    sheet.cell(tool(QString(), QStringLiteral(":/resources/gear.png")), QStringLiteral("image only"), 80);
    sheet.cell(tool(QString(), QStringLiteral(":/resources/on.png"), false), QStringLiteral("unframed"), 80);
    auto *flat = new ExtMaterialButton(QStringLiteral("OK"));
    flat->setNormalColor(QColor(0, 120, 215));
    flat->setPressedColor(QColor(0, 80, 160));
    flat->setRadius(6);
    sheet.cell(flat, QStringLiteral("flat button"), 110);

    sheet.section(QStringLiteral("Texts: fixed, controller text, editing"), 90);
    TextControlV1 fixed;
    fixed.setTextB(QStringLiteral("Ground floor"));
    fixed.setShowRound(true);
    fixed.setWidth(180);
    fixed.setHeight(50);
    fixed.setFontSize(18);
    auto *fixedText = new ExtTextWidget;
    fixedText->setControl(&fixed);
    sheet.cell(fixedText, QStringLiteral("fixed text"), 190, true);
    DynTextControlV1 dyn;
    dyn.setText(QStringLiteral("Boiler service due in May"));
    dyn.setWidth(220);
    dyn.setHeight(60);
    auto *dynText = new ExtTextWidget;
    dynText->setControl(&dyn);
    sheet.cell(dynText, QStringLiteral("controller text"), 230, true);
    // This widget shares the controller text record with the one before; editStartedSlot is called
    // on it after it is added.
    auto *editing = new ExtTextWidget;
    editing->setControl(&dyn);
    sheet.cell(editing, QStringLiteral("editing"), 230, true);
    editing->editStartedSlot();

    sheet.section(QStringLiteral("House-level scenes bar, edit-mode toolbox, list"), 470);
    auto *bar = new ExtScenesWidget;
    bar->setWidth(140);
    sheet.cell(bar, QStringLiteral("scenes bar"), 150, true);
    auto *toolbox = new ExtToolboxWidget;
    toolbox->setTitle(QStringLiteral("Room editing"));
    sheet.cell(toolbox, QStringLiteral("toolbox"), 230, true);
    // The delegate is static, so the object passed to setDelegate still exists after this function
    // returns.
    static ListDelegate delegate;
    auto *list = new ExtTableWidget;
    // The list background is dark and partly transparent (alpha 230 of 255).
    list->setBackgroundColor(QColor(40, 44, 52, 230));
    list->setSize(QSizeF(260, 300));
    list->setDelegate(&delegate);
    sheet.cell(list, QStringLiteral("list, first row selected"), 270, true);
    return sheet.save(path);
}
