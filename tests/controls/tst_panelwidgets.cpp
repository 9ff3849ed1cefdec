/*
 * Checks the panel widgets: text editing, the scrolling row list, the scenes bar, the toolbox, the
 * message box, two button styles, and the shared text catalogue. Input tests go through
 * `ControlsFixture`, which supplies a scene and view plus click, press, move and release helpers
 * that send mouse events through the view. `RowDelegate` feeds the list a fixed number of 40-unit
 * rows and records which cells were created and which rows were selected or deselected. The
 * catalogue tests register an `NLocale` with `ControlTexts`, and the last one shows that texts
 * fall back to built-in English once no catalogue is set.
 */
#include "controlsfixture.h"
#include "controltexts.h"
#include "dyntextcontrolv1.h"
#include "extmaterialbutton.h"
#include "extmessagebox.h"
#include "extsceneswidget.h"
#include "exttablewidget.h"
#include "exttablewidgetcell.h"
#include "exttablewidgetdelegate.h"
#include "exttextwidget.h"
#include "exttoolboxwidget.h"
#include "exttoolwidget.h"
#include "nbasewidget.h"
#include "nflickabletextedit.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nlocale.h"
#include "textcontrolv1.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

namespace {

// List delegate with a row count the test can change and a fixed row height of 40. It counts cell
// creations and keeps the order of its select and deselect notifications, so the tests can check
// that the list creates cells lazily and notifies the delegate correctly.
class RowDelegate : public ExtTableWidgetDelegate
{
public:
    // The row count can be changed by the test before `reset()`, to check how the list rebuilds
    // its cells.
    int rows = 50;
    int created = 0;
    QList<int> selected;
    QList<int> deselected;
    int rowCount() const override { return rows; }
    double rowHeight(int) const override { return 40; }
    ExtTableWidgetCell *createCell(int row) override
    {
        ++created;
        return new ExtTableWidgetCell(QString::number(row));
    }
    void rowSelected(int row) override { selected.append(row); }
    void rowDeselected(int row) override { deselected.append(row); }
};

// Paints the item onto a white image the size of the item and returns one pixel. `paint` is called
// with null option and widget, so this only works for items whose `paint` does not need them.
QColor pixel(NDeclarativeItem *item, const QPoint &p)
{
    QImage out(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    item->paint(&painter, nullptr, nullptr);
    painter.end();
    return out.pixelColor(p);
}

} // namespace

class TestPanelWidgets : public QObject
{
    Q_OBJECT

private slots:
    void fixedTextHasNoEditButton();
    void editSaveEmitsTextCutToMaximum();
    void editCloseDropsTheEdit();
    void updatesWaitWhileEditing();
    void listCreatesOnlyVisibleCells();
    void listPressSelectsAndNotifiesDelegate();
    void listDragScrollsAndClamps();
    void listWheelScrollsBySeventhOfDelta();
    void listResetSelectsTopRow();
    void scenesBarButtonsEmitTheirSignals();
    void scenesBarFollowsLanguageOnce();
    void scenesBarHiddenButtonsCloseTheGap();
    void toolboxButtonsEmitAndShowCatalogueTexts();
    void messageBoxSwallowsPresses();
    void toolButtonFillFollowsState_data();
    void toolButtonFillFollowsState();
    void materialButtonColoursFollowState();
    void builtinTextsAreTheEnglishCatalogues();
};

void TestPanelWidgets::fixedTextHasNoEditButton()
{
    TextControlV1 record;
    record.setTextB(QStringLiteral("Ground floor"));
    // Alignment value 1 from the record becomes left-aligned, vertically centred text on the
    // label.
    record.setTextAlign(1);
    ExtTextWidget w;
    w.setControl(&record);
    QCOMPARE(w.text(), QStringLiteral("Ground floor"));
    // A plain text control defaults to 120×50, and it has no editable text, so its edit button
    // stays hidden.
    QCOMPARE(w.size(), QSizeF(120, 50));
    QVERIFY(!w.isEditable());
    QVERIFY(!w.editButton()->isVisibleTo(&w));
    QCOMPARE(w.label()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void TestPanelWidgets::editSaveEmitsTextCutToMaximum()
{
    ControlsFixture f;
    DynTextControlV1 record;
    // With a maximum of 8, typing " world" after "Hello" gives 11 characters, which saving cuts to
    // "Hello wo".
    record.setMaximum(8);
    record.setText(QStringLiteral("Hello"));
    record.setWidth(300);
    auto *w = new ExtTextWidget;
    f.scene.addItem(w);
    w->setControl(&record);
    w->setPos(10, 10);
    QVERIFY(w->isEditable());
    QSignalSpy changed(w, &ExtTextWidget::textChanged);
    // Clicking the edit button switches the widget into editing: the label and edit button hide,
    // and the editor and save button show.
    f.click(ControlsFixture::centre(w->editButton()));
    QVERIFY(w->isEditing());
    QVERIFY(!w->label()->isVisible());
    QVERIFY(w->editor()->isVisible());
    QVERIFY(w->saveButton()->isVisible());
    QVERIFY(!w->editButton()->isVisible());
    QCOMPARE(w->editor()->text(), QStringLiteral("Hello"));
    // The cursor starts at the end: typing appends.
    QTest::keyClicks(f.view.viewport(), QStringLiteral(" world"));
    // Saving emits `textChanged` exactly once, with the cut text, and returns the widget to its
    // label view.
    f.click(ControlsFixture::centre(w->saveButton()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Hello wo"));
    QCOMPARE(w->text(), QStringLiteral("Hello wo"));
    QVERIFY(!w->isEditing());
    QVERIFY(w->label()->isVisible());
    QVERIFY(w->editButton()->isVisible());
}

void TestPanelWidgets::editCloseDropsTheEdit()
{
    DynTextControlV1 record;
    record.setText(QStringLiteral("Kept"));
    ExtTextWidget w;
    w.setControl(&record);
    QSignalSpy changed(&w, &ExtTextWidget::textChanged);
    w.editStartedSlot();
    w.editor()->setText(QStringLiteral("Lost"));
    // Closing without saving throws the editor text away: no signal is emitted and the widget
    // keeps showing the original text.
    w.editClosedSlot();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.text(), QStringLiteral("Kept"));
    QVERIFY(!w.isEditing());
    // Read-only controller texts cannot be edited at all.
    record.setIsReadOnly(true);
    ExtTextWidget readOnly;
    readOnly.setControl(&record);
    readOnly.editStartedSlot();
    QVERIFY(!readOnly.isEditing());
}

void TestPanelWidgets::updatesWaitWhileEditing()
{
    DynTextControlV1 record;
    record.setText(QStringLiteral("one"));
    ExtTextWidget w;
    w.setControl(&record);
    w.editStartedSlot();
    record.setText(QStringLiteral("two"));
    // While the editor is open, controller updates are held back so they cannot overwrite what the
    // user is typing.
    w.updateControl(&record);
    QCOMPARE(w.text(), QStringLiteral("one"));
    w.editClosedSlot();
    // After the edit closes, the next `updateControl` shows the newer text.
    w.updateControl(&record);
    QCOMPARE(w.text(), QStringLiteral("two"));
}

void TestPanelWidgets::listCreatesOnlyVisibleCells()
{
    RowDelegate delegate;
    ExtTableWidget list;
    list.setSize(QSizeF(200, 130));
    // Setting the delegate builds cells only for rows that overlap the view. Rows 4..49 get no
    // cells until scrolling brings them into view.
    list.setDelegate(&delegate);
    // 130 / 40: rows 0..3 are (partly) in view.
    QCOMPARE(list.cells().keys(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(delegate.created, 4);
    // Row 2 sits at 2 × 40 = 80, at full list width.
    QCOMPARE(list.cellAt(2)->geometry(), QRectF(0, 80, 200, 40));
    // Clipping keeps partly visible rows, such as row 3 here, from drawing outside the list.
    QVERIFY(list.clip());
}

void TestPanelWidgets::listPressSelectsAndNotifiesDelegate()
{
    ControlsFixture f;
    RowDelegate delegate;
    auto *list = new ExtTableWidget;
    f.scene.addItem(list);
    list->setPos(50, 50);
    list->setSize(QSizeF(200, 200));
    list->setDelegate(&delegate);
    QCOMPARE(list->selectedRow(), 0);
    // A click at list-local y 130 falls in row 3 (130 / 40 = 3.25).
    f.click(ControlsFixture::at(list, QPointF(100, 130)));
    QCOMPARE(list->selectedRow(), 3);
    // Setting the delegate already selected row 0, so the delegate sees select 0, deselect 0,
    // select 3, in that order.
    QCOMPARE(delegate.selected, (QList<int>{0, 3}));
    QCOMPARE(delegate.deselected, (QList<int>{0}));
    QVERIFY(list->cellAt(3)->isSelected());
    QVERIFY(!list->cellAt(0)->isSelected());
}

void TestPanelWidgets::listDragScrollsAndClamps()
{
    ControlsFixture f;
    RowDelegate delegate;
    auto *list = new ExtTableWidget;
    f.scene.addItem(list);
    list->setPos(50, 50);
    list->setSize(QSizeF(200, 200));
    list->setDelegate(&delegate);
    QPointer<ExtTableWidgetCell> first = list->cellAt(0);
    // The finger moving up scrolls the rows up by the whole movement.
    f.press(ControlsFixture::at(list, QPointF(100, 190)));
    f.move(ControlsFixture::at(list, QPointF(100, 90)));
    QCOMPARE(list->scrollPosition(), 100.0);
    QCOMPARE(list->cellAt(3)->geometry().top(), 3 * 40.0 - 100.0);
    QVERIFY(first.isNull()); // row 0 left the view and its cell was deleted
    // Moving down is limited to one row per event.
    f.move(ControlsFixture::at(list, QPointF(100, 190)));
    QCOMPARE(list->scrollPosition(), 60.0);
    f.move(ControlsFixture::at(list, QPointF(100, 195)));
    QCOMPARE(list->scrollPosition(), 55.0);
    f.release(ControlsFixture::at(list, QPointF(100, 195)));
    // The top is a hard stop.
    for (int i = 0; i < 3; ++i) {
        f.press(ControlsFixture::at(list, QPointF(100, 10)));
        f.move(ControlsFixture::at(list, QPointF(100, 50)));
        f.release(ControlsFixture::at(list, QPointF(100, 50)));
    }
    QCOMPARE(list->scrollPosition(), 0.0);
    QVERIFY(list->cellAt(0));
    // So is the end: 50 rows of 40 in 200.
    for (int i = 0; i < 60; ++i) {
        f.press(ControlsFixture::at(list, QPointF(100, 190)));
        f.move(ControlsFixture::at(list, QPointF(100, 100)));
        f.release(ControlsFixture::at(list, QPointF(100, 100)));
    }
    QCOMPARE(list->scrollPosition(), 50 * 40.0 - 200.0);
    QCOMPARE(list->cells().lastKey(), 49);
}

void TestPanelWidgets::listWheelScrollsBySeventhOfDelta()
{
    ControlsFixture f;
    RowDelegate delegate;
    auto *list = new ExtTableWidget;
    f.scene.addItem(list);
    list->setSize(QSizeF(200, 200));
    list->setDelegate(&delegate);
    // A wheel delta of −140 (scrolling down) moves the list by 140 / 7 = 20.
    QWheelEvent down(QPointF(100, 100), f.view.viewport()->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, -140),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view.viewport(), &down);
    QCOMPARE(list->scrollPosition(), 20.0);
}

void TestPanelWidgets::listResetSelectsTopRow()
{
    RowDelegate delegate;
    ExtTableWidget list;
    list.setSize(QSizeF(200, 200));
    list.setDelegate(&delegate);
    // Selecting at y 150 picks row 3 (150 / 40 = 3.75) without any mouse event.
    list.selectAt(QPointF(10, 150));
    QCOMPARE(list.selectedRow(), 3);
    delegate.rows = 2;
    // After the row count shrinks to 2, `reset()` rebuilds the cells for rows 0 and 1 and moves
    // the selection to the top row.
    list.reset();
    QCOMPARE(list.selectedRow(), 0);
    QCOMPARE(list.cells().keys(), (QList<int>{0, 1}));
    delegate.rows = 0;
    list.reset();
    // With no rows, `reset()` leaves nothing selected (−1) and no cells.
    QCOMPARE(list.selectedRow(), -1);
    QVERIFY(list.cells().isEmpty());
}

void TestPanelWidgets::scenesBarButtonsEmitTheirSignals()
{
    ControlsFixture f;
    auto *bar = new ExtScenesWidget;
    f.scene.addItem(bar);
    bar->setPos(10, 10);
    // Each bar button is paired with the signal it must emit. The bar uses string-based `SIGNAL()`
    // names, so the spies are built from the same strings.
    const QList<QPair<int, const char *>> table = {
        {ExtScenesWidget::HeatOnOff, SIGNAL(AllHeatOnOffClick())},
        {ExtScenesWidget::Scene1, SIGNAL(GlobalScene1Click())},
        {ExtScenesWidget::Scene2, SIGNAL(GlobalScene2Click())},
        {ExtScenesWidget::Scene3, SIGNAL(GlobalScene3Click())},
        {ExtScenesWidget::Scene4, SIGNAL(GlobalScene4Click())},
        {ExtScenesWidget::AllOn, SIGNAL(GlobalAllOnClick())},
        {ExtScenesWidget::AllOff, SIGNAL(GlobalAllOffClick())},
        {ExtScenesWidget::Save, SIGNAL(SceneSaveClick())},
        {ExtScenesWidget::Dependencies, SIGNAL(EditDependanceClick())},
    };
    QList<QSignalSpy *> spies;
    for (const auto &row : table)
        spies.append(new QSignalSpy(bar, row.second));
    for (int i = 0; i < table.size(); ++i) {
        f.click(ControlsFixture::centre(bar->button(table.at(i).first)));
        for (int j = 0; j < table.size(); ++j)
            QCOMPARE(spies.at(j)->count(), j <= i ? 1 : 0);
    }
    qDeleteAll(spies);
    // The dependencies button is checkable and stays checked after its click.
    QVERIFY(bar->button(ExtScenesWidget::Dependencies)->isChecked());
}

void TestPanelWidgets::scenesBarFollowsLanguageOnce()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    // Once the catalogue is registered, the bar takes its captions from it and follows later
    // language changes.
    ControlTexts::setCatalogue(&catalogue);
    ExtScenesWidget bar;
    QCOMPARE(bar.button(ExtScenesWidget::AllOn)->caption(), QStringLiteral("Enable all"));
    QCOMPARE(bar.button(ExtScenesWidget::HeatOnOff)->caption(), QStringLiteral("ECO mode"));
    QCOMPARE(bar.localeName(), QStringLiteral("en_US"));
    bar.button(ExtScenesWidget::AllOn)->setCaption(QStringLiteral("mine"));
    // Re-selecting the same language does not re-read the texts.
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QCOMPARE(bar.button(ExtScenesWidget::AllOn)->caption(), QStringLiteral("mine"));
    QVERIFY(catalogue.setLanguage(QStringLiteral("ru_RU")));
    QCOMPARE(bar.localeName(), QStringLiteral("ru_RU"));
    // Switching to ru_RU reloads the captions. The expected text is whatever the catalogue gives
    // for this id in the new language.
    QCOMPARE(bar.button(ExtScenesWidget::AllOn)->caption(), catalogue.text(61141));
    QVERIFY(bar.button(ExtScenesWidget::AllOn)->caption() != QStringLiteral("mine"));
    // Unregisters the catalogue before it goes out of scope.
    ControlTexts::setCatalogue(nullptr);
}

void TestPanelWidgets::scenesBarHiddenButtonsCloseTheGap()
{
    ExtScenesWidget bar;
    const qreal full = bar.height();
    const qreal heatTop = bar.button(ExtScenesWidget::HeatOnOff)->y();
    bar.setButtonVisible(ExtScenesWidget::HeatOnOff, false);
    // Hiding one button shrinks the bar by one button height plus one gap, and every later button
    // moves up to fill that space.
    QCOMPARE(bar.height(), full - (ExtScenesWidget::ButtonHeight + ExtScenesWidget::Spacing));
    QCOMPARE(bar.button(ExtScenesWidget::Scene1)->y(), heatTop);
    QCOMPARE(bar.button(ExtScenesWidget::Scene1)->x(), 5.0);
    // Scene captions are set by scene number: 2 refers to the `Scene2` button.
    bar.setSceneCaption(2, QStringLiteral("Cinema"));
    QCOMPARE(bar.button(ExtScenesWidget::Scene2)->caption(), QStringLiteral("Cinema"));
}

void TestPanelWidgets::toolboxButtonsEmitAndShowCatalogueTexts()
{
    ControlsFixture f;
    auto *box = new ExtToolboxWidget;
    f.scene.addItem(box);
    box->setPos(20, 20);
    // The captions of a toolbox created with no catalogue set are the built-in English texts.
    QCOMPARE(box->size(), QSizeF(210, 76));
    QCOMPARE(box->button(0)->caption(), QStringLiteral("Add item"));
    QCOMPARE(box->button(2)->caption(), QStringLiteral("Item properties"));
    QSignalSpy add(box, &ExtToolboxWidget::addElementClicked);
    QSignalSpy del(box, &ExtToolboxWidget::delElementClicked);
    QSignalSpy pref(box, &ExtToolboxWidget::prefElementClicked);
    // Buttons 1 and 2 map to delete and properties. One click on 1 and two on 2 give the counts 0,
    // 1 and 2 checked below.
    f.click(ControlsFixture::centre(box->button(1)));
    f.click(ControlsFixture::centre(box->button(2)));
    f.click(ControlsFixture::centre(box->button(2)));
    QCOMPARE(add.count(), 0);
    QCOMPARE(del.count(), 1);
    QCOMPARE(pref.count(), 2);
}

void TestPanelWidgets::messageBoxSwallowsPresses()
{
    ControlsFixture f;
    auto *below = new NBaseWidget;
    below->setSize(QSizeF(200, 200));
    f.scene.addItem(below);
    auto *box = new ExtMessageBox;
    box->setSize(QSizeF(800, 600));
    // The z value of 10 puts the 800×600 box above the 200×200 widget, so it takes the press and
    // the widget below sees no click.
    box->setZValue(10);
    f.scene.addItem(box);
    QSignalSpy clicks(below, &NBaseWidget::clicked);
    f.click(QPointF(100, 100));
    QCOMPARE(clicks.count(), 0);
    box->hide();
    // Once the box is hidden the same point reaches the widget below.
    f.click(QPointF(100, 100));
    QCOMPARE(clicks.count(), 1);
}

void TestPanelWidgets::toolButtonFillFollowsState_data()
{
    QTest::addColumn<int>("state"); // 0 normal, 1 checked, 2 disabled
    QTest::addColumn<QColor>("fill");
    // Flat fills over white at alpha 200.
    QTest::newRow("checked") << 1 << QColor(133, 127, 133);
    QTest::newRow("disabled") << 2 << QColor(140, 135, 140);
}

void TestPanelWidgets::toolButtonFillFollowsState()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    ExtToolWidget button;
    button.setSize(QSizeF(100, 40));
    if (state == 1)
        button.setChecked(true);
    if (state == 2)
        button.setEnabled(false);
    // Samples the middle of the 100×40 button, away from any edge.
    const QColor got = pixel(&button, QPoint(50, 20));
    QVERIFY2(qAbs(got.red() - fill.red()) <= 2 && qAbs(got.green() - fill.green()) <= 2, qPrintable(got.name()));
    ExtToolWidget normal;
    normal.setSize(QSizeF(100, 40));
    // The normal gradient runs light to darker from top to bottom.
    QVERIFY(pixel(&normal, QPoint(50, 4)).red() > pixel(&normal, QPoint(50, 36)).red());
}

void TestPanelWidgets::materialButtonColoursFollowState()
{
    ControlsFixture f;
    auto *button = new ExtMaterialButton(QStringLiteral("OK"));
    f.scene.addItem(button);
    button->setSize(QSizeF(100, 40));
    // Until colours are given, the background is transparent and the text is white.
    QCOMPARE(button->currentBackground(), QColor(Qt::transparent));
    QCOMPARE(button->currentTextColor(), QColor(Qt::white));
    button->setNormalColor(Qt::blue);
    button->setPressedColor(Qt::darkBlue);
    QSignalSpy clicks(button, &NBaseWidget::clicked);
    f.press(ControlsFixture::centre(button));
    // While pressed the background shows the pressed colour. Release returns it to the normal
    // colour and emits one click.
    QCOMPARE(button->currentBackground(), QColor(Qt::darkBlue));
    f.release(ControlsFixture::centre(button));
    QCOMPARE(button->currentBackground(), QColor(Qt::blue));
    QCOMPARE(clicks.count(), 1);
    button->setEnabled(false);
    // When disabled the text turns dark gray.
    QCOMPARE(button->currentTextColor(), QColor(Qt::darkGray));
    QCOMPARE(button->alignment(), Qt::AlignCenter);
}

QTEST_MAIN(TestPanelWidgets)
void TestPanelWidgets::builtinTextsAreTheEnglishCatalogues()
{
    NLocale english;
    QVERIFY(english.setLanguage(QStringLiteral("en_US")));
    // `ControlTexts` ships at least 19 built-in ids. With no catalogue set, each one must be
    // non-empty and equal to the en_US catalogue's text.
    QVERIFY(ControlTexts::builtinIds().size() >= 19);
    ControlTexts::setCatalogue(nullptr);
    QCOMPARE(ControlTexts::language(), QStringLiteral("en_US"));
    for (const int id : ControlTexts::builtinIds()) {
        QVERIFY2(!ControlTexts::text(id).isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(ControlTexts::text(id), english.text(id));
    }
    // A catalogue handed over and then destroyed leaves the widgets with the built-in texts, not a dangling one.
    {
        NLocale russian;
        QVERIFY(russian.setLanguage(QStringLiteral("ru_RU")));
        ControlTexts::setCatalogue(&russian);
        QCOMPARE(ControlTexts::catalogue(), &russian);
        QCOMPARE(ControlTexts::text(61141), russian.text(61141));
        QVERIFY(ControlTexts::text(61141) != english.text(61141));
    }
    // After that catalogue is gone, `ControlTexts` reports en_US again and gives the built-in
    // English text for the same id.
    QCOMPARE(ControlTexts::language(), QStringLiteral("en_US"));
    QCOMPARE(ControlTexts::text(61141), QStringLiteral("Enable all"));
}

#include "tst_panelwidgets.moc"
