/*
 * Qt tests that drive NFlickable and NFlickableTextEdit through a SceneFixture scene and check the
 * results by position, signal counts and rendered pixels. The flickable tests place one content
 * child in a fixed-size view and trace how centring, drags, size changes and ensureVisible move
 * that child, always clamped to the range the sizes allow. The text field tests click into fields,
 * type through the fixture's view and check focus, input panel requests, length limits and cursor
 * scrolling. The last two tests render the scene and require a field at rest to look the same as
 * its text item while editing, and a masked field to look like a field of dots.
 */
#include "nbasewidget.h"
#include "nflickable.h"
#include "nflickabletextedit.h"
#include "ntextedit.h"
#include "scenefixture.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Content that takes presses, like a list of buttons would.
class PressableContent : public NDeclarativeItem
{
public:
    using NDeclarativeItem::NDeclarativeItem;

protected:
    // An empty override leaves the press event accepted, so this content grabs the mouse; the drag
    // tests then check that the flickable still scrolls when its content takes the press.
    void mousePressEvent(QGraphicsSceneMouseEvent *) override {}
};

} // namespace

class TestFlickable : public QObject
{
    Q_OBJECT

private slots:
    void smallContentIsCentredVerticallyAndPinnedLeft();
    void centringCanBeSwitchedPerAxis_data();
    void centringCanBeSwitchedPerAxis();
    void dragMovesContentButNeverPastTheEdges_data();
    void dragMovesContentButNeverPastTheEdges();
    void dragStartingOnTheFlickableItselfScrollsToo();
    void dragOverAButtonScrollsWithoutClicking();
    void contentSizeChangeReappliesOffsets();
    void destroyedContentIsForgotten();
    void childCreatedWithParentIsAdoptedOnceBuilt();
    void ensureVisibleFollowsTheRule();
    void textFieldPressFocusesWithCursorAtEnd();
    void focusAsksTheViewForTheInputPanel();
    void typingPastTheLimitIsCutBack();
    void noPanelRequestThroughAViewOfAnotherScene();
    void readOnlyFieldTakesNoFocus();
    void singleLineFieldSwallowsReturn();
    void cursorMovesKeepTheCursorInView();
    void editingStartsFromTheTextLastSetAtRest();
    void aFieldAtRestLooksLikeItsTextItem_data();
    void aFieldAtRestLooksLikeItsTextItem();
    void aMaskedFieldShowsItsTextOnlyWhileEdited();
};

namespace {

// Each render starts from a white image the size of the scene rect, so two renders of the same
// scene can be compared pixel by pixel.
QImage rendered(QGraphicsScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The target is the whole image and the source is the scene rect, so one scene unit maps to
    // one pixel.
    scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    return image;
}

// Pixels whose colour differs by more than a little anti-aliasing would.
int differingPixels(const QImage &a, const QImage &b)
{
    // Only a's size is walked, so b must be at least as large. The test sums the red, green and
    // blue differences and ignores alpha: a difference of 32 in each channel sums to 96 and is not
    // counted, while 33 in each sums to 99 and is.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 96)
                ++count;
        }
    }
    return count;
}

} // namespace

// In a 200 x 100 view, content 50 x 40 stays at x 0 and is centred vertically at (100 - 40) / 2 =
// 30. The flickable also turns clipping on.
void TestFlickable::smallContentIsCentredVerticallyAndPinnedLeft()
{
    NFlickable flick;
    flick.setSize(QSizeF(200, 100));
    auto *content = new NDeclarativeItem;
    content->setSize(QSizeF(50, 40));
    // Giving the flickable its first child is what makes that child its content.
    content->setParentItem(&flick);
    QCOMPARE(flick.content(), content);
    QCOMPARE(content->pos(), QPointF(0, 30));
    QVERIFY(flick.clip());
}

void TestFlickable::centringCanBeSwitchedPerAxis_data()
{
    QTest::addColumn<bool>("centreH");
    QTest::addColumn<bool>("centreV");
    QTest::addColumn<QPointF>("pos");
    // The default row matches the previous test. 75 is (200 - 50) / 2 when horizontal centring is
    // on.
    QTest::newRow("default") << false << true << QPointF(0, 30);
    QTest::newRow("both") << true << true << QPointF(75, 30);
    QTest::newRow("none") << false << false << QPointF(0, 0);
    QTest::newRow("horizontal only") << true << false << QPointF(75, 0);
}

