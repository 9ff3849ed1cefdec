/*
 * Drives the toolkit's basic controls (switch, radio button, spinner, progress bar, group box,
 * table) and the font provider. Most tests send real mouse events through SceneFixture onto a
 * shown view; others call timer slots or setters directly and read geometry or rendered pixels.
 * Each test builds its own widgets. Items added to the fixture's scene belong to that scene and go
 * when it goes at the end of the test. cleanup() resets the font provider after each test
 * function, so a provider one test injects cannot change the fonts of later tests.
 */
#include "ncheckboxwidget.h"
#include "nflickable.h"
#include "nfontprovider.h"
#include "ngridlayout.h"
#include "ngroupboxwidget.h"
#include "nimageutils.h"
#include "nlabelwidget.h"
#include "nprogresswidget.h"
#include "nradiobuttonwidget.h"
#include "nspinwidget.h"
#include "ntableitem.h"
#include "ntablewidget.h"
#include "scenefixture.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void switchTogglesOnTapAndEmits();
    void switchIgnoresSlideOffAndProgramSets();
    void radioTapUnchecksSiblingsOfSameClassOnly();
    void radioProgramCheckUnchecksSiblingsSilently();
    void spinnerRunsOnlyWhileStartedAndVisible();
    void spinnerStepsAndWraps_data();
    void spinnerStepsAndWraps();
    void spinnerTrailFades();
    void progressFillsInProportion_data();
    void progressFillsInProportion();
    void progressGradientUsesLightColour();
    void groupBoxTitleSitsAfterTheCorner();
    void tableBuildsCellsAndReportsSwitches();
    void tableCellClicksAndBodyScrolls();
    void tableShrinksAndGrows();
    void tableFiltersRowsAndHidesColumns_data();
    void tableFiltersRowsAndHidesColumns();
    void fontProviderIsInjectable();
};

void TestControls::cleanup()
{
    // An empty function restores the built-in fonts.
    NFontProvider::setProvider({});
}

void TestControls::switchTogglesOnTapAndEmits()
{
    SceneFixture f;
    auto *sw = new NCheckboxWidget;
    sw->setText(QStringLiteral("Enable logging of parameters"));
    sw->setGeometry(0, 0, 300, 30);
    f.scene.addItem(sw);
    // The track is 60 × 21 at the left edge and centred vertically in the 30 px height: (30 − 21)
    // / 2 = 4.5.
    QCOMPARE(sw->trackRect(), QRectF(0, 4.5, 60, 21));
    QSignalSpy spy(sw, &NCheckboxWidget::valueChanged);
    // (30, 15) is the middle of the track.
    f.click(QPointF(30, 15));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(sw->value());
    // The caption is part of the control: tapping it toggles too.
    f.click(QPointF(200, 15));
    QCOMPARE(spy.count(), 2);
    QVERIFY(!sw->value());
    // A disabled switch takes the click without toggling or emitting: the count stays at 2.
    sw->setEnabled(false);
    f.click(QPointF(30, 15));
    QCOMPARE(spy.count(), 2);
}

void TestControls::switchIgnoresSlideOffAndProgramSets()
{
    SceneFixture f;
    auto *sw = new NCheckboxWidget;
    sw->setGeometry(0, 0, 80, 30);
    f.scene.addItem(sw);
    // With no caption and only 80 px of width, the expected left edge of 10 is (80 − 60) / 2.
    QCOMPARE(sw->trackRect(), QRectF(10, 4.5, 60, 21));
    QSignalSpy spy(sw, &NCheckboxWidget::valueChanged);
    // A value set by the program emits nothing.
    sw->setValue(true);
    QCOMPARE(spy.count(), 0);
    f.press(QPointF(40, 15));
    // Press on the track, drag far off the widget and release there: no toggle and no signal.
    f.move(QPointF(200, 200));
    f.release(QPointF(200, 200));
    QCOMPARE(spy.count(), 0);
    QVERIFY(sw->value());
}

