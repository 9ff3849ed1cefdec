/*
 * Unit tests for the toolkit's layout items: horizontal and vertical rows, the track-based grid
 * and the page stack. Each test builds a layout on the stack and adds heap items, which the layout
 * adopts as children. It then reads geometry back after resizes, item deletions or track changes,
 * so the expected rectangles spell out the layout rules. Grid tests set row heights and column
 * widths before or after sizing, and they rely on the grid rearranging itself whenever items,
 * tracks or its size change. The stack tests watch visibility, sizing and the currentChanged
 * signal through QSignalSpy.
 */
#include "ngridlayout.h"
#include "nhorizontallayout.h"
#include "nstackwidget.h"
#include "nverticallayout.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using Reals = QList<qreal>;

namespace {
// Returns a parentless heap item of the given size; once a layout adopts it, the checks show which
// dimension the layout overrides.
NDeclarativeItem *sized(qreal w, qreal h)
{
    auto *item = new NDeclarativeItem;
    item->setSize(QSizeF(w, h));
    return item;
}
} // namespace

// QtTest runs each private slot as one test, and a slot with a _data twin runs once for each row
// that the twin adds.
class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    void horizontalPlacesItemsInOrder_data();
    void horizontalPlacesItemsInOrder();
    void horizontalFollowsItemWidthAndDestruction();
    void verticalStacksItemsFullWidth();
    void gridTracksShareTheRest_data();
    void gridTracksShareTheRest();
    void gridPlacesCellsWithSpansAndPadding();
    void gridHiddenTracksTakeNoSpace();
    void gridAllFixedRowsSizeTheGrid();
    void gridKeepsGivenHeightWithStretchRows();
    void gridForgetsDestroyedAndRemovedItems();
    void gridIgnoresAbsurdTrackIndices();
    void gridWithoutTracksArrangesNothing();
    void gridIgnoresSizeNoiseButFollowsRealResizes();
    void stackShowsOnlyTheCurrentPage();
    void stackReemitsForSameIndexAndIgnoresBadOnes();
    void stackResizesCurrentPageAndClears();
};

void TestLayouts::horizontalPlacesItemsInOrder_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("alignRight");
    QTest::addColumn<Reals>("widths");
    QTest::addColumn<Reals>("xs");
    // Left-aligned rows begin one spacing in. With spacing 5 the first item sits at x 5 and the
    // second at 5 + 40 + 5 = 50; without spacing the x values are running sums of the widths.
    QTest::newRow("left, no spacing") << 0 << false << Reals{40, 40, 10} << Reals{0, 40, 80};
    QTest::newRow("left, spacing 5") << 5 << false << Reals{40, 40} << Reals{5, 50};
    QTest::newRow("right, spacing 5") << 5 << true << Reals{40, 40} << Reals{105, 150};
    // Right-aligned with no spacing, the row ends flush with the 200 edge: 120 + 50 = 170 and 170
    // + 30 = 200.
    QTest::newRow("right, no spacing") << 0 << true << Reals{50, 30} << Reals{120, 170};
}

void TestLayouts::horizontalPlacesItemsInOrder()
{
    QFETCH(int, spacing);
    QFETCH(bool, alignRight);
    QFETCH(Reals, widths);
    QFETCH(Reals, xs);
    NHorizontalLayout layout;
    // Every item is expected to take the layout's height of 30, not its own 10, while keeping its
    // width.
    layout.setSize(QSizeF(200, 30));
    layout.setSpacing(spacing);
    layout.setAlignRight(alignRight);
    QList<NDeclarativeItem *> items;
    for (qreal w : widths) {
        items.append(sized(w, 10));
        layout.addItem(items.last());
    }
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->parentItem(), &layout);
        QCOMPARE(items.at(i)->geometry(), QRectF(xs.at(i), 0, widths.at(i), 30));
    }
}