void TestFlickable::centringCanBeSwitchedPerAxis()
{
    QFETCH(bool, centreH);
    QFETCH(bool, centreV);
    QFETCH(QPointF, pos);
    NFlickable flick;
    flick.setSize(QSizeF(200, 100));
    auto *content = new NDeclarativeItem;
    content->setSize(QSizeF(50, 40));
    content->setParentItem(&flick);
    // The centring flags are set after the content is placed, so these rows also check that
    // changing a flag repositions the content at once.
    flick.setCenterHorizontally(centreH);
    flick.setCenterVertically(centreV);
    QCOMPARE(content->pos(), pos);
}

void TestFlickable::dragMovesContentButNeverPastTheEdges_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("drag");
    QTest::addColumn<QPointF>("pos");
    // Content 400 x 300 in a 200 x 100 view: x within [-200, 0], y within [-200, 0].
    QTest::newRow("down 30 from -50") << QPointF(0, -50) << QPointF(0, 30) << QPointF(0, -20);
    // -20 + 30 would give +10, which is clamped to the 0 edge.
    QTest::newRow("down 30 from -20 stops at 0") << QPointF(0, -20) << QPointF(0, 30) << QPointF(0, 0);
    QTest::newRow("up and left") << QPointF(0, 0) << QPointF(-60, -45) << QPointF(-60, -45);
    // -150 - 90 = -240 is clamped to -200, the view height minus the content height (100 - 300).
    QTest::newRow("far up stops at the end") << QPointF(0, -150) << QPointF(0, -90) << QPointF(0, -200);
}

void TestFlickable::dragMovesContentButNeverPastTheEdges()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, drag);
    QFETCH(QPointF, pos);
    // The fixture's press, move, release and click helpers send mouse events at scene points to
    // the scene shown by its view.
    SceneFixture f;
    auto *flick = new NFlickable;
    // The view sits at (100, 100), so the scene point (150, 150) falls inside it at local (50,
    // 50).
    flick->setGeometry(100, 100, 200, 100);
    f.scene.addItem(flick);
    auto *content = new PressableContent;
    content->setSize(QSizeF(400, 300));
    content->setParentItem(flick);
    // setContentOffset puts the content straight at start, which is checked before the drag
    // begins.
    flick->setContentOffset(start);
    QCOMPARE(content->pos(), start);
    const QPointF from(150, 150);
    f.press(from);
    QVERIFY(flick->isPressed());
    // In several steps, as a finger moves.
    f.move(from + drag / 3);
    // The drag arrives in thirds, so clamping must hold at every step, not only at the end.
    f.move(from + drag * 2 / 3);
    f.move(from + drag);
    f.release(from + drag);
    QCOMPARE(content->pos(), pos);
    QVERIFY(!flick->isPressed());
}

// The content is 100 wide and sits at x 0, so a press at x 150 lands on the flickable, not on the
// content. mouseClicked is counted on the press alone. The drag of 40 upwards then moves the
// content to y -40, inside [-200, 0].
void TestFlickable::dragStartingOnTheFlickableItselfScrollsToo()
{
    SceneFixture f;
    auto *flick = new NFlickable;
    flick->setGeometry(0, 0, 200, 100);
    f.scene.addItem(flick);
    auto *content = new NDeclarativeItem;
    content->setSize(QSizeF(100, 300));
    content->setParentItem(flick);
    QSignalSpy clicked(flick, &NFlickable::mouseClicked);
    f.press(QPointF(150, 50));
    QCOMPARE(clicked.count(), 1);
    f.move(QPointF(150, 10));
    f.release(QPointF(150, 10));
    QCOMPARE(content->pos(), QPointF(0, -40));
}