void TestControls::radioTapUnchecksSiblingsOfSameClassOnly()
{
    SceneFixture f;
    auto *group = new NGraphicsWidget;
    group->setGeometry(0, 0, 300, 200);
    f.scene.addItem(group);
    auto *a = new NRadioButtonWidget(group);
    auto *b = new NRadioButtonWidget(group);
    auto *sw = new NCheckboxWidget(group);
    a->setGeometry(0, 0, 200, 30);
    b->setGeometry(0, 40, 200, 30);
    sw->setGeometry(0, 80, 200, 30);
    // The switch is checked first, so the test can see that checking a radio leaves widgets of
    // another class alone.
    sw->setValue(true);
    a->setText(QStringLiteral("Standard"));
    b->setText(QStringLiteral("Administration"));
    QSignalSpy aClicked(a, &NRadioButtonWidget::clicked);
    QSignalSpy bValue(b, &NRadioButtonWidget::valueChanged);
    // (10, 15) lies in a's row (0 to 30) and (10, 55) in b's (40 to 70).
    f.click(QPointF(10, 15));
    QVERIFY(a->isChecked());
    QCOMPARE(aClicked.count(), 1);
    QCOMPARE(aClicked.at(0).at(0).toBool(), true);
    f.click(QPointF(10, 55));
    QVERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    QCOMPARE(bValue.count(), 1);
    QVERIFY(sw->value());
    // Tapping the checked one toggles it off.
    f.click(QPointF(10, 55));
    QVERIFY(!b->isChecked());
    QCOMPARE(bValue.last().at(0).toBool(), false);
}

void TestControls::radioProgramCheckUnchecksSiblingsSilently()
{
    // Not in any scene: siblings are found through the parent item alone, with no events involved.
    NGraphicsWidget group;
    auto *a = new NRadioButtonWidget(&group);
    auto *b = new NRadioButtonWidget(&group);
    QSignalSpy spy(a, &NRadioButtonWidget::valueChanged);
    a->setChecked(true);
    b->setChecked(true);
    QVERIFY(!a->isChecked());
    QCOMPARE(spy.count(), 0);
    // setProperty returns true only for properties the class declares, so these calls also check
    // that each of these names is a declared Qt property.
    QVERIFY(b->setProperty("checkwidget", false));
    QVERIFY(!b->isChecked());
    QVERIFY(b->setProperty("marginsLeft", 7.0));
    QCOMPARE(b->indicatorRect().left(), 7.0);
    QVERIFY(b->setProperty("labelT", QStringLiteral("x")));
    QCOMPARE(b->text(), QStringLiteral("x"));
}

void TestControls::spinnerRunsOnlyWhileStartedAndVisible()
{
    NGraphicsWidget page;
    auto *spin = new NSpinWidget(&page);
    QCOMPARE(spin->period(), 166);
    QVERIFY(!spin->isAnimating());
    spin->start();
    QVERIFY(spin->isAnimating());
    // Hiding the parent stops the animation and showing it resumes it, but only while start() is
    // in force. After stop(), a hide and show leave it stopped.
    page.hide();
    QVERIFY(!spin->isAnimating());
    page.show();
    QVERIFY(spin->isAnimating());
    spin->stop();
    QVERIFY(!spin->isAnimating());
    page.hide();
    page.show();
    QVERIFY(!spin->isAnimating());
    spin->start();
    const int first = spin->currentElement();
    // Uses the real timer: QTRY_VERIFY waits up to its default timeout for the element to move on.
    QTRY_VERIFY(spin->currentElement() != first);
}

void TestControls::spinnerStepsAndWraps_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("element");
    // With 12 elements per turn, 12 forward ticks come back to 0 and 13 reach 1; one backward tick
    // from 0 wraps to 11.
    QTest::newRow("forward 1") << false << 1 << 1;
    QTest::newRow("forward wraps") << false << 12 << 0;
    QTest::newRow("forward 13") << false << 13 << 1;
    QTest::newRow("backward 1") << true << 1 << 11;
    QTest::newRow("backward 12") << true << 12 << 0;
}

void TestControls::spinnerStepsAndWraps()
{
    QFETCH(bool, reversed);
    QFETCH(int, ticks);
    QFETCH(int, element);
    NSpinWidget spin;
    spin.setReversed(reversed);
    // timerAnimate() is called directly, so the steps do not depend on real time.
    for (int i = 0; i < ticks; ++i)
        spin.timerAnimate();
    QCOMPARE(spin.currentElement(), element);
}