void TestLayouts::horizontalFollowsItemWidthAndDestruction()
{
    NHorizontalLayout layout;
    layout.setSize(QSizeF(300, 20));
    layout.setSpacing(2);
    auto *a = sized(50, 5);
    auto *b = sized(60, 5);
    auto *c = sized(70, 5);
    layout.addItem(a);
    layout.addItem(b);
    layout.addItem(c);
    // Each item starts one spacing after the previous item's right edge: 2 before a, then 50 + 2
    // and 60 + 2, so c is at 116.
    QCOMPARE(c->x(), 2.0 + 52 + 62);
    // Widening a moves the items after it without another addItem call: b goes to 2 + 100 + 2 =
    // 104 and c to 104 + 60 + 2 = 166.
    a->setWidth(100);
    QCOMPARE(b->x(), 104.0);
    QCOMPARE(c->x(), 166.0);
    // Deleting an item drops it from items() and closes its gap, so c takes b's old position of
    // 104.
    delete b;
    QCOMPARE(layout.items().size(), 2);
    QCOMPARE(c->x(), 104.0);
    layout.setSize(QSizeF(300, 44));
    QCOMPARE(c->height(), 44.0);
}

void TestLayouts::verticalStacksItemsFullWidth()
{
    NVerticalLayout layout;
    layout.setSize(QSizeF(120, 400));
    layout.setSpacing(4);
    auto *a = sized(10, 30);
    auto *b = sized(10, 50);
    layout.addItem(a);
    layout.addItem(b);
    // Items stack top-down after a leading spacing of 4 and take the full layout width; b starts
    // at 4 + 30 + 4 = 38.
    QCOMPARE(a->geometry(), QRectF(0, 4, 120, 30));
    QCOMPARE(b->geometry(), QRectF(0, 38, 120, 50));
    layout.setSize(QSizeF(90, 400));
    QCOMPARE(b->geometry(), QRectF(0, 38, 90, 50));
    // With a gone, b moves up to the leading spacing at y 4.
    delete a;
    QCOMPARE(b->geometry(), QRectF(0, 4, 90, 50));
}

void TestLayouts::gridTracksShareTheRest_data()
{
    QTest::addColumn<Reals>("rows");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<Reals>("rowPositions");
    QTest::addColumn<Reals>("rowSizes");
    QTest::addColumn<Reals>("columns");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<Reals>("columnPositions");
    QTest::addColumn<Reals>("columnSizes");
    // A size of 0 marks a stretching track. Rows truncate the shared size to whole pixels, columns do not.
    QTest::newRow("fixed and two stretch, 101")
        << Reals{30, 0, 0} << 101.0 << Reals{0, 30, 65} << Reals{30, 35, 35} << Reals{30, 0, 0} << 101.0
        << Reals{0, 30, 65.5} << Reals{30, 35.5, 35.5};
    // Three stretch rows share 100 as 33 each after truncation, so one pixel stays unused; four
    // stretch columns share 10 exactly as 2.5 each.
    QTest::newRow("all stretch") << Reals{0, 0, 0} << 100.0 << Reals{0, 33, 66} << Reals{33, 33, 33}
                                 << Reals{0, 0, 0, 0} << 10.0 << Reals{0, 2.5, 5, 7.5} << Reals{2.5, 2.5, 2.5, 2.5};
    // With only fixed tracks, the given grid size changes no track size or position.
    QTest::newRow("all fixed") << Reals{10, 20} << 500.0 << Reals{0, 10} << Reals{10, 20} << Reals{15, 25} << 7.0
                               << Reals{0, 15} << Reals{15, 25};
    // An 80 fixed row in a 50 grid leaves the stretch row after it 0, not a negative size; a
    // single stretch column takes the whole 50.
    QTest::newRow("fixed wider than grid")
        << Reals{80, 0} << 50.0 << Reals{0, 80} << Reals{80, 0} << Reals{0} << 50.0 << Reals{0} << Reals{50};
}