// The button covers the whole 200 x 400 list, so every press in the view lands on it.
void TestFlickable::dragOverAButtonScrollsWithoutClicking()
{
    SceneFixture f;
    auto *flick = new NFlickable;
    flick->setGeometry(0, 0, 200, 100);
    f.scene.addItem(flick);
    auto *list = new NDeclarativeItem;
    list->setSize(QSizeF(200, 400));
    list->setParentItem(flick);
    auto *button = new NBaseWidget(list);
    button->setGeometry(0, 0, 200, 400);
    QSignalSpy clicked(button, &NBaseWidget::clicked);
    // A tap still clicks.
    f.click(QPointF(100, 50));
    QCOMPARE(clicked.count(), 1);
    // A small wobble is still a tap.
    f.press(QPointF(100, 50));
    // A move of 3 by 4 still counts as a tap: the button clicks and the list stays at (0, 0).
    f.move(QPointF(103, 54));
    f.release(QPointF(103, 54));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(list->pos(), QPointF(0, 0));
    // A drag scrolls and is no click.
    f.press(QPointF(100, 90));
    f.move(QPointF(100, 70));
    // After 20 units of movement the button is no longer pressed, so the later release cannot
    // click it.
    QVERIFY(!button->isPressed());
    f.move(QPointF(100, 30));
    f.release(QPointF(100, 30));
    QCOMPARE(clicked.count(), 2);
    // The drag covers 60 units upwards in total, from y 90 to y 30, so the list ends at y -60.
    QCOMPARE(list->pos(), QPointF(0, -60));
    QVERIFY(!flick->isPressed());
    // And the next tap works as before.
    f.click(QPointF(100, 50));
    QCOMPARE(clicked.count(), 3);
}

// Content 200 x 400 in a 200 x 100 view allows y in [-300, 0], so the offset -250 is kept. At
// height 200 the range is [-100, 0] and -250 is clamped to -100. At height 60 the content is
// shorter than the view and is centred at (100 - 60) / 2 = 20. A view height of 160 gives (160 -
// 60) / 2 = 50.
void TestFlickable::contentSizeChangeReappliesOffsets()
{
    NFlickable flick;
    flick.setSize(QSizeF(200, 100));
    auto *content = new NDeclarativeItem;
    content->setSize(QSizeF(200, 400));
    content->setParentItem(&flick);
    flick.setContentOffset(QPointF(0, -250));
    QCOMPARE(content->y(), -250.0);
    content->setHeight(200);
    QCOMPARE(content->y(), -100.0);
    content->setHeight(60);
    QCOMPARE(content->y(), 20.0);
    flick.setHeight(160);
    QCOMPARE(content->y(), 50.0);
}

void TestFlickable::destroyedContentIsForgotten()
{
    NFlickable flick;
    flick.setSize(QSizeF(100, 100));
    auto *content = new NDeclarativeItem;
    content->setParentItem(&flick);
    // After the content is deleted the flickable reports no content, so a new child can be taken.
    delete content;
    QCOMPARE(flick.content(), nullptr);
    auto *next = new NDeclarativeItem;
    next->setSize(QSizeF(20, 20));
    next->setParentItem(&flick);
    QCOMPARE(flick.content(), next);
    // The new 20 x 20 content is centred at (100 - 20) / 2 = 40.
    QCOMPARE(next->pos(), QPointF(0, 40));
    // A second child is not taken while one is held.
    auto *other = new NDeclarativeItem;
    // A second child does not replace the held content.
    other->setParentItem(&flick);
    QCOMPARE(flick.content(), next);
}

void TestFlickable::childCreatedWithParentIsAdoptedOnceBuilt()
{
    NFlickable flick;
    flick.setSize(QSizeF(100, 100));
    auto *content = new NDeclarativeItem(&flick);
    content->setSize(QSizeF(10, 10));
    // The child gets its parent at construction, before it is sized, and QTRY_COMPARE keeps the
    // event loop running until the flickable takes it as content, so taking it happens later
    // rather than at construction.
    QTRY_COMPARE(flick.content(), content);
    // The 10 x 10 content is centred at (100 - 10) / 2 = 45.
    QCOMPARE(content->pos(), QPointF(0, 45));
}

// View 100 x 50 with content 500 x 200, so x stays within [-400, 0] and y within [-150, 0].
void TestFlickable::ensureVisibleFollowsTheRule()
{
    NFlickable flick;
    flick.setSize(QSizeF(100, 50));
    auto *content = new NDeclarativeItem;
    content->setSize(QSizeF(500, 200));
    content->setParentItem(&flick);
    flick.ensureVisible(QRectF(150, 80, 1, 16));
    // Here the rect's top-left corner ends up at the view's origin.
    QCOMPARE(content->pos(), QPointF(-150, -80));
    flick.ensureVisible(QRectF(10, 10, 1, 16));
    // A rect near the content's origin brings the content back to (0, 0).
    QCOMPARE(content->pos(), QPointF(0, 0));
    flick.ensureVisible(QRectF(480, 190, 1, 16));
    // A rect near the far corner leaves the content at the clamp limits, -400 = 100 - 500 and -150
    // = 50 - 200.
    QCOMPARE(content->pos(), QPointF(-400, -150));
}

