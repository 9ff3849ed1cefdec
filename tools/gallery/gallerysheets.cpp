/*
 * Builds the gallery's contact sheets, one function per sheet, each taking an output path and
 * returning whether the image was saved. Every function creates a GallerySheet, fills it with
 * sections and cells (or with free placement for the composed forms), and ends with save. The
 * helpers iconWidget and label give the specimens their shared defaults. gallerySheets lists every
 * sheet by file name and description, including the two control sheets declared in
 * controlssheet.h. Widgets are pressed or resized only after they are added to the sheet, because
 * a press needs the item in a scene and the cell sets the geometry.
 */
#include "gallerysheets.h"
#include "controlssheet.h"

#include "baseform.h"
#include "gallerysheet.h"
#include "ncheckboxwidget.h"
#include "ncombohexwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "nflickable.h"
#include "nflickabletextedit.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "ngroupboxwidget.h"
#include "nhorizontallayout.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "nprogresswidget.h"
#include "nradiobuttonwidget.h"
#include "nrectwidget.h"
#include "nspinwidget.h"
#include "nstackwidget.h"
#include "ntableitem.h"
#include "ntablewidget.h"
#include "nverticallayout.h"

namespace {

// The one label is used as both caption and text, so the same helper serves every icon mode; the
// image goes through GallerySheet::icon, so a missing file becomes a placeholder.
NIconWidget *iconWidget(const QString &image, int mode, const QString &label = QString())
{
    auto *w = new NIconWidget;
    w->setMargins(4, 4, 4, 4);
    w->setMode(mode);
    w->setCaption(label);
    w->setText(label);
    w->setImage(GallerySheet::icon(image));
    return w;
}

// Plain label with a dark default colour, created without a parent; callers either put it into a
// cell or layout, or reparent it.
NLabelWidget *label(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                    QColor color = QColor(20, 30, 50))
{
    auto *l = new NLabelWidget(text);
    l->setTextColor(color);
    l->setAlignment(align);
    return l;
}

bool sheetIcons(const QString &path)
{
    GallerySheet sheet(QStringLiteral("Icon buttons"));
    // At 112 px, seven cells fit in one row: 16 + 7 * 112 + 6 * 12 = 872, under the 1008.5 wrap
    // limit.
    const qreal w = 112;

    sheet.section(QStringLiteral("Icon only: normal, pressed, checked, disabled, highlighted, overlay"), 110);
    const QString face = QStringLiteral("power_on.png");
    sheet.cell(iconWidget(face, NIconWidget::IconOnly), QStringLiteral("normal"), w);
    auto *pressed = iconWidget(face, NIconWidget::IconOnly);
    sheet.cell(pressed, QStringLiteral("pressed"), w);
    // Pressed only after cell, because the press is dropped for an item that has no scene yet.
    GallerySheet::press(pressed);
    auto *checked = iconWidget(QStringLiteral("power_off.png"), NIconWidget::IconOnly);
    checked->setChecked(true);
    // The checked specimen also gets a translucent rounded background so its state stands out on
    // the tile.
    checked->setBackgroundColor(QColor(255, 255, 255, 90));
    checked->setCornerRadius(8);
    sheet.cell(checked, QStringLiteral("checked"), w);
    auto *disabled = iconWidget(face, NIconWidget::IconOnly);
    disabled->setEnabled(false);
    sheet.cell(disabled, QStringLiteral("disabled"), w);
    auto *highlighted = iconWidget(face, NIconWidget::IconOnly);
    highlighted->setHighlighted(true);
    sheet.cell(highlighted, QStringLiteral("highlighted"), w);
    auto *overlay = iconWidget(face, NIconWidget::IconOnly);
    overlay->setOverlay(true);
    sheet.cell(overlay, QStringLiteral("dark overlay"), w);
    // A file name that cannot load, so this cell shows the drawn placeholder.
    auto *missing = iconWidget(QStringLiteral("no_such_image.png"), NIconWidget::IconOnly);
    sheet.cell(missing, QStringLiteral("missing image"), w);

    sheet.section(QStringLiteral("Icon with caption: shadowed text, caption box, stretched, pressed, disabled"), 130);
    sheet.cell(iconWidget(QStringLiteral("sun_clouds.png"), NIconWidget::IconWithCaption, QStringLiteral("Weather")),
               QStringLiteral("shadow"), w);
    auto *boxed = iconWidget(QStringLiteral("camera.png"), NIconWidget::IconWithCaption, QStringLiteral("Porch"));
    boxed->setCaptionBox(true);
    sheet.cell(boxed, QStringLiteral("caption box"), w);
    auto *stretched =
        iconWidget(QStringLiteral("background.png"), NIconWidget::IconWithCaption, QStringLiteral("Living room"));
    // The image is set again, this time with true as the second argument; this cell is the one
    // captioned as the stretched image.
    stretched->setImage(GallerySheet::icon(QStringLiteral("background.png")), true);
    stretched->setCaptionBox(true);
    sheet.cell(stretched, QStringLiteral("stretched image"), w);
    auto *capPressed = iconWidget(QStringLiteral("home.png"), NIconWidget::IconWithCaption, QStringLiteral("Home"));
    sheet.cell(capPressed, QStringLiteral("pressed"), w);
    GallerySheet::press(capPressed);
    auto *capDisabled = iconWidget(QStringLiteral("home.png"), NIconWidget::IconWithCaption, QStringLiteral("Home"));
    capDisabled->setEnabled(false);
    sheet.cell(capDisabled, QStringLiteral("disabled"), w);
    auto *capHigh =
        iconWidget(QStringLiteral("settings.png"), NIconWidget::IconWithCaption, QStringLiteral("Settings"));
    capHigh->setHighlighted(true);
    sheet.cell(capHigh, QStringLiteral("highlighted"), w);
    auto *longCap = iconWidget(QStringLiteral("movies.png"), NIconWidget::IconWithCaption,
                               QStringLiteral("Home cinema and media room"));
    longCap->setCaptionBox(true);
    // The long caption in a caption box shows how text that overflows a 112 px cell is drawn.
    sheet.cell(longCap, QStringLiteral("long caption"), w);

    sheet.section(QStringLiteral("Icon with text: normal, elided, disabled"), 70);
    auto *t1 = iconWidget(QStringLiteral("sun.png"), NIconWidget::IconWithText, QStringLiteral("21.5 \u00b0C outside"));
    t1->setFont(NFontProvider::font(NFontProvider::Medium));
    // Four 236 px cells fill one row: 16 + 4 * 236 + 3 * 12 = 996, inside the wrap limit.
    sheet.cell(t1, QStringLiteral("normal"), 236);
    auto *t2 = iconWidget(QStringLiteral("alert_yellow.png"), NIconWidget::IconWithText,
                          QStringLiteral("Water leak in the basement boiler room, sensor 3"));
    // Elision is turned on for the text that is too long for the cell.
    t2->setElide(true);
    t2->setFont(NFontProvider::font(NFontProvider::Medium));
    sheet.cell(t2, QStringLiteral("elided"), 236);
    auto *t3 = iconWidget(QStringLiteral("sound_on.png"), NIconWidget::IconWithText, QStringLiteral("Doorbell"));
    t3->setFont(NFontProvider::font(NFontProvider::Medium));
    t3->setEnabled(false);
    sheet.cell(t3, QStringLiteral("disabled"), 236);
    auto *t4 = iconWidget(QStringLiteral("clock.png"), NIconWidget::IconWithText, QStringLiteral("07:30"));
    t4->setFont(NFontProvider::font(NFontProvider::LargeBold));
    t4->setHighlighted(true);
    sheet.cell(t4, QStringLiteral("highlighted"), 236);

    sheet.section(QStringLiteral("Adjusted to content"), 110);
    auto *a1 = iconWidget(QStringLiteral("gear.png"), NIconWidget::IconWithCaption, QStringLiteral("Tools"));
    // adjustSize fixes the widget's own size, and keepSize in the cell keeps it and centres it
    // instead of stretching it to the cell.
    a1->adjustSize();
    sheet.cell(a1, QStringLiteral("caption"), w, true);
    auto *a2 = iconWidget(QStringLiteral("check.png"), NIconWidget::IconWithText, QStringLiteral("Confirm"));
    a2->adjustSize();
    // The text variant needs a double-width cell to show its text beside the icon.
    sheet.cell(a2, QStringLiteral("text"), 2 * w, true);
    auto *a3 = iconWidget(QStringLiteral("element_add.png"), NIconWidget::IconOnly);
    a3->adjustSize();
    sheet.cell(a3, QStringLiteral("icon"), w, true);
    return sheet.save(path);
}

bool sheetInputs(const QString &path)
{
    GallerySheet sheet(QStringLiteral("Input controls"));

    sheet.section(QStringLiteral("Switch: off, on, disabled, without caption"), 56);
    auto *s1 = new NCheckboxWidget;
    s1->setText(QStringLiteral("Enable logging of accidents"));
    sheet.cell(s1, QStringLiteral("off"), 236);
    auto *s2 = new NCheckboxWidget;
    s2->setText(QStringLiteral("Enable logging of parameters"));
    s2->setValue(true);
    sheet.cell(s2, QStringLiteral("on"), 236);
    auto *s3 = new NCheckboxWidget;
    s3->setText(QStringLiteral("Fullscreen mode"));
    s3->setValue(true);
    s3->setEnabled(false);
    sheet.cell(s3, QStringLiteral("disabled"), 236);
    auto *s4 = new NCheckboxWidget;
    s4->setValue(true);
    // After three 236 px cells the cursor is at 760, so a 200 px cell (ending at 960) still fits
    // the row.
    sheet.cell(s4, QStringLiteral("no caption"), 200);

    sheet.section(QStringLiteral("Radio buttons: unchecked, checked, disabled"), 56);
    // A bare widget that the cell sizes; the three radio buttons are its children, so they share
    // one group and are positioned in its coordinates.
    auto *group = new NGraphicsWidget;
    sheet.cell(group, QStringLiteral("one group"), 480);
    const QStringList modes = {QStringLiteral("Standard"), QStringLiteral("Administration"), QStringLiteral("Demo")};
    for (int i = 0; i < modes.size(); ++i) {
        auto *r = new NRadioButtonWidget(group);
        r->setText(modes.at(i));
        r->setMarginsLeft(6);
        // Buttons are 150 px wide at 160 px steps, so the third ends at 470, inside the 480 px
        // cell.
        r->setGeometry(i * 160, 0, 150, 38);
        // The middle button is checked and the last is disabled, giving unchecked, checked and
        // disabled in one row.
        if (i == 1)
            r->setChecked(true);
        if (i == 2)
            r->setEnabled(false);
    }
    // The group cell leaves the cursor at 508, so this 220 px cell ends at 728 and stays on the
    // same row.
    auto *r2 = new NRadioButtonWidget;
    r2->setText(QStringLiteral("Checked, disabled"));
    r2->setMarginsLeft(6);
    r2->setChecked(true);
    r2->setEnabled(false);
    sheet.cell(r2, QStringLiteral("disabled"), 220);

    sheet.section(QStringLiteral("Text field: normal, focused, read-only, disabled"), 58);
    auto *e1 = new NFlickableTextEdit;
    e1->setSingleLine(true);
    e1->setText(QStringLiteral("192.0.2.20"));
    sheet.cell(e1, QStringLiteral("normal"), 236);
    auto *e2 = new NFlickableTextEdit;
    e2->setSingleLine(true);
    e2->setText(QStringLiteral("Kitchen ceiling"));
    // focusChanged(true) is called directly so the field draws its focused look without taking
    // real keyboard focus.
    e2->focusChanged(true);
    sheet.cell(e2, QStringLiteral("focused"), 236);
    auto *e3 = new NFlickableTextEdit;
    e3->setSingleLine(true);
    e3->setReadOnly(true);
    e3->setAlignment(Qt::AlignCenter);
    e3->setText(QStringLiteral("read only, centred"));
    sheet.cell(e3, QStringLiteral("read-only"), 236);
    auto *e4 = new NFlickableTextEdit;
    e4->setSingleLine(true);
    e4->setText(QStringLiteral("502"));
    e4->setEnabled(false);
    sheet.cell(e4, QStringLiteral("disabled"), 236);

    // Eight 236 px cells fit four to a row, so this section wraps onto a second row of the same 60
    // px height.
    sheet.section(QStringLiteral("Step editors: numeric, hexadecimal, list; pressed and disabled"), 60);
    auto *n1 = new NComboNumericWidget;
    n1->setPrecision(1);
    n1->setStep(0.5);
    n1->setValue(21.5);
    sheet.cell(n1, QStringLiteral("numeric"), 236);
    auto *n2 = new NComboNumericWidget;
    n2->setValue(41);
    sheet.cell(n2, QStringLiteral("\"+\" pressed"), 236);
    // The point is taken after cell has sized the widget, so the button rect matches the drawn
    // button; it is in the widget's own coordinates, as press expects.
    GallerySheet::press(n2, n2->rightButtonRect().center());
    auto *h1 = new NComboHexWidget;
    h1->setMaximum(QStringLiteral("FFFF"));
    h1->setValue(QStringLiteral("1a2f"));
    sheet.cell(h1, QStringLiteral("hexadecimal"), 236);
    auto *n3 = new NComboNumericWidget;
    n3->setValue(7);
    n3->setEnabled(false);
    sheet.cell(n3, QStringLiteral("disabled"), 236);
    auto *c1 = new NComboTextWidget;
    c1->setList({QStringLiteral("English"), QStringLiteral("Russian")});
    sheet.cell(c1, QStringLiteral("list"), 236);
    auto *c2 = new NComboTextWidget;
    c2->setList({QStringLiteral("Off"), QStringLiteral("Eco"), QStringLiteral("Comfort")});
    c2->setValue(2);
    // The translucent list uses an alpha of 150.
    c2->setAlpha(150);
    sheet.cell(c2, QStringLiteral("list, translucent"), 236);
    auto *c3 = new NComboTextWidget;
    c3->setList({QStringLiteral("Scene 1")});
    // With the step buttons hidden, the single-entry list shows only its text.
    c3->setButtonsShown(false);
    sheet.cell(c3, QStringLiteral("buttons hidden"), 236);
    auto *n4 = new NComboNumericWidget;
    n4->setValue(3);
    sheet.cell(n4, QStringLiteral("\"-\" pressed"), 236);
    // Same as the "+" case above, on the left button, again after the cell has given the widget
    // its geometry.
    GallerySheet::press(n4, n4->leftButtonRect().center());
    return sheet.save(path);
}

bool sheetIndicators(const QString &path)
{
    GallerySheet sheet(QStringLiteral("Indicators and passive items"));

    sheet.section(QStringLiteral("Busy indicator: bars, dots, reversed, dark"), 96);
    // Each timerAnimate call advances the busy indicator by one frame by hand, so the sheet can
    // show a chosen frame without a running timer.
    auto makeSpin = [](NSpinWidget::Style style, int frames, QColor color, bool reversed) {
        auto *s = new NSpinWidget;
        s->setStyle(style);
        s->setColor(color);
        s->setReversed(reversed);
        for (int i = 0; i < frames; ++i)
            s->timerAnimate();
        return s;
    };
    // Zero frames shows the starting frame; the next cell advances five frames for comparison.
    sheet.cell(makeSpin(NSpinWidget::Bars, 0, Qt::white, false), QStringLiteral("bars"), 112);
    sheet.cell(makeSpin(NSpinWidget::Bars, 5, Qt::white, false), QStringLiteral("bars, later"), 112);
    sheet.cell(makeSpin(NSpinWidget::Dots, 3, Qt::white, false), QStringLiteral("dots"), 112);
    sheet.cell(makeSpin(NSpinWidget::Dots, 3, Qt::white, true), QStringLiteral("reversed"), 112);
    sheet.cell(makeSpin(NSpinWidget::Bars, 2, QColor(30, 50, 80), false), QStringLiteral("dark"), 112);

    sheet.section(QStringLiteral("Progress: horizontal, vertical, with text, colours"), 110);
    auto *p1 = new NProgressWidget;
    p1->setValue(35);
    sheet.cell(p1, QStringLiteral("35 %"), 200);
    auto *p2 = new NProgressWidget;
    p2->setValue(72);
    p2->setTextShown(true);
    sheet.cell(p2, QStringLiteral("72 %, text"), 200);
    auto *p3 = new NProgressWidget;
    p3->setColor(QColor(20, 140, 60));
    p3->setValue(100);
    p3->setTextShown(true);
    sheet.cell(p3, QStringLiteral("full, green"), 200);
    // Vertical bars get narrow 40 px cells; the 95 % bar is recoloured red.
    for (int v : {20, 60, 95}) {
        auto *pv = new NProgressWidget;
        pv->setOrientation(NProgressWidget::Vertical);
        pv->setValue(v);
        if (v == 95)
            pv->setColor(QColor(190, 60, 40));
        sheet.cell(pv, QStringLiteral("%1 %").arg(v), 40);
    }
    auto *p4 = new NProgressWidget;
    // A progress widget with no value set, captioned as the empty case.
    sheet.cell(p4, QStringLiteral("empty"), 150);

    // The five cells sum to 880 px plus four gaps, ending at 944, so they share one row.
    sheet.section(QStringLiteral("Labels, rectangles, group box"), 110);
    auto *l1 = label(QStringLiteral("Single line text that does not wrap at all"));
    l1->setLabelBackground(QColor(255, 255, 255, 80));
    sheet.cell(l1, QStringLiteral("single line"), 200);
    auto *l2 = label(QStringLiteral("Word-wrapped text flows onto several lines inside the label"));
    l2->setWordWrap(true);
    l2->setLabelBackground(QColor(255, 255, 255, 80));
    sheet.cell(l2, QStringLiteral("word wrap"), 200);
    auto *l3 = label(QStringLiteral("22:45"), Qt::AlignCenter, Qt::white);
    l3->setFont(NFontProvider::font(NFontProvider::LargeBold));
    l3->setLabelBackground(QColor(30, 50, 80, 200));
    sheet.cell(l3, QStringLiteral("large, dark"), 120);
    auto *rect = new NRectWidget;
    rect->setMargins(6, 6, 6, 6);
    rect->setColor(QColor(30, 50, 80));
    rect->setBrush(QColor(255, 255, 255, 120));
    rect->setBorder(true);
    rect->setCornerRadius(10);
    sheet.cell(rect, QStringLiteral("rectangle"), 110);
    auto *box = new NGroupBoxWidget;
    box->setTitle(QStringLiteral("Archiving settings"));
    box->setBorderColor(QColor(30, 50, 80));
    box->setTextColor(QColor(30, 50, 80));
    sheet.cell(box, QStringLiteral("group box"), 250);

    sheet.section(QStringLiteral("Image: stretch, fit, crop, clipped, with background"), 120);
    const QImage picture = GallerySheet::icon(QStringLiteral("background.png"));
    // Each fill mode is paired with its caption; all three images also clip and fill a dark
    // background, so the area the image does not cover shows.
    const QList<QPair<NImageWidget::FillMode, QString>> fills = {
        {NImageWidget::Stretch, QStringLiteral("stretch")},
        {NImageWidget::PreserveAspectFit, QStringLiteral("fit")},
        {NImageWidget::PreserveAspectCrop, QStringLiteral("crop, clipped")},
    };
    for (const auto &fill : fills) {
        auto *img = new NImageWidget;
        img->setImage(picture);
        img->setFillMode(fill.first);
        img->setSmooth(true);
        img->setClipImage(true);
        img->setFillBackground(true);
        img->setBackground(QColor(30, 50, 80, 160));
        sheet.cell(img, fill.second, 100);
    }
    auto *tall = new NImageWidget;
    // The logo in a wider cell shows aspect-fit against a frame of a different shape.
    tall->setImage(GallerySheet::icon(QStringLiteral("logo.png")));
    tall->setFillMode(NImageWidget::PreserveAspectFit);
    tall->setSmooth(true);
    sheet.cell(tall, QStringLiteral("logo, fit"), 220);
    return sheet.save(path);
}

bool sheetLayouts(const QString &path)
{
    GallerySheet sheet(QStringLiteral("Layouts and stack"));
    // Coloured, fixed-size labels used as layout children; the default size is 60 x 30 and callers
    // override it per use.
    auto chip = [](const QString &text, QColor color, qreal w = 60, qreal h = 30) {
        auto *l = new NLabelWidget(text);
        l->setLabelBackground(color);
        l->setTextColor(Qt::white);
        l->setSize(QSizeF(w, h));
        return l;
    };

    sheet.section(QStringLiteral("Horizontal: left with spacing 6, right-aligned; vertical with spacing 4"), 130);
    auto *row = new NHorizontalLayout;
    row->setSpacing(6);
    row->setShowFrame(true);
    for (int i = 0; i < 4; ++i)
        row->addItem(chip(QString::number(i + 1), QColor(40, 90, 160), 50 + 10 * i));
    sheet.cell(row, QStringLiteral("left"), 320);
    auto *right = new NHorizontalLayout;
    right->setSpacing(6);
    right->setAlignRight(true);
    right->setShowFrame(true);
    right->addItem(chip(QStringLiteral("OK"), QColor(20, 130, 70)));
    right->addItem(chip(QStringLiteral("Cancel"), QColor(160, 60, 40), 70));
    sheet.cell(right, QStringLiteral("align right"), 320);
    auto *col = new NVerticalLayout;
    col->setSpacing(4);
    col->setShowFrame(true);
    for (int i = 0; i < 3; ++i)
        col->addItem(chip(QStringLiteral("row %1").arg(i + 1), QColor(90, 60, 150), 10, 28));
    sheet.cell(col, QStringLiteral("vertical"), 300);

    sheet.section(QStringLiteral("Grid: fixed and stretching tracks, spans, padding, hidden tracks"), 190);
    // Columns 0 and 3 and row 0 get fixed sizes; columns 1 and 2 and rows 1 and 2 are set to 0,
    // the tracks the section heading calls stretching.
    auto *grid = new NGridLayout;
    grid->setShowGrid(true);
    grid->setShowFrame(true);
    grid->setGridColor(QColor(30, 50, 80));
    grid->setHorizontalPadding(3);
    grid->setVerticalPadding(3);
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 0);
    grid->setColumnWidth(2, 0);
    grid->setColumnWidth(3, 60);
    grid->setRowHeight(0, 40);
    grid->setRowHeight(1, 0);
    grid->setRowHeight(2, 0);
    grid->addItem(chip(QStringLiteral("fixed 90"), QColor(40, 90, 160)), 0, 0);
    // The last two arguments are the row span and column span: here 1 row by 2 columns, and at the
    // "span 2 rows" chip 2 rows by 1 column.
    grid->addItem(chip(QStringLiteral("span 2 columns"), QColor(20, 130, 70)), 0, 1, 1, 2);
    grid->addItem(chip(QStringLiteral("fixed 60"), QColor(40, 90, 160)), 0, 3);
    grid->addItem(chip(QStringLiteral("span 2 rows"), QColor(160, 60, 40)), 1, 0, 2, 1);
    grid->addItem(chip(QStringLiteral("stretch"), QColor(90, 60, 150)), 1, 1);
    grid->addItem(chip(QStringLiteral("stretch"), QColor(90, 60, 150)), 1, 2);
    grid->addItem(chip(QStringLiteral("single"), QColor(200, 130, 20)), 1, 3);
    // The third row starts at column 1 and spans the remaining three columns, leaving column 0 to
    // the two-row span above.
    grid->addItem(chip(QStringLiteral("row 3"), QColor(90, 60, 150)), 2, 1, 1, 3);
    sheet.cell(grid, QStringLiteral("4 x 3 grid"), 480);
    auto *hidden = new NGridLayout;
    hidden->setShowGrid(true);
    hidden->setShowFrame(true);
    // A 4 x 4 grid of chips labelled "row,column", all tracks set to 0; hiding then removes column
    // 1 and row 2 after the items are in place.
    for (int c = 0; c < 4; ++c) {
        hidden->setColumnWidth(c, 0);
        for (int r = 0; r < 4; ++r) {
            hidden->setRowHeight(r, 0);
            hidden->addItem(chip(QStringLiteral("%1,%2").arg(r).arg(c), QColor(40, 90, 160)), r, c);
        }
    }
    hidden->setHorizontalPadding(2);
    hidden->setVerticalPadding(2);
    hidden->setColumnHidden(1, true);
    hidden->setRowHidden(2, true);
    sheet.cell(hidden, QStringLiteral("column 1 and row 2 hidden"), 480);

