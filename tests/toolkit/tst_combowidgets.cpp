/*
 * Checks the combo editors: a numeric field between "-" and "+" buttons, its hex variant, and a
 * text variant that steps through a list. Presses go through SceneFixture. Repeat and update
 * timers are mostly driven by calling their slots directly, with FakeClock passed in through
 * setClock so hold and typing timeouts depend on the test's numbers rather than real time. The
 * behaviour pinned down: one step on press, one valueChanged on release, repeats after a
 * one-second hold, program values refused while held or for a while after typing, and typed text
 * parsed and clamped.
 */
#include "ncombohexwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "nflickabletextedit.h"
#include "ntextedit.h"
#include "scenefixture.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// A clock the test moves by hand.
struct FakeClock
{
    qint64 now = 1'700'000'000'000;
    // The returned function reads now through this, so moving now after setClock changes what the
    // widget sees.
    NAbstractComboWidget::Clock fn()
    {
        return [this] { return now; };
    }
};

} // namespace

class TestComboWidgets : public QObject
{
    Q_OBJECT

private slots:
    void layoutPutsSquareButtonsAtTheEnds();
    void pressStepsOnceAndReleaseEmitsOnce();
    void holdingRepeatsEveryTickAfterTheDelay();
    void holdingInRealTimeRepeatsAndEmitsOnceAtRelease();
    void repeatWaitsForTheFullDelaySinceLastPress();
    void programUpdatesAreDroppedWhileHeld();
    void programUpdateAfterTypingWaitsFiveSeconds();
    void typingParsesClampsAndEmits_data();
    void typingParsesClampsAndEmits();
    void rangeChangesReclampWithoutRedisplay();
    void disabledOrButtonlessEditorIgnoresPresses();
    void heldButtonIsPaintedDarker();
    void hexStepsAndShowsUpperCase();
    void hexParsesStringsAndRejectsGarbage();
    void textEditorStopsAtTheEndsAndRecommits();
    void textEditorRenamesCurrentEntryOnTyping();
    void textEditorFindsEntriesByPattern();
    void typingIntoTheListEditorRenamesTheShownEntry();
};

void TestComboWidgets::layoutPutsSquareButtonsAtTheEnds()
{
    NComboNumericWidget w;
    w.setMargins(2, 4, 2, 4);
    w.setSize(QSizeF(204, 48));
    // Margins 2, 4, 2, 4 on 204 × 48 leave a 200 × 40 field. Each button is a 40 px square at one
    // end, and the editor gets the 120 px between them.
    QCOMPARE(w.fieldRect(), QRectF(2, 4, 200, 40));
    QCOMPARE(w.leftButtonRect(), QRectF(2, 4, 40, 40));
    QCOMPARE(w.rightButtonRect(), QRectF(162, 4, 40, 40));
    QCOMPARE(w.editorRect(), QRectF(42, 4, 120, 40));
    QCOMPARE(w.editor()->geometry(), QRectF(42, 4, 120, 40));
    w.setButtonsShown(false);
    // Without buttons the editor takes the whole field.
    QCOMPARE(w.editorRect(), QRectF(2, 4, 200, 40));
    QCOMPARE(w.leftLabel(), QStringLiteral("-"));
    QCOMPARE(w.rightLabel(), QStringLiteral("+"));
}

void TestComboWidgets::pressStepsOnceAndReleaseEmitsOnce()
{
    SceneFixture f;
    auto *w = new NComboNumericWidget;
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    QSignalSpy spy(w, &NComboNumericWidget::valueChanged);
    f.press(QPointF(190, 20));
    // The step happens on press, but valueChanged waits for the release.
    QCOMPARE(w->value(), 1.0);
    QCOMPARE(w->valueText(), QStringLiteral("1"));
    QVERIFY(w->isRightPressed());
    QCOMPARE(spy.count(), 0);
    f.release(QPointF(190, 20));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 1.0);
    f.click(QPointF(10, 20));
    QCOMPARE(w->value(), 0.0);
    QCOMPARE(spy.count(), 2);
    // At the minimum "-" still commits the clamped value.
    f.click(QPointF(10, 20));
    QCOMPARE(w->value(), 0.0);
    QCOMPARE(spy.count(), 3);
}