void TestLayouts::gridTracksShareTheRest()
{
    QFETCH(Reals, rows);
    QFETCH(qreal, height);
    QFETCH(Reals, rowPositions);
    QFETCH(Reals, rowSizes);
    QFETCH(Reals, columns);
    QFETCH(qreal, width);
    QFETCH(Reals, columnPositions);
    QFETCH(Reals, columnSizes);
    NGridLayout grid;
    for (int i = 0; i < rows.size(); ++i)
        grid.setRowHeight(i, rows.at(i));
    for (int i = 0; i < columns.size(); ++i)
        grid.setColumnWidth(i, columns.at(i));
    grid.setSize(QSizeF(width, height));
    // The row count equals the number of rows set, so each setRowHeight at the next index adds
    // exactly one track.
    QCOMPARE(grid.rowCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(grid.row(i).position, rowPositions.at(i));
        QCOMPARE(grid.row(i).size, rowSizes.at(i));
    }
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(grid.column(i).position, columnPositions.at(i));
        QCOMPARE(grid.column(i).size, columnSizes.at(i));
    }
}

void TestLayouts::gridPlacesCellsWithSpansAndPadding()
{
    NGridLayout grid;
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(1, 50);
    grid.setColumnWidth(2, 30);
    grid.setRowHeight(0, 20);
    grid.setRowHeight(1, 40);
    // The tracks add up to exactly 180 by 60, so nothing stretches and positions are plain running
    // sums.
    grid.setSize(QSizeF(180, 60));
    grid.setHorizontalPadding(2);
    grid.setVerticalPadding(3);
    auto *single = new NDeclarativeItem;
    auto *wide = new NDeclarativeItem;
    auto *overhang = new NDeclarativeItem;
    grid.addItem(single, 0, 1);
    grid.addItem(wide, 1, 0, 1, 2);
    grid.addItem(overhang, 0, 2, 5, 9);
    // Padding insets each cell by 2 on the left and right and by 3 at the top and bottom. single
    // is in column 1, which starts at 100: x 100 + 2, width 50 - 4, y 0 + 3, height 20 - 6.
    QCOMPARE(single->geometry(), QRectF(102, 3, 46, 14));
    // wide spans columns 0 and 1, so its width is 150 - 4 = 146 in row 1 at 20 + 3. overhang is
    // cut back to column 2 and both rows: x 150 + 2, width 30 - 4, height 60 - 6.
    QCOMPARE(wide->geometry(), QRectF(2, 23, 146, 34));
    // Spans past the last track stop at the grid's edge.
    QCOMPARE(overhang->geometry(), QRectF(152, 3, 26, 54));
    // itemAt matches only the cell where an item starts: (1, 1) lies inside wide's span yet gives
    // nullptr.
    QCOMPARE(grid.itemAt(1, 0), wide);
    QCOMPARE(grid.itemAt(1, 1), nullptr);
    int r = -1;
    int c = -1;
    // position reports the starting row and column that were given to addItem.
    QVERIFY(grid.position(overhang, &r, &c));
    QCOMPARE(r, 0);
    QCOMPARE(c, 2);
}

void TestLayouts::gridHiddenTracksTakeNoSpace()
{
    NGridLayout grid;
    for (int i = 0; i < 3; ++i) {
        grid.setRowHeight(i, 25);
        grid.setColumnWidth(i, 0);
    }
    // Three fixed rows of 25 give the grid its height. The three width-0 columns stretch over 300,
    // 100 each.
    grid.setWidth(300);
    auto *a = new NDeclarativeItem;
    auto *b = new NDeclarativeItem;
    grid.addItem(a, 1, 1);
    grid.addItem(b, 2, 2);
    QCOMPARE(grid.height(), 75.0);
    // Hiding row 1 takes its 25 out of the height and collapses a, whose cell it holds, to an
    // empty rectangle at the origin; b's row 2 moves up to y 25.
    grid.setRowHidden(1, true);
    QCOMPARE(grid.height(), 50.0);
    QCOMPARE(a->geometry(), QRectF(0, 0, 0, 0));
    QCOMPARE(b->geometry(), QRectF(200, 25, 100, 25));
    // With column 0 hidden, the two visible stretch columns split 300 into 150 each, so b starts
    // at 150.
    grid.setColumnHidden(0, true);
    QCOMPARE(b->geometry(), QRectF(150, 25, 150, 25));
    // Unhiding row 1 brings a back at y 25 in column 1, which is now the first visible column at x
    // 0.
    grid.setRowHidden(1, false);
    QCOMPARE(grid.height(), 75.0);
    QCOMPARE(a->geometry(), QRectF(0, 25, 150, 25));
}