void TestFlickable::textFieldPressFocusesWithCursorAtEnd()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(10, 10, 300, 30);
    field->setSingleLine(true);
    f.scene.addItem(field);
    field->setText(QStringLiteral("abc"));
    QSignalSpy focusSpy(field, &NFlickableTextEdit::focusTextChanged);
    // (290, 25) falls inside the field near its right end. The press gives the text item focus
    // with the cursor at 3, the end of "abc", and sets the field's focused state with a single
    // focusTextChanged(true).
    f.click(QPointF(290, 25));
    QVERIFY(field->textItem()->hasFocus());
    QCOMPARE(field->textItem()->textCursor().position(), 3);
    QVERIFY(field->isFocused());
    QCOMPARE(focusSpy.count(), 1);
    QCOMPARE(focusSpy.at(0).at(0).toBool(), true);
    QSignalSpy textSpy(field, &NFlickableTextEdit::onDTextChanged);
    // Keys go to the view's viewport and reach the focused text item. onDTextChanged fires once
    // per typed character, so two characters give two signals.
    QTest::keyClicks(f.view.viewport(), QStringLiteral("de"));
    QCOMPARE(field->text(), QStringLiteral("abcde"));
    QCOMPARE(textSpy.count(), 2);
    QCOMPARE(textSpy.last().at(0).toString(), QStringLiteral("abcde"));
}

void TestFlickable::focusAsksTheViewForTheInputPanel()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    f.scene.addItem(field);
    auto *other = new NFlickableTextEdit;
    other->setGeometry(0, 50, 200, 30);
    f.scene.addItem(other);
    QSignalSpy panelSpy(field->textItem(), &NTextEdit::softwareInputPanelRequested);
    QSignalSpy otherPanelSpy(other->textItem(), &NTextEdit::softwareInputPanelRequested);
    QSignalSpy focusSpy(field, &NFlickableTextEdit::focusTextChanged);
    // Clicking the first field requests the panel with true. Clicking the second one then sends
    // false to the first text item and true to the second. The first field's focusTextChanged ends
    // with false.
    f.click(QPointF(100, 15));
    QCOMPARE(panelSpy.count(), 1);
    QCOMPARE(panelSpy.at(0).at(0).toBool(), true);
    f.click(QPointF(100, 65));
    QCOMPARE(panelSpy.count(), 2);
    QCOMPARE(panelSpy.at(1).at(0).toBool(), false);
    QCOMPARE(otherPanelSpy.count(), 1);
    QCOMPARE(otherPanelSpy.at(0).at(0).toBool(), true);
    QCOMPARE(focusSpy.count(), 2);
    QCOMPARE(focusSpy.last().at(0).toBool(), false);
    QVERIFY(!field->isFocused());
    QVERIFY(other->isFocused());
}

void TestFlickable::noPanelRequestThroughAViewOfAnotherScene()
{
    SceneFixture f;
    // The fixture's view shows f.scene, not this scene. The field is added here, so this scene
    // owns and deletes it.
    QGraphicsScene elsewhere;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    elsewhere.addItem(field);
    QSignalSpy panelSpy(field->textItem(), &NTextEdit::softwareInputPanelRequested);
    // No view shows the field, so the panel request emits nothing.
    field->textItem()->openSoftwareInputPanel();
    QCOMPARE(panelSpy.count(), 0);
}

void TestFlickable::typingPastTheLimitIsCutBack()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    // The limit of 4 applies both to typed keys and to setText: "123456" keeps "1234" and
    // "abcdefgh" keeps "abcd".
    field->setMaxLength(4);
    f.scene.addItem(field);
    f.click(QPointF(100, 15));
    QTest::keyClicks(f.view.viewport(), QStringLiteral("123456"));
    QCOMPARE(field->text(), QStringLiteral("1234"));
    field->setText(QStringLiteral("abcdefgh"));
    QCOMPARE(field->text(), QStringLiteral("abcd"));
}