void TestComboWidgets::holdingRepeatsEveryTickAfterTheDelay()
{
    SceneFixture f;
    FakeClock clock;
    auto *w = new NComboNumericWidget;
    w->setClock(clock.fn());
    w->setMaximum(1000);
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    QSignalSpy spy(w, &NComboNumericWidget::valueChanged);
    f.press(QPointF(190, 20));
    QCOMPARE(w->value(), 1.0);
    // Three seconds of holding: the delay, then one step per 20 ms tick for the remaining two seconds.
    clock.now += 1000;
    // With 1000 ms since the press the delay is over: one step, and repeating begins.
    w->_timerRepeatStart();
    QCOMPARE(w->value(), 2.0);
    // 2000 / 20 − 1 = 99 more ticks, so the value is 1 from the press, +1 from the repeat start
    // and +99, giving 101.
    for (int tick = 0; tick < 2000 / NAbstractComboWidget::kRepeatIntervalMs - 1; ++tick)
        w->_timerValueUpdateAction();
    QCOMPARE(w->value(), 101.0);
    QCOMPARE(w->valueText(), QStringLiteral("101"));
    // Still no signal while the button is held.
    QCOMPARE(spy.count(), 0);
    f.release(QPointF(190, 20));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 101.0);
    // After the release the ticks stop stepping.
    w->_timerValueUpdateAction();
    QCOMPARE(w->value(), 101.0);
}

void TestComboWidgets::holdingInRealTimeRepeatsAndEmitsOnceAtRelease()
{
    SceneFixture f;
    auto *w = new NComboNumericWidget;
    w->setMaximum(100000);
    w->setMinimum(-100000);
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    QSignalSpy spy(w, &NComboNumericWidget::valueChanged);
    f.press(QPointF(10, 20));
    QCOMPARE(w->value(), -1.0);
    // Real timers: waits up to 10 s for at least nine repeats after the first step.
    QTRY_VERIFY_WITH_TIMEOUT(w->value() <= -10, 10000);
    QCOMPARE(spy.count(), 0);
    f.release(QPointF(10, 20));
    const double released = w->value();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), released);
    // 100 ms with the real timers still running would show any step that came after the release.
    QTest::qWait(100);
    QCOMPARE(w->value(), released);
}

void TestComboWidgets::repeatWaitsForTheFullDelaySinceLastPress()
{
    SceneFixture f;
    FakeClock clock;
    auto *w = new NComboNumericWidget;
    w->setClock(clock.fn());
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    f.press(QPointF(190, 20));
    // 999 ms is short of the delay, so no step; one more millisecond reaches it.
    clock.now += 999;
    w->_timerRepeatStart();
    QCOMPARE(w->value(), 1.0);
    clock.now += 1;
    w->_timerRepeatStart();
    QCOMPARE(w->value(), 2.0);
    f.release(QPointF(190, 20));
}

void TestComboWidgets::programUpdatesAreDroppedWhileHeld()
{
    SceneFixture f;
    auto *w = new NComboNumericWidget;
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    f.press(QPointF(190, 20));
    // A program value during a hold is refused; the same call after the release takes effect.
    w->setValue(50);
    QCOMPARE(w->value(), 1.0);
    f.release(QPointF(190, 20));
    w->setValue(50);
    QCOMPARE(w->value(), 50.0);
    QCOMPARE(w->valueText(), QStringLiteral("50"));
}

void TestComboWidgets::programUpdateAfterTypingWaitsFiveSeconds()
{
    SceneFixture f;
    FakeClock clock;
    auto *w = new NComboNumericWidget;
    w->setClock(clock.fn());
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    QSignalSpy spy(w, &NComboNumericWidget::valueChanged);
    // Type through the keyboard into the focused field, as the on-screen keyboard does.
    // A tap on the field beside the digits puts the cursor at the end.
    f.click(QPointF(50, 20));
    QVERIFY(w->editor()->textItem()->hasFocus());
    QTest::keyClick(f.view.viewport(), Qt::Key_7);
    // The field showed "0", and with the cursor at the end the typed 7 makes "07". It is parsed as
    // 7 and emitted at once.
    QCOMPARE(w->editor()->text(), QStringLiteral("07"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w->value(), 7.0);
    // 3000 ms after typing, the program value is still refused. At 6000 ms it is shown and the
    // field loses focus.
    clock.now += 3000;
    w->setValue(42);
    QCOMPARE(w->editor()->text(), QStringLiteral("07"));
    clock.now += 3000;
    w->setValue(42);
    QCOMPARE(w->editor()->text(), QStringLiteral("42"));
    QCOMPARE(w->value(), 42.0);
    // The program's writes are not taken for typing.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!w->editor()->textItem()->hasFocus());
}

void TestComboWidgets::typingParsesClampsAndEmits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("number") << QStringLiteral("12.5") << 12.5;
    QTest::newRow("above maximum") << QStringLiteral("250") << 100.0;
    QTest::newRow("below minimum") << QStringLiteral("-3") << 0.0;
    QTest::newRow("garbage") << QStringLiteral("abc") << 0.0;
}