void TestControls::spinnerTrailFades()
{
    NSpinWidget spin;
    // After 5 ticks the head is element 5, fully opaque, and lower indices fade behind it.
    for (int i = 0; i < 5; ++i)
        spin.timerAnimate();
    QCOMPARE(spin.elementOpacity(5), 1.0);
    QVERIFY(spin.elementOpacity(4) < 1.0);
    QVERIFY(spin.elementOpacity(3) < spin.elementOpacity(4));
    // 70 % of 12 elements: the trail covers 8; the rest is at the minimum opacity 0.
    QCOMPARE(spin.elementOpacity(6), 0.0);
    // The trail of 8 wraps past 0 (5, 4, 3, 2, 1, 0, 11, 10), so 11 is still lit while 6 to 9,
    // ahead of the head, are at 0.
    QVERIFY(spin.elementOpacity(11) > 0.0);
    QCOMPARE(spin.elementOpacity(9), 0.0);
}

void TestControls::progressFillsInProportion_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("value");
    QTest::addColumn<QRectF>("filled");
    QTest::addColumn<QString>("text");
    // On a 200 × 20 bar a quarter fills 50 of the width. Half, vertically, fills the lower 10 px,
    // from y 10. Values outside the range are clamped: 170 fills all 200 and −5 fills nothing.
    QTest::newRow("horizontal quarter") << int(NProgressWidget::Horizontal) << 25.0 << QRectF(0, 0, 50, 20)
                                        << QStringLiteral("25%");
    QTest::newRow("vertical half") << int(NProgressWidget::Vertical) << 50.0 << QRectF(0, 10, 200, 10)
                                   << QStringLiteral("50%");
    QTest::newRow("above maximum") << int(NProgressWidget::Horizontal) << 170.0 << QRectF(0, 0, 200, 20)
                                   << QStringLiteral("100%");
    QTest::newRow("below minimum") << int(NProgressWidget::Horizontal) << -5.0 << QRectF(0, 0, 0, 20)
                                   << QStringLiteral("0%");
}

void TestControls::progressFillsInProportion()
{
    QFETCH(int, orientation);
    QFETCH(double, value);
    QFETCH(QRectF, filled);
    QFETCH(QString, text);
    NProgressWidget bar;
    bar.setSize(QSizeF(200, 20));
    bar.setOrientation(orientation);
    bar.setValue(value);
    QCOMPARE(bar.filledRect(), filled);
    QCOMPARE(bar.valueText(), text);
}

void TestControls::progressGradientUsesLightColour()
{
    NProgressWidget bar;
    QCOMPARE(bar.color(), QColor(66, 66, 151));
    QCOMPARE(bar.lightColor(), NImageUtils::lightColor(QColor(66, 66, 151)));
    // For (10, 20, 30) the light colour is expected as each channel plus 100.
    bar.setColor(QColor(10, 20, 30));
    QCOMPARE(bar.lightColor(), QColor(110, 120, 130));
    // An empty range, where minimum equals maximum, gives fraction 0.
    bar.setRange(5, 5);
    QCOMPARE(bar.fraction(), 0.0);
}