void TestFlickable::readOnlyFieldTakesNoFocus()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    field->setReadOnly(true);
    f.scene.addItem(field);
    f.click(QPointF(100, 15));
    QVERIFY(!field->textItem()->hasFocus());
    // While read-only the text item gets no focus on a click and has no interaction flags at all.
    QCOMPARE(field->textItem()->textInteractionFlags(), Qt::NoTextInteraction);
    field->setReadOnly(false);
    // Clearing read-only restores keyboard selection and editing, without mouse selection.
    QCOMPARE(field->textItem()->textInteractionFlags(), Qt::TextSelectableByKeyboard | Qt::TextEditable);
}

void TestFlickable::singleLineFieldSwallowsReturn()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    field->setSingleLine(true);
    f.scene.addItem(field);
    f.click(QPointF(100, 15));
    QTest::keyClicks(f.view.viewport(), QStringLiteral("ab"));
    // In single-line mode Return adds nothing, so the text is "abc" rather than holding a line
    // break.
    QTest::keyClick(f.view.viewport(), Qt::Key_Return);
    QTest::keyClicks(f.view.viewport(), QStringLiteral("c"));
    QCOMPARE(field->text(), QStringLiteral("abc"));
}

void TestFlickable::cursorMovesKeepTheCursorInView()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 80, 30);
    field->setSingleLine(true);
    f.scene.addItem(field);
    // The field is 80 wide, so this text cannot fit.
    field->setText(QStringLiteral("a rather long line of text that cannot fit"));
    // As the press test showed, a click puts the cursor at the end of the text.
    f.click(QPointF(40, 15));
    NTextEdit *text = field->textItem();
    // The cursor is at the end: the text is scrolled left so the end shows.
    QVERIFY(text->x() < 0);
    // Home moves the cursor to 0, and the text item scrolls back to x 0.
    QTest::keyClick(f.view.viewport(), Qt::Key_Home);
    QCOMPARE(text->x(), 0.0);
}

void TestFlickable::editingStartsFromTheTextLastSetAtRest()
{
    SceneFixture f;
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 200, 30);
    field->setSingleLine(true);
    f.scene.addItem(field);
    // Of the two values set at rest, only the second is shown.
    field->setText(QStringLiteral("20.8"));
    field->setText(QStringLiteral("21.0"));
    QCOMPARE(field->text(), QStringLiteral("21.0"));
    // Clicking near the right end puts the cursor after "21.0", so the typed "5" is appended.
    f.click(QPointF(190, 15));
    QTest::keyClicks(f.view.viewport(), QStringLiteral("5"));
    QCOMPARE(field->text(), QStringLiteral("21.05"));

    // Focus leaves, the program shows new values, and the next edit starts from the newest one.
    field->unsetCursorFocus();
    field->setText(QStringLiteral("19.2"));
    field->setText(QStringLiteral("19.4"));
    QSignalSpy textSpy(field, &NFlickableTextEdit::onDTextChanged);
    f.click(QPointF(190, 15));
    // Entering editing emits no text change. Backspace then works on the newest value, "19.4", and
    // gives one signal.
    QCOMPARE(textSpy.count(), 0);
    QTest::keyClick(f.view.viewport(), Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("19."));
    QCOMPARE(textSpy.count(), 1);
}

void TestFlickable::aFieldAtRestLooksLikeItsTextItem_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QString>("text");
    // Three rows: centred short text, left-aligned text, and text wider than the 160-wide field,
    // which rests at its start.
    QTest::newRow("centred") << Qt::Alignment(Qt::AlignCenter) << QStringLiteral("21.4 \u00b0C");
    QTest::newRow("left, centred vertically") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                              << QStringLiteral("Kitchen");
    QTest::newRow("too wide to centre") << Qt::Alignment(Qt::AlignCenter)
                                        << QStringLiteral("a line far too long for the narrow field");
}