    sheet.section(QStringLiteral("Stack: the current page only"), 90);
    // Three identical stacks differ only in the current index, so each shows a different page.
    for (int current = 0; current < 3; ++current) {
        auto *stack = new NStackWidget;
        stack->setBackgroundColor(QColor(255, 255, 255, 60));
        const QStringList pages = {QStringLiteral("Menu"), QStringLiteral("Loading"), QStringLiteral("Content")};
        const QList<QColor> colors = {QColor(40, 90, 160), QColor(20, 130, 70), QColor(160, 60, 40)};
        for (int i = 0; i < pages.size(); ++i) {
            auto *page = new NLabelWidget(QStringLiteral("page %1: %2").arg(i).arg(pages.at(i)));
            page->setLabelBackground(colors.at(i));
            page->setFont(NFontProvider::font(NFontProvider::Medium));
            stack->addWidget(page);
        }
        sheet.cell(stack, QStringLiteral("current index %1").arg(current), 310);
        // The index is set after the stack has its cell geometry.
        stack->setCurrentIndex(current);
    }

    sheet.section(QStringLiteral("Drag scroller: list at the top, scrolled, small content centred"), 110);
    for (int variant = 0; variant < 3; ++variant) {
        auto *flick = new NFlickable;
        flick->setBackgroundColor(QColor(255, 255, 255, 60));
        auto *list = new NVerticalLayout;
        list->setSpacing(3);
        // Eight rows overflow the 92 px view; the third variant has two rows, so its content is
        // smaller than the view.
        const int rows = variant == 2 ? 2 : 8;
        for (int i = 0; i < rows; ++i)
            list->addItem(chip(QStringLiteral("Room %1").arg(i + 1), QColor(40, 90, 160), 10, 26));
        // Height is 3 plus 29 px per row (26 px chip plus 3 px spacing): 235 px for eight rows, 61
        // px for two.
        list->setSize(QSizeF(300, 3 + rows * 29));
        list->setParentItem(flick);
        sheet.cell(flick,
                   variant == 0   ? QStringLiteral("top")
                   : variant == 1 ? QStringLiteral("scrolled by 70 px")
                                  : QStringLiteral("centred"),
                   310);
        // The list takes the flickable's width only after cell has sized the flickable to 310 px.
        list->setWidth(flick->width());
        if (variant == 1)
            flick->setContentOffset(QPointF(0, -70));
    }
    return sheet.save(path);
}