void TestControls::groupBoxTitleSitsAfterTheCorner()
{
    QGraphicsScene scene(0, 0, 200, 100);
    auto *box = new NGroupBoxWidget;
    box->setGeometry(0, 0, 200, 100);
    box->setBorderColor(Qt::red);
    scene.addItem(box);
    QCOMPARE(box->title(), QStringLiteral("GroupBox"));
    QCOMPARE(box->titleRect().left(), 17.0);
    // Rendered into an image so the test checks the drawn border's pixels, not only geometry.
    QImage img(200, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    scene.render(&p, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
    p.end();
    // The probe row is the title's vertical centre, which the top border line is expected to
    // cross.
    const int lineY = int(box->titleRect().center().y());
    // Three rows around lineY are checked so a line that lands on a neighbouring row still counts.
    // Red above 150 with green below 100 tells the red border apart from text and background.
    auto redAt = [&](int x) {
        for (int y = lineY - 1; y <= lineY + 1; ++y)
            if (img.pixelColor(x, y).red() > 150 && img.pixelColor(x, y).green() < 100)
                return true;
        return false;
    };
    // The top line stops before the title and resumes after it.
    QVERIFY(redAt(150));
    QVERIFY(!redAt(int(box->titleRect().center().x())));
    QVERIFY(redAt(int(box->titleRect().right()) + 8));
    // The contents start below the title.
    QVERIFY(box->contentsRect().top() > box->titleRect().bottom());
}

void TestControls::tableBuildsCellsAndReportsSwitches()
{
    SceneFixture f;
    auto *table = new NTableWidget;
    table->setGeometry(0, 0, 400, 200);
    f.scene.addItem(table);
    // Width 400 with columns 0 and 2 fixed at 80 each leaves 400 − 160 = 240 for column 1, which
    // starts at x 80.
    table->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Description"), QStringLiteral("Active")});
    table->setColumnWidth(0, 80);
    table->setColumnWidth(2, 80);
    table->setRowCount(3);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->headerItem(1)->text(), QStringLiteral("Description"));
    QCOMPARE(table->headerItem(1)->geometry(), QRectF(80, 0, 240, 25));
    NTableItem *cell = table->item(1, 2);
    QVERIFY(cell);
    // The cell's geometry is in the body's coordinates: row 1 starts at 25 there, and column 2 at
    // 80 + 240 = 320.
    QCOMPARE(cell->geometry(), QRectF(320, 25, 80, 25));
    // A cell's switch widget exists from the start but shows only once the cell is SwitchKind, and
    // then fills the cell.
    QVERIFY(!cell->switchWidget()->isVisible());
    cell->setKind(NTableItem::SwitchKind);
    QVERIFY(cell->switchWidget()->isVisible());
    QCOMPARE(cell->switchWidget()->size(), QSizeF(80, 25));
    QSignalSpy spy(table, &NTableWidget::cellItemChanged);
    // Header row 25, row 1 from 25 to 50 in the body, which starts under the header.
    f.click(QPointF(360, 25 + 25 + 12));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<NTableItem *>(), cell);
    // The signal carries the cell, its row, its column and the new switch value.
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QCOMPARE(spy.at(0).at(2).toInt(), 2);
    QCOMPARE(spy.at(0).at(3).toBool(), true);
    QVERIFY(cell->value());
}

void TestControls::tableCellClicksAndBodyScrolls()
{
    SceneFixture f;
    auto *table = new NTableWidget;
    // A height of 125 minus the 25 px header leaves 100 px of body for 20 rows of 25 px.
    table->setGeometry(0, 0, 300, 125);
    f.scene.addItem(table);
    table->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Data")});
    table->setRowCount(20);
    QSignalSpy clicked(table, &NTableWidget::cellClicked);
    // (200, 37) is row 0 of column 1, since two columns share the 300 px width at 150 each.
    f.click(QPointF(200, 25 + 12));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(1).toInt(), 0);
    QCOMPARE(clicked.at(0).at(2).toInt(), 1);
    // The body (500 px of rows in 100 px) follows a drag upwards; the header stays.
    f.press(QPointF(100, 110));
    f.move(QPointF(100, 80));
    f.move(QPointF(100, 40));
    f.release(QPointF(100, 40));
    // The drag runs from y 110 to 40, 70 px, and the body follows it exactly to y −70.
    QCOMPARE(table->bodyGrid()->y(), -70.0);
    QCOMPARE(table->headerGrid()->y(), 0.0);
    // The last row takes the body to the lowest it may go: 500 − 100 = 400 up.
    table->scrollToRow(19);
    QCOMPARE(table->bodyGrid()->y(), -400.0);
}

void TestControls::tableShrinksAndGrows()
{
    // Not in a scene: the row and cell bookkeeping needs no events.
    NTableWidget table;
    table.setSize(QSizeF(300, 300));
    table.setHeaderLabels({QStringLiteral("a"), QStringLiteral("b")});
    table.setRowCount(5);
    // QPointer turns null when the cell is deleted, so this checks that shrinking deletes the
    // removed rows' cells rather than only hiding them.
    QPointer<NTableItem> last = table.item(4, 1);
    table.setRowCount(2);
    QVERIFY(last.isNull());
    QCOMPARE(table.item(4, 1), nullptr);
    QCOMPARE(table.bodyGrid()->height(), 50.0);
    table.setRowCount(4);
    QVERIFY(table.item(3, 1));
    // After growing again, row 3 sits at 3 × 25 = 75 in column 1 of two 150 px columns.
    QCOMPARE(table.item(3, 1)->geometry(), QRectF(150, 75, 150, 25));
    // A negative count is taken as 0.
    table.setRowCount(-3);
    QCOMPARE(table.rowCount(), 0);
}