void TestLayouts::gridAllFixedRowsSizeTheGrid()
{
    NGridLayout grid;
    // The height 999 gives way once every row is fixed, to 30 + 12 = 42; the stretch column leaves
    // the width at 100.
    grid.setSize(QSizeF(100, 999));
    grid.setRowHeight(0, 30);
    grid.setRowHeight(1, 12);
    grid.setColumnWidth(0, 0);
    grid.addItem(new NDeclarativeItem, 1, 0);
    QCOMPARE(grid.height(), 42.0);
    QCOMPARE(grid.width(), 100.0);
}

void TestLayouts::gridKeepsGivenHeightWithStretchRows()
{
    NGridLayout grid;
    grid.setSize(QSizeF(100, 101));
    grid.setRowHeight(0, 30);
    auto *item = new NDeclarativeItem;
    // Only row 0 is set. The expected geometry treats rows 1 and 2 as stretch rows that share 101
    // - 30 = 71, truncated to 35 each, so row 2 starts at 30 + 35 = 65 and the grid keeps 101.
    grid.addItem(item, 2, 0);
    QCOMPARE(grid.height(), 101.0);
    QCOMPARE(item->geometry(), QRectF(0, 65, 100, 35));
}

void TestLayouts::gridForgetsDestroyedAndRemovedItems()
{
    NGridLayout grid;
    grid.setSize(QSizeF(100, 100));
    auto *a = new NDeclarativeItem;
    QPointer<NDeclarativeItem> b = new NDeclarativeItem;
    grid.addItem(a, 0, 0);
    grid.addItem(b, 0, 1);
    // The grid notices a direct delete and drops that cell, so itemAt finds nothing at (0, 0).
    delete a;
    QCOMPARE(grid.cells().size(), 1);
    QCOMPARE(grid.itemAt(0, 0), nullptr);
    // removeItem also destroys the item, which the QPointer shows by turning null.
    grid.removeItem(b);
    QVERIFY(b.isNull());
    QCOMPARE(grid.cells().size(), 0);
}

void TestLayouts::gridIgnoresAbsurdTrackIndices()
{
    NGridLayout grid;
    // A row index of five million and a column index of -1 are ignored and add no tracks. The item
    // at row two million is not adopted either.
    grid.setRowHeight(5000000, 10);
    grid.setColumnHidden(-1, true);
    auto *item = new NDeclarativeItem;
    grid.addItem(item, 2000000, 0);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 0);
    QCOMPARE(item->parentItem(), nullptr);
    // The grid refused the item, so the test still owns it and deletes it.
    delete item;
}

void TestLayouts::gridWithoutTracksArrangesNothing()
{
    NGridLayout grid;
    grid.setSize(QSizeF(50, 50));
    // With a row set but no column, relayout creates no column.
    grid.setRowHeight(0, 10);
    grid.relayout();
    QCOMPARE(grid.row(0).position, 0.0);
    QCOMPARE(grid.columnCount(), 0);
}