bool sheetForms(const QString &path)
{
    // This sheet uses place with absolute rects instead of cells; everything starts at y 52, below
    // the 44 px title band.
    GallerySheet sheet(QStringLiteral("Composed forms"));

    // A settings page: group boxes holding switches, radio buttons and step editors.
    auto *settings = new BaseForm;
    settings->setBackgroundColorName(QStringLiteral("#e8eef6"));
    sheet.place(settings, QRectF(16, 52, 480, 340));
    auto *archive = new NGroupBoxWidget(settings);
    archive->setTitle(QStringLiteral("Archiving settings"));
    archive->setTextColor(QColor(30, 50, 80));
    archive->setBorderColor(QColor(90, 120, 160));
    archive->setGeometry(10, 10, 460, 110);
    // The layout is a child of the group box and fills its contents rect, so the group box
    // geometry has to be set before this line.
    auto *archiveRows = new NVerticalLayout(archive);
    archiveRows->setSpacing(6);
    archiveRows->setGeometry(archive->contentsRect());
    auto *sw1 = new NCheckboxWidget;
    sw1->setText(QStringLiteral("Enable logging of parameters"));
    sw1->setValue(true);
    sw1->setSize(QSizeF(10, 30));
    archiveRows->addItem(sw1);
    auto *sw2 = new NCheckboxWidget;
    sw2->setText(QStringLiteral("Enable logging of accidents"));
    sw2->setSize(QSizeF(10, 30));
    archiveRows->addItem(sw2);

    auto *connection = new NGroupBoxWidget(settings);
    connection->setTitle(QStringLiteral("Connection settings"));
    connection->setTextColor(QColor(30, 50, 80));
    connection->setBorderColor(QColor(90, 120, 160));
    connection->setGeometry(10, 130, 460, 200);
    auto *grid = new NGridLayout(connection);
    grid->setVerticalPadding(4);
    grid->setHorizontalPadding(4);
    // The label column is fixed at 190 px; the editor column is set to 0, and all four rows are 38
    // px.
    grid->setColumnWidth(0, 190);
    grid->setColumnWidth(1, 0);
    for (int r = 0; r < 4; ++r)
        grid->setRowHeight(r, 38);
    // Geometry is set after the track sizes and before the items, from the group box's contents
    // rect.
    grid->setGeometry(connection->contentsRect());
    grid->addItem(label(QStringLiteral("IP address:")), 0, 0);
    auto *ip = new NFlickableTextEdit;
    ip->setSingleLine(true);
    ip->setText(QStringLiteral("192.0.2.20"));
    grid->addItem(ip, 0, 1);
    grid->addItem(label(QStringLiteral("Port:")), 1, 0);
    auto *port = new NComboNumericWidget;
    port->setMaximum(65535);
    port->setValue(502);
    grid->addItem(port, 1, 1);
    grid->addItem(label(QStringLiteral("Polling period, ms:")), 2, 0);
    auto *period = new NComboNumericWidget;
    period->setMinimum(100);
    period->setMaximum(2000);
    period->setStep(100);
    period->setValue(500);
    grid->addItem(period, 2, 1);
    grid->addItem(label(QStringLiteral("Offset within the controller:")), 3, 0);
    auto *offset = new NComboHexWidget;
    offset->setMaximum(QStringLiteral("FFFF"));
    offset->setValue(QStringLiteral("1000"));
    grid->addItem(offset, 3, 1);

    // A room page: a navigation bar over a grid of control icons.
    auto *room = new BaseForm;
    sheet.place(room, QRectF(512, 52, 496, 340));
    // A 52 px navigation bar across the top of the room page, with icon buttons, a title label and
    // status icons, each given its size before it is added.
    auto *bar = new NHorizontalLayout(room);
    bar->setBackgroundColor(QColor(20, 35, 60, 220));
    bar->setSpacing(6);
    bar->setGeometry(0, 0, 496, 52);
    for (const QString &name : {QStringLiteral("home.png"), QStringLiteral("back2.png"), QStringLiteral("menu.png")}) {
        auto *b = iconWidget(name, NIconWidget::IconOnly);
        b->setSize(QSizeF(52, 52));
        bar->addItem(b);
    }
    auto *status = label(QStringLiteral("Living room"), Qt::AlignCenter, Qt::white);
    status->setFont(NFontProvider::font(NFontProvider::LargeBold));
    status->setSize(QSizeF(210, 52));
    bar->addItem(status);
    auto *alarm = iconWidget(QStringLiteral("alert_red.png"), NIconWidget::IconOnly);
    alarm->setSize(QSizeF(52, 52));
    bar->addItem(alarm);
    auto *conn = iconWidget(QStringLiteral("connected_ip1-ok.png"), NIconWidget::IconOnly);
    conn->setSize(QSizeF(52, 52));
    bar->addItem(conn);
    auto *tiles = new NGridLayout(room);
    tiles->setHorizontalPadding(5);
    tiles->setVerticalPadding(5);
    for (int c = 0; c < 4; ++c)
        tiles->setColumnWidth(c, 0);
    // All tile tracks are set to 0 and the grid gets its size from setGeometry below.
    tiles->setRowHeight(0, 0);
    tiles->setRowHeight(1, 0);
    const QStringList faces = {QStringLiteral("power_on.png"),   QStringLiteral("power_off.png"),
                               QStringLiteral("sound_on.png"),   QStringLiteral("heatc.png"),
                               QStringLiteral("camera.png"),     QStringLiteral("sun_rain.png"),
                               QStringLiteral("scene_play.png"), QStringLiteral("movies.png")};
    const QStringList captions = {QStringLiteral("Ceiling"), QStringLiteral("Floor lamp"),
                                  QStringLiteral("Music"),   QStringLiteral("21.5 \u00b0C"),
                                  QStringLiteral("Porch"),   QStringLiteral("Weather"),
                                  QStringLiteral("Evening"), QStringLiteral("Cinema")};
    for (int i = 0; i < faces.size(); ++i) {
        auto *tile = iconWidget(faces.at(i), NIconWidget::IconWithCaption, captions.at(i));
        tile->setCaptionBox(true);
        // Tile 1 is shown checked and tile 6 highlighted, so the page mixes states.
        if (i == 1)
            tile->setChecked(true);
        if (i == 6)
            tile->setHighlighted(true);
        // Index to grid position: row i / 4, column i % 4; tile 6 goes to row 1, column 2, and the
        // eight tiles fill two rows of four.
        tiles->addItem(tile, i / 4, i % 4);
    }
    // The tile grid starts 8 px under the 52 px bar and takes the rest of the 496 x 340 page less
    // the margins.
    tiles->setGeometry(8, 60, 480, 272);

    // An alarm table under both.
    auto *table = new NTableWidget;
    table->setBackgroundColor(QColor(255, 255, 255, 200));
    sheet.place(table, QRectF(16, 408, 992, 176));
    table->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Alert time"), QStringLiteral("Description"),
                            QStringLiteral("Type"), QStringLiteral("Active"), QStringLiteral("SMS")});
    // Column 2, the description, is the only column not given a width.
    table->setColumnWidth(0, 80);
    table->setColumnWidth(1, 170);
    table->setColumnWidth(3, 70);
    table->setColumnWidth(4, 90);
    table->setColumnWidth(5, 90);
    // The rows are created first, so item(r, c) has an item to return for each of the six rows.
    table->setRowCount(6);
    const QStringList texts = {QStringLiteral("Water leak, basement"), QStringLiteral("Boiler pressure low"),
                               QStringLiteral("Front door open"),      QStringLiteral("Smoke detector, hall"),
                               QStringLiteral("Freezer temperature"),  QStringLiteral("Mains power restored")};
    for (int r = 0; r < 6; ++r) {
        table->item(r, 0)->setText(QString::number(r + 1));
        // The time part uses hour digit r + 3 and minute digit r, so row 0 reads 03:10 and row 5
        // reads 08:15.
        table->item(r, 1)->setText(QStringLiteral("2026-12-12 0%1:1%2").arg(r + 3).arg(r));
        table->item(r, 2)->setText(texts.at(r));
        table->item(r, 2)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->item(r, 3)->setKind(NTableItem::ImageKind);
        table->item(r, 3)->setImage(
            GallerySheet::icon(r % 3 == 0 ? QStringLiteral("onebit_alert.png") : QStringLiteral("onebit_message.png")));
        table->item(r, 4)->setKind(NTableItem::SwitchKind);
        // Active is on for rows 0, 2 and 4; SMS is on only for row 1.
        table->item(r, 4)->setValue(r % 2 == 0);
        table->item(r, 5)->setKind(NTableItem::SwitchKind);
        table->item(r, 5)->setValue(r == 1);
    }

    // A busy page fragment.
    auto *busy = new NGraphicsWidget;
    busy->setBackgroundColor(QColor(20, 35, 60, 220));
    busy->setCornerRadius(8);
    // The busy fragment ends at y 750, within the 768 px sheet.
    sheet.place(busy, QRectF(16, 600, 480, 150));
    auto *spin = new NSpinWidget(busy);
    spin->setGeometry(20, 35, 80, 80);
    // Four frames are advanced by hand, as on the indicators sheet.
    for (int i = 0; i < 4; ++i)
        spin->timerAnimate();
    auto *loading = label(QStringLiteral("Creating controls ..."), Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    loading->setFont(NFontProvider::font(NFontProvider::Medium));
    // The label helper creates labels without a parent, so this one is reparented into the
    // fragment before its geometry is set.
    loading->setParentItem(busy);
    loading->setGeometry(120, 30, 340, 40);
    auto *progress = new NProgressWidget(busy);
    progress->setValue(64);
    progress->setTextShown(true);
    progress->setGeometry(120, 80, 330, 26);

    auto *pin = new NGraphicsWidget;
    pin->setBackgroundColor(QColor(255, 255, 255, 70));
    pin->setCornerRadius(8);
    sheet.place(pin, QRectF(512, 600, 496, 150));
    // A scene picker, an apply button and an ECO switch share one translucent panel, each placed
    // in the panel's coordinates.
    auto *scene = new NComboTextWidget(pin);
    scene->setList({QStringLiteral("Morning"), QStringLiteral("Evening"), QStringLiteral("Away")});
    scene->setValue(1);
    scene->setGeometry(16, 20, 300, 44);
    auto *apply =
        iconWidget(QStringLiteral("check.png"), NIconWidget::IconWithText, QStringLiteral("Set the global scene"));
    // Reparented into the panel, like the label above, because iconWidget creates its widget
    // without a parent.
    apply->setParentItem(pin);
    apply->setTextColor(QColor(20, 30, 50));
    apply->setGeometry(16, 80, 300, 48);
    auto *eco = new NCheckboxWidget(pin);
    eco->setText(QStringLiteral("ECO mode"));
    eco->setValue(true);
    eco->setGeometry(330, 26, 150, 32);
    return sheet.save(path);
}

} // namespace

// Each entry pairs an output file name and a description with the function that builds that sheet;
// sheets are listed in this order.
QList<GalleryEntry> gallerySheets()
{
    return {
        {QStringLiteral("icons.png"), QStringLiteral("icon buttons in every mode and state"), sheetIcons},
        {QStringLiteral("inputs.png"), QStringLiteral("switches, radio buttons, text fields, step editors"),
         sheetInputs},
        {QStringLiteral("indicators.png"), QStringLiteral("busy indicator, progress, labels, images"), sheetIndicators},
        {QStringLiteral("layouts.png"), QStringLiteral("horizontal, vertical and grid layouts, stack"), sheetLayouts},
        {QStringLiteral("forms.png"), QStringLiteral("settings page, room page, alarm table"), sheetForms},
        {QStringLiteral("controls.png"), QStringLiteral("room-page controls from their records"), sheetControls},
        {QStringLiteral("control-panels.png"), QStringLiteral("control buttons, texts, scenes bar, list"), sheetControlPanels},
    };
}