void TestComboWidgets::typingParsesClampsAndEmits()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    NComboNumericWidget w;
    // One decimal, so 12.5 stays 12.5.
    w.setPrecision(1);
    QSignalSpy spy(&w, &NComboNumericWidget::valueChanged);
    // Setting the text item's text counts as typing: one valueChanged with the parsed value
    // clamped to the range, here 0 to 100 by the rows' expectations. Unparsable text gives 0.
    w.editor()->textItem()->setPlainText(typed);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), value);
    // While the user types, the field keeps the typed text.
    QCOMPARE(w.editor()->text(), typed);
}

void TestComboWidgets::rangeChangesReclampWithoutRedisplay()
{
    NComboNumericWidget w;
    w.setPrecision(2);
    w.setValue(80.456);
    // 80.456 shows as 80.46 with two decimals.
    QCOMPARE(w.valueText(), QStringLiteral("80.46"));
    // Narrowing the range clamps the value to 50 but leaves the shown text as it was.
    w.setMaximum(50);
    QCOMPARE(w.value(), 50.0);
    QCOMPARE(w.valueText(), QStringLiteral("80.46"));
    w.setMinimum(60);
    QCOMPARE(w.value(), 60.0);
}

void TestComboWidgets::disabledOrButtonlessEditorIgnoresPresses()
{
    SceneFixture f;
    auto *w = new NComboNumericWidget;
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    w->setEnabled(false);
    // Disabled: the click on "+" changes nothing.
    f.click(QPointF(190, 20));
    QCOMPARE(w->value(), 0.0);
    w->setEnabled(true);
    w->setButtonsShown(false);
    // Without buttons, x 199 falls in the editor, which does not step.
    f.click(QPointF(199, 20));
    QCOMPARE(w->value(), 0.0);
}

void TestComboWidgets::heldButtonIsPaintedDarker()
{
    SceneFixture f(QSize(200, 40));
    auto *w = new NComboNumericWidget;
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    auto grab = [&] {
        QImage img(200, 40, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        f.scene.render(&p, QRectF(0, 0, 200, 40), QRectF(0, 0, 200, 40));
        return img;
    };
    // Beside the "+" glyph, half way down the button.
    const QPoint probe(166, 20);
    const int normal = grab().pixelColor(probe).red();
    f.press(QPointF(190, 20));
    const int held = grab().pixelColor(probe).red();
    f.release(QPointF(190, 20));
    // The held button must be clearly darker, with the red channel down by more than 30, and
    // return to the same colour after the release.
    QVERIFY2(normal - held > 30, qPrintable(QStringLiteral("%1 vs %2").arg(normal).arg(held)));
    QCOMPARE(grab().pixelColor(probe).red(), normal);
}

void TestComboWidgets::hexStepsAndShowsUpperCase()
{
    SceneFixture f;
    auto *w = new NComboHexWidget;
    w->setGeometry(0, 0, 200, 40);
    w->setMaximum(QStringLiteral("1FF"));
    f.scene.addItem(w);
    // Lower-case input is accepted and shown in upper case.
    w->setValue(QStringLiteral("fe"));
    QCOMPARE(w->valueText(), QStringLiteral("FE"));
    QSignalSpy spy(w, &NComboHexWidget::valueChanged);
    // FE + 2 = 0x100, emitted as the text "100".
    f.click(QPointF(190, 20));
    f.click(QPointF(190, 20));
    QCOMPARE(w->value(), 0x100);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("100"));
    // A value above the maximum 1FF is clamped to it.
    w->setValue(0x7fffffff);
    QCOMPARE(w->hexValue(), QStringLiteral("1FF"));
}