void TestFlickable::aFieldAtRestLooksLikeItsTextItem()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QString, text);
    SceneFixture f(QSize(160, 40));
    auto *field = new NFlickableTextEdit;
    field->setGeometry(0, 0, 160, 40);
    field->setSingleLine(true);
    field->setAlignment(alignment);
    // With no frame and black text on white, only the text's pixels differ from blank.
    field->setFrameShown(false);
    field->setTextColor(Qt::black);
    f.scene.addItem(field);
    field->setText(text);
    // At rest the text item is hidden, so the field paints the text itself.
    QVERIFY(!field->textItem()->isVisible());
    const QImage atRest = rendered(f.scene);

    // Editing hands the text to the text item, which then paints it.
    f.click(QPointF(80, 20));
    QVERIFY(field->textItem()->isVisible());
    QCOMPARE(field->textItem()->toPlainText(), text);
    // Back to the start, where a field too narrow for its text rests, and without the cursor.
    QTest::keyClick(f.view.viewport(), Qt::Key_Home);
    field->unsetCursorFocus();
    // The field is rendered after editing has ended, to compare it with the render from before.
    const QImage edited = rendered(f.scene);
    QImage blank(atRest.size(), atRest.format());
    blank.fill(Qt::white);
    // The rest image must really show text, so the zero-difference check below is not passed by
    // two blank images.
    QVERIFY(differingPixels(atRest, blank) > 20);
    // Zero differing pixels means the field's own painting at rest matches the text item's
    // painting.
    QCOMPARE(differingPixels(atRest, edited), 0);
}

void TestFlickable::aMaskedFieldShowsItsTextOnlyWhileEdited()
{
    SceneFixture f(QSize(160, 80));
    auto makeField = [&f](qreal y, const QString &text) {
        auto *field = new NFlickableTextEdit;
        field->setGeometry(0, y, 160, 40);
        field->setSingleLine(true);
        field->setFrameShown(false);
        field->setTextColor(Qt::black);
        f.scene.addItem(field);
        field->setText(text);
        return field;
    };
    const QString secret = QStringLiteral("p@ss w0rd");
    NFlickableTextEdit *field = makeField(0, secret);
    // What the field should look like at rest: a plain field of as many dots, drawn in the lower half.
    NFlickableTextEdit *dots = makeField(40, QString(secret.size(), QChar(0x2022)));
    // Each lambda renders the whole scene and keeps one 160 x 40 band: the upper band holds the
    // tested field and the lower band holds the dots field.
    auto upper = [&f] { return rendered(f.scene).copy(0, 0, 160, 40); };
    auto lower = [&f] { return rendered(f.scene).copy(0, 40, 160, 40); };
    // This is the unmasked field at rest, kept for the comparisons below.
    const QImage clear = upper();
    QSignalSpy textSpy(field, &NFlickableTextEdit::onDTextChanged);

    field->setMasked(true);
    QVERIFY(field->isMasked());
    QVERIFY(!dots->isMasked());
    // Masked, the field at rest renders exactly like the dots field and unlike its clear text,
    // while text() still returns the real text.
    QCOMPARE(differingPixels(upper(), lower()), 0);
    QVERIFY(differingPixels(upper(), clear) > 20);
    QCOMPARE(field->text(), secret);

    // Editing shows the real text in the text item, and typing changes the real text.
    f.click(QPointF(150, 20));
    QVERIFY(field->textItem()->isVisible());
    QCOMPARE(field->textItem()->toPlainText(), secret);
    QTest::keyClicks(f.view.viewport(), QStringLiteral("!"));
    QCOMPARE(field->text(), secret + QLatin1Char('!'));
    QCOMPARE(textSpy.count(), 1);

    // Focus moves to another field: back to dots, one more for the typed character.
    f.click(QPointF(80, 60));
    QVERIFY(!field->isFocused());
    QVERIFY(!field->textItem()->isVisible());
    // The reference gets one more dot for the typed character and then loses its cursor, so the
    // two bands can match pixel for pixel.
    dots->setText(QString(secret.size() + 1, QChar(0x2022)));
    dots->unsetCursorFocus();
    QCOMPARE(differingPixels(upper(), lower()), 0);
    QCOMPARE(field->text(), secret + QLatin1Char('!'));

    // Unmasked again, the same field paints its text.
    field->setMasked(false);
    field->setText(secret);
    // With masking off and the original text set, the upper band renders like the first clear
    // capture.
    QCOMPARE(differingPixels(upper(), clear), 0);
}

// The Q_OBJECT class is declared in this file, so its moc output is included at the end.
QTEST_MAIN(TestFlickable)
#include "tst_flickable.moc"