void TestLayouts::gridIgnoresSizeNoiseButFollowsRealResizes()
{
    NGridLayout grid;
    grid.setColumnWidth(0, 0);
    grid.setRowHeight(0, 0);
    grid.setRowHeight(1, 0);
    auto *item = new NDeclarativeItem;
    grid.addItem(item, 0, 0);
    grid.setSize(QSizeF(300, 200));
    // One stretch column and two stretch rows split 300 by 200, giving the item at (0, 0) a 300 by
    // 100 cell.
    QCOMPARE(item->geometry(), QRectF(0, 0, 300, 100));
    // This hand-set geometry is a marker, because any relayout would overwrite it with the cell
    // rectangle.
    item->setGeometry(1, 2, 3, 4);
    // Rounding noise far below a pixel is no resize.
    grid.setSize(QSizeF(300 * (1 + 1e-14), 200));
    QCOMPARE(item->geometry(), QRectF(1, 2, 3, 4));
    grid.setPos(50, 60);
    QCOMPARE(item->geometry(), QRectF(1, 2, 3, 4));
    // A whole-pixel change counts as a real resize and puts the item back into its cell, now 301
    // wide.
    grid.setSize(QSizeF(301, 200));
    QCOMPARE(item->geometry(), QRectF(0, 0, 301, 100));
}

void TestLayouts::stackShowsOnlyTheCurrentPage()
{
    NStackWidget stack;
    stack.setSize(QSizeF(320, 240));
    auto *a = new NDeclarativeItem;
    auto *b = new NDeclarativeItem;
    QCOMPARE(stack.addWidget(a), 0);
    QCOMPARE(stack.addWidget(b), 1);
    QCOMPARE(stack.count(), 2);
    // Adding pages shows none of them. Each page is sized to the stack and has the stack as its
    // QObject parent.
    QVERIFY(!a->isVisible());
    QCOMPARE(a->geometry(), QRectF(0, 0, 320, 240));
    QCOMPARE(a->parent(), &stack);
    // The spy is attached after the pages are added, so it counts only the two setCurrentIndex
    // calls below; the last signal carries index 0.
    QSignalSpy spy(&stack, &NStackWidget::currentChanged);
    stack.setCurrentIndex(1);
    QVERIFY(b->isVisible());
    QVERIFY(!a->isVisible());
    QCOMPARE(stack.currentWidget(), b);
    stack.setCurrentIndex(0);
    QVERIFY(a->isVisible());
    QVERIFY(!b->isVisible());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toInt(), 0);
}

void TestLayouts::stackReemitsForSameIndexAndIgnoresBadOnes()
{
    NStackWidget stack;
    QSignalSpy spy(&stack, &NStackWidget::currentChanged);
    // An empty stack has no index 0 to select, so nothing is emitted and there is no current
    // widget.
    stack.setCurrentIndex(0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(stack.currentWidget(), nullptr);
    stack.addWidget(new NDeclarativeItem);
    // Selecting the index that is already current emits again, so two calls give two signals.
    stack.setCurrentIndex(0);
    stack.setCurrentIndex(0);
    QCOMPARE(spy.count(), 2);
    // Indices past the end or below zero are ignored with no signal, and the current index stays
    // 0.
    stack.setCurrentIndex(1);
    stack.setCurrentIndex(-1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(stack.currentIndex(), 0);
}

void TestLayouts::stackResizesCurrentPageAndClears()
{
    NStackWidget stack;
    auto *a = new NDeclarativeItem;
    QPointer<NDeclarativeItem> b = new NDeclarativeItem;
    stack.addWidget(a);
    stack.addWidget(b);
    stack.setCurrentIndex(1);
    stack.setSize(QSizeF(640, 480));
    QCOMPARE(b->size(), QSizeF(640, 480));
    // Deleting page 0 moves b to the only remaining index and keeps it current.
    delete a;
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.currentWidget(), b.data());
    // clear destroys the pages, as the QPointer to b shows, and leaves no current widget.
    stack.clear();
    QVERIFY(b.isNull());
    QCOMPARE(stack.count(), 0);
    QCOMPARE(stack.currentWidget(), nullptr);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLayouts)
#include "tst_toolkitlayouts.moc"