void TestComboWidgets::hexParsesStringsAndRejectsGarbage()
{
    // parseHex accepts an optional 0x, gives 0 for text that is not hex, and stops at INT_MAX for
    // values too wide for an int.
    QCOMPARE(NComboHexWidget::parseHex(QStringLiteral("ff")), 255);
    QCOMPARE(NComboHexWidget::parseHex(QStringLiteral("0x1A")), 26);
    QCOMPARE(NComboHexWidget::parseHex(QStringLiteral("zz")), 0);
    QCOMPARE(NComboHexWidget::parseHex(QStringLiteral("FFFFFFFFFFFF")), INT_MAX);
    NComboHexWidget w;
    w.setMinimum(QStringLiteral("10"));
    QSignalSpy spy(&w, &NComboHexWidget::valueChanged);
    // Unparsable text gives 0, which is clamped up to the minimum 0x10 and emitted as "10".
    w.editor()->textItem()->setPlainText(QStringLiteral("q"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("10"));
}

void TestComboWidgets::textEditorStopsAtTheEndsAndRecommits()
{
    SceneFixture f;
    auto *w = new NComboTextWidget;
    w->setGeometry(0, 0, 200, 40);
    f.scene.addItem(w);
    QSignalSpy indexSpy(w, &NComboTextWidget::indexChanged);
    QSignalSpy valueSpy(w, &NComboTextWidget::valueChanged);
    w->setList({QStringLiteral("Off"), QStringLiteral("Eco"), QStringLiteral("Comfort")});
    // Setting the list shows the first entry without emitting indexChanged.
    QCOMPARE(w->valueText(), QStringLiteral("Off"));
    QCOMPARE(indexSpy.count(), 0);
    // At index 0, "<" still emits: stopping at the end commits the same index again.
    f.click(QPointF(10, 20));
    QCOMPARE(w->currentIndex(), 0);
    QCOMPARE(indexSpy.count(), 1);
    w->setValue(2);
    QCOMPARE(w->valueText(), QStringLiteral("Comfort"));
    // The same happens at the last index with ">".
    f.click(QPointF(190, 20));
    QCOMPARE(w->currentIndex(), 2);
    QCOMPARE(indexSpy.count(), 2);
    QCOMPARE(indexSpy.last().at(0).toInt(), 2);
    QCOMPARE(valueSpy.last().at(0).toString(), QStringLiteral("Comfort"));
    f.click(QPointF(10, 20));
    QCOMPARE(w->currentText(), QStringLiteral("Eco"));
    QCOMPARE(w->leftLabel(), QStringLiteral("<"));
    // An index past the end leaves the current index at 1.
    w->setValue(7);
    QCOMPARE(w->currentIndex(), 1);
}

void TestComboWidgets::textEditorRenamesCurrentEntryOnTyping()
{
    NComboTextWidget w;
    w.setList({QStringLiteral("Scene 1"), QStringLiteral("Scene 2")});
    w.setValue(1);
    QSignalSpy spy(&w, &NComboTextWidget::valueEdited);
    // Typed text renames the entry at the current index in the list and reports it as
    // valueEdited(text, index).
    w.editor()->textItem()->setPlainText(QStringLiteral("Evening"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Evening"));
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QCOMPARE(w.list().at(1), QStringLiteral("Evening"));
}

void TestComboWidgets::textEditorFindsEntriesByPattern()
{
    NComboTextWidget w;
    w.setList({QStringLiteral("Hall"), QStringLiteral("Kitchen 1"), QStringLiteral("Kitchen (2)")});
    // Entries are matched as regular expressions, case-sensitively, and the first match wins.
    // "Kitchen (2" is not a valid pattern and finds nothing.
    QCOMPARE(w.indexOf(QStringLiteral("Kitchen.*")), 1);
    QCOMPARE(w.indexOf(QStringLiteral("hall")), -1);
    QCOMPARE(w.indexOf(QStringLiteral("Kitchen (2")), -1);
    QCOMPARE(w.indexOf(QStringLiteral("Garage")), -1);
}

void TestComboWidgets::typingIntoTheListEditorRenamesTheShownEntry()
{
    SceneFixture f;
    auto *w = new NComboTextWidget;
    f.scene.addItem(w);
    w->setGeometry(10, 10, 220, 44);
    w->setList({QStringLiteral("Evening"), QStringLiteral("Party"), QStringLiteral("Night")});
    // Two taps on the right button move to the third entry.
    f.click(w->mapToScene(w->rightButtonRect().center()));
    f.click(w->mapToScene(w->rightButtonRect().center()));
    QCOMPARE(w->currentText(), QStringLiteral("Night"));
    QSignalSpy edited(w, &NComboTextWidget::valueEdited);
    f.click(w->mapToScene(w->editorRect().center()));
    QVERIFY(w->editor()->textItem()->hasFocus());
    // End puts the cursor after "Night". Each of the two typed keys emits valueEdited, the last
    // with "Nightly", and the list entry is renamed.
    QTest::keyClick(f.view.viewport(), Qt::Key_End);
    QTest::keyClicks(f.view.viewport(), QStringLiteral("ly"));
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("Nightly"));
    QCOMPARE(w->list().at(2), QStringLiteral("Nightly"));
}

QTEST_MAIN(TestComboWidgets)
#include "tst_combowidgets.moc"