void TestControls::tableFiltersRowsAndHidesColumns_data()
{
    QTest::addColumn<QVector<bool>>("hidden");
    QTest::addColumn<int>("shownRow");   // a row expected on screen
    QTest::addColumn<qreal>("shownTop"); // its top in the body
    QTest::newRow("first two hidden") << QVector<bool>{true, true, false, false} << 2 << 0.0;
    // The list applies from row 0. Entries past row 3 are ignored, and rows it does not reach stay
    // shown. With every other row hidden, rows 0 and 2 show, so row 2 is the second shown row, at
    // 25.
    QTest::newRow("every other") << QVector<bool>{false, true, false, true} << 2 << 25.0;
    // Only row 0 is hidden, so row 3 is the third shown row, at 50.
    QTest::newRow("short list shows the rest") << QVector<bool>{true} << 3 << 50.0;
    QTest::newRow("long list ignores the surplus")
        << QVector<bool>{false, false, false, false, true, true} << 3 << 75.0;
}

void TestControls::tableFiltersRowsAndHidesColumns()
{
    QFETCH(QVector<bool>, hidden);
    QFETCH(int, shownRow);
    QFETCH(qreal, shownTop);
    SceneFixture f;
    auto *table = new NTableWidget;
    table->setGeometry(0, 0, 300, 200);
    f.scene.addItem(table);
    table->setHeaderLabels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    table->setRowCount(4);
    for (int r = 0; r < 4; ++r)
        table->item(r, 1)->setKind(NTableItem::ImageKind);
    table->setRowsHidden(hidden);
    int shown = 0;
    for (int r = 0; r < 4; ++r) {
        const bool expected = r < hidden.size() && hidden.at(r);
        QCOMPARE(table->isRowHidden(r), expected);
        // A folded cell neither paints nor takes touches at the corner of the grid.
        QCOMPARE(table->item(r, 1)->isVisible(), !expected);
        shown += expected ? 0 : 1;
    }
    // The body height counts the shown rows only.
    QCOMPARE(table->bodyGrid()->height(), shown * 25.0);
    QCOMPARE(table->item(shownRow, 0)->geometry().top(), shownTop);
    // Rows outside the table report not hidden.
    QVERIFY(!table->isRowHidden(4) && !table->isRowHidden(-1));

    // With column 1 hidden, two 150 px columns remain and column 2 moves to 150. With all three
    // back, it sits at 2 × 100 = 200.
    table->setColumnHidden(1, true);
    QVERIFY(table->isColumnHidden(1));
    QVERIFY(!table->headerItem(1)->isVisible());
    QCOMPARE(table->item(shownRow, 2)->geometry().left(), 150.0);
    table->setColumnHidden(1, false);
    // An index beyond the header count is ignored.
    table->setColumnHidden(7, true); // no such column
    QVERIFY(!table->isColumnHidden(1) && !table->isColumnHidden(7));
    QCOMPARE(table->item(shownRow, 2)->geometry().left(), 200.0);
}

void TestControls::fontProviderIsInjectable()
{
    // Built-in fonts: index 3 is 24 px bold, an index the provider does not know gives a default
    // QFont, and index 0 is 12 px.
    QCOMPARE(NFontProvider::font(3).pixelSize(), 24);
    QCOMPARE(NFontProvider::font(3).weight(), int(QFont::Bold));
    QCOMPARE(NFontProvider::font(99), QFont());
    QFont big(QStringLiteral("Liberation Serif"));
    big.setPixelSize(31);
    // Every index now maps to big, and a label made after this uses it.
    NFontProvider::setProvider([big](int) { return big; });
    NLabelWidget label;
    QCOMPARE(label.font().pixelSize(), 31);
    NFontProvider::setProvider({});
    QCOMPARE(NFontProvider::font(0).pixelSize(), 12);
}

QTEST_MAIN(TestControls)
#include "tst_basiccontrols.moc"
