// The scenes page end to end: the main window against the controller simulator on 127.0.0.1 with scene records and
// SMS texts of its own, choosers and boxes touched through mouse events on the view, the controller's scenes area
// read back after every save.

#include "controlerdata.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "nappsettings.h"
#include "ncheckboxwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nflickabletextedit.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nstackwidget.h"
#include "panelfixture.h"
#include "roomconstantsv1.h"
#include "sceneform.h"

#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

namespace {

// The home page offers a single scenes control, which gives the window a route to the scenes page.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Scenes" systType="scenes" posX="5" posY="10"/>
</subsystems>
)";

// The four lighting scenes fill the light chooser as codes 1 to 4, after "no", and ahead of
// "Enable all" and "Disable all". The two hall switches become the switch chooser's entries,
// labelled room, switch text and swcNumber, so record byte 8 holds 2 or 4.
const char *LightPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting" showScenes="true">
 <glscene textB="Bright"/>
 <glscene textB="Evening"/>
 <glscene textB="Night"/>
 <glscene textB="Off"/>
 <floor name="ground" textB="Ground floor" posX="5" posY="10">
  <room name="hall" textB="Hall" posX="5" posY="10">
   <lamp name="ceiling" textB="Ceiling" posX="5" posY="5" lmpNumber="1"/>
   <switch name="hallswitch" textB="Hall switch" posX="5" posY="55" swcNumber="2"/>
   <switch name="bedswitch" textB="Bed switch" posX="25" posY="55" swcNumber="4"/>
  </room>
 </floor>
</subsystems>
)";

// The two heating scenes give the heat chooser codes 1 and 2, and "Enable all" then follows at
// index 3.
const char *HeatPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="heating" textB="Heating" showScenes="true">
 <glscene textB="Warm"/>
 <glscene textB="Eco"/>
 <floor name="hground" textB="Heated ground floor" posX="5" posY="10">
  <room name="hhall" textB="Heated hall" posX="5" posY="10">
   <heat name="circuit" textB="Hall" posX="5" posY="5" swcNumber="1"/>
  </room>
 </floor>
</subsystems>
)";

// Ten global scene names (the controller has records for eight), two engineering and one media scene, three named
// advanced flags. Records are given in controller order (bytes 7, 8, 9 = days, switch, flags).
const char *Scenes = R"( <glscene id="1" textB="Morning"/>
 <glscene id="2" textB="Day"/>
 <glscene id="3" textB="Evening"/>
 <glscene id="4" textB="Night"/>
 <glscene id="5" textB="Away"/>
 <glscene id="6" textB="Party"/>
 <glscene id="7" textB="Cinema"/>
 <glscene id="8" textB="Holiday"/>
 <glscene id="9" textB="Spring"/>
 <glscene id="10" textB="Autumn"/>
 <ingscn id="1" value="Ventilation boost"/>
 <ingscn id="2" value="Pool pump"/>
 <medscn id="1" value="Music everywhere"/>
 <dopset id="1" value="Dawn"/>
 <dopset id="2" value="Guard"/>
 <dopset id="3" value="Eco"/>
 <shwingen value="true"/>
 <shwmedia value="true"/>
 <simscene id="1" sms="Wake up" record="0201010100061e1f0405"/>
 <simscene id="4" sms=""/>
 <simscene id="6" sms="Party!" record="076405035a160f0009f2"/>
)";

// Image bytes of the scenes area.
constexpr int SmsByte = 60;
// Each scene record takes ten bytes from RecordByte. Each SMS slot takes sixteen bytes from
// SmsByte, of which the tests read the first eight. Record and slot index n belong to global
// chooser index n + 1.
constexpr int RecordByte = 220;

} // namespace

// Every slot shares one running simulator and window, so the controller image carries over from
// test to test. Qt Test runs the slots in declaration order, and
// hiddenEngineeringRowIsStillWritten relies on the record that
// changedChoicesAreWrittenInTheirCodes leaves behind.
class TestSceneForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void globalChooserOffersTheControllersEightScenes();
    void choosingASceneShowsItsRecord();
    void saveKeepsWhatTheFormCannotShowOrWasNotChanged();
    void changedChoicesAreWrittenInTheirCodes();
    void saveNeedsAChosenSceneAndAFreshBlock();
    void emptySmsShowsAHintThatIsNeverStored();
    void smsIsCutInWholeCharacters_data();
    void smsIsCutInWholeCharacters();
    void renameWritesTheNameToTheSettingsFileAtOnce();
    void hiddenEngineeringRowIsStillWritten();
    void hidingThePageStopsTheScenesReads();

private:
    // The number of clicks is the magnitude of steps. With 0 no click is made, but the left arrow
    // must still be hit.
    void step(NDeclarativeItem *combo, int steps);
    void choose(int scene);
    // Record index 0 belongs to global scene 1. For example, record(5) reads bytes RecordByte + 50
    // to RecordByte + 59.
    QByteArray record(int scene) { return m_panel.imageBytes(RecordByte + 10 * scene, 10); }
    QByteArray sms(int scene) { return m_panel.imageBytes(SmsByte + 16 * scene, 8); }
    // Write counts are kept per 16-bit word, so byte offsets are halved and a ten-byte record
    // spans five words. This counts writes to the record's first word.
    int recordWrites(int scene) { return m_panel.writes(PanelFixture::Offset + RecordByte / 2 + 5 * scene); }
    void save();

    // The fixture owns the simulator, the window and the project folder. It is started once in
    // initTestCase and stopped in cleanupTestCase.
    PanelFixture m_panel;
    // The form belongs to the window's page stack. It is only borrowed here and stays valid until
    // the fixture stops.
    SceneForm *m_form = nullptr;
};

void TestSceneForm::initTestCase()
{
    // Scene names travel in the local 8-bit code page; the test fixes it so that byte counts are known.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The Scenes text goes to the fixture as settings XML. The three page files make up the
    // project, and "--no-rotation" is passed to the application.
    QVERIFY2(m_panel.start(QLatin1String(Scenes),
                           {{QStringLiteral("main_config.xml"), HomePage},
                            {QStringLiteral("light_config.xml"), LightPage},
                            {QStringLiteral("heat_config.xml"), HeatPage}},
                           {QStringLiteral("--no-rotation")}),
             qPrintable(m_panel.error()));
    NStackWidget *stack = m_panel.window()->contentPage()->pageStack();
    m_form = qobject_cast<SceneForm *>(stack->widget(RoomConstantsV1::scenes));
    QVERIFY(m_form);
}

void TestSceneForm::cleanupTestCase()
{
    m_panel.stop();
}

// Showing the main page before the scenes page makes every test start from a freshly shown page.
// The wait then holds until the first scenes block since that showing has arrived, which the form
// needs before it lets anything be saved.
void TestSceneForm::init()
{
    m_panel.showPage(RoomConstantsV1::main);
    m_panel.showPage(RoomConstantsV1::scenes);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->hasFreshBlock(), 5000);
}

// Steps a chooser or number field with its arrows: positive steps up, negative down.
void TestSceneForm::step(NDeclarativeItem *item, int steps)
{
    // The arrow rectangle is mapped to scene coordinates. The test checks that the topmost item
    // there is the chooser itself, so a click really lands on it and not on something covering it.
    auto *combo = qobject_cast<NAbstractComboWidget *>(item);
    QVERIFY(combo && combo->isVisible());
    const QRectF button = steps > 0 ? combo->rightButtonRect() : combo->leftButtonRect();
    const QPointF at = combo->mapToScene(button.center());
    QGraphicsItem *hit = m_panel.window()->scene()->itemAt(at, QTransform());
    QCOMPARE(hit, static_cast<QGraphicsItem *>(combo));
    for (int i = 0; i < qAbs(steps); ++i)
        m_panel.click(at);
}

void TestSceneForm::choose(int scene)
{
    NComboTextWidget *global = m_form->globalCombo();
    // The step count is the difference from the current index. Going from 6 to 1 gives -5, so five
    // clicks on the left arrow.
    step(global, scene - global->currentIndex());
    QCOMPARE(global->currentIndex(), scene);
}

void TestSceneForm::save()
{
    // Save must be enabled and not covered. The tests that expect nothing to be written click the
    // button directly instead of calling this.
    QVERIFY(m_form->saveButton()->isClickEnabled());
    QVERIFY(m_panel.reaches(m_form->saveButton()));
    m_panel.clickItem(m_form->saveButton());
}

void TestSceneForm::globalChooserOffersTheControllersEightScenes()
{
    const QStringList list = m_form->globalCombo()->list();
    // There are ten names in the settings, but the list stops at the last scene the controller has
    // a record for. That is "Holiday", the eighth.
    QCOMPARE(list.size(), 1 + ControlerData::ActivatorRecords);
    QCOMPARE(list.first(), QStringLiteral("no"));
    QCOMPARE(list.at(1), QStringLiteral("Morning"));
    QCOMPARE(list.last(), QStringLiteral("Holiday"));
    QCOMPARE(m_form->lightCombo()->list(),
             QStringList({"no", "Bright", "Evening", "Night", "Off", "Enable all", "Disable all"}));
    QCOMPARE(m_form->heatCombo()->list(), QStringList({"no", "Warm", "Eco", "Enable all", "Disable all"}));
    QCOMPARE(m_form->switchCombo()->list(), QStringList({"no", "Hall: Hall switch (2)", "Hall: Bed switch (4)"}));
    // Only three dopset names are given, so only the first three advanced boxes are shown.
    for (int n = 0; n < SceneForm::AdvancedCount; ++n)
        QCOMPARE(m_form->advancedBox(n)->isVisible(), n < 3);
    QCOMPARE(m_form->advancedBox(1)->text(), QStringLiteral("Guard"));
    // Box names count from 1, so box 0 is "bcbwParam1".
    QCOMPARE(m_form->advancedBox(0)->objectName(), QStringLiteral("bcbwParam1"));
}

void TestSceneForm::choosingASceneShowsItsRecord()
{
    // Record "0201010100061e1f0405" is traced as follows. Light 2 is Evening, heat 1 is Warm,
    // engineering 1 and media 1 are the first entries, and the hour is 6. Minute 0x1e is 30. Days
    // 0x1f sets bits 0 to 4 (Monday to Friday), and bit 7, repeat, is clear. Switch 4 is the bed
    // switch. Flags 0x05 set boxes 0 and 2.
    choose(1);
    QCOMPARE(m_form->lightCombo()->currentText(), QStringLiteral("Evening"));
    QCOMPARE(m_form->heatCombo()->currentText(), QStringLiteral("Warm"));
    QCOMPARE(m_form->ingCombo()->currentText(), QStringLiteral("Ventilation boost"));
    QCOMPARE(m_form->medCombo()->currentText(), QStringLiteral("Music everywhere"));
    QCOMPARE(m_form->hourSpin()->value(), 6.0);
    QCOMPARE(m_form->minuteSpin()->value(), 30.0);
    for (int day = 0; day < 7; ++day)
        QCOMPARE(m_form->dayBox(day)->value(), day < 5);
    QVERIFY(!m_form->repeatBox()->value());
    QCOMPARE(m_form->switchCombo()->currentText(), QStringLiteral("Hall: Bed switch (4)"));
    QVERIFY(m_form->advancedBox(0)->value());
    QVERIFY(!m_form->advancedBox(1)->value());
    QVERIFY(m_form->advancedBox(2)->value());
    QCOMPARE(m_form->smsEditor()->text(), QStringLiteral("Wake up"));
    QVERIFY(m_form->saveButton()->isClickEnabled());
    // Back to "no": the widgets keep what they show, but nothing can be saved.
    choose(0);
    QVERIFY(!m_form->saveButton()->isClickEnabled());
}

void TestSceneForm::saveKeepsWhatTheFormCannotShowOrWasNotChanged()
{
    // This checks that the simscene record for id 6 was loaded into record index 5 before anything
    // changes.
    const QByteArray before = record(5);
    QCOMPARE(before.toHex(), QByteArray("076405035a160f0009f2"));
    choose(6);
    // Lighting code 7, engineering 5 and media 3 have no entry; switch 9 is not in the project.
    QCOMPARE(m_form->lightCombo()->currentIndex(), 0);
    // Heat code 0x64 shows as "Enable all". Flags 0xf2 set bit 1 (Guard) and the unnamed bits 4 to
    // 7.
    QCOMPARE(m_form->heatCombo()->currentText(), QStringLiteral("Enable all"));
    QCOMPARE(m_form->ingCombo()->currentIndex(), 0);
    QCOMPARE(m_form->switchCombo()->currentIndex(), 0);
    QVERIFY(m_form->advancedBox(1)->value());
    QCOMPARE(m_form->smsEditor()->text(), QStringLiteral("Party!"));

    step(m_form->hourSpin(), 1);               // 22 -> 23
    m_panel.clickItem(m_form->dayBox(0));      // Monday
    m_panel.clickItem(m_form->repeatBox());    // repeat
    m_panel.clickItem(m_form->advancedBox(0)); // Dawn
    QVERIFY(m_form->dayBox(0)->value() && m_form->repeatBox()->value() && m_form->advancedBox(0)->value());
    // The count must rise by exactly one, so a single save writes the record once.
    const int writes = recordWrites(5);
    save();
    QTRY_COMPARE_WITH_TIMEOUT(recordWrites(5), writes + 1, 5000);
    // Hour 23, Monday with repeat = 0x81, Dawn added to the flags whose unnamed bits stay; the rest as received.
    QCOMPARE(record(5).toHex(), QByteArray("076405035a170f8109f3"));
    QCOMPARE(sms(5), QByteArray("Party!\0\0", 8));
    // The neighbouring record must keep its bytes after the save.
    QCOMPARE(record(4).toHex(), QByteArray("01020000000a00000000"));
}

void TestSceneForm::changedChoicesAreWrittenInTheirCodes()
{
    // Traced codes: Evening(2)+4 reaches "Disable all", code 0x65. Warm(1)-1 reaches "no", 00.
    // Engineering 1+1 becomes 02. The bed switch steps back to the hall switch, 02. Minute 30-2 is
    // 0x1c. Clearing Eco leaves flag 0x01. Byte 4 (00) and the SMS stay as they were.
    choose(1);
    step(m_form->lightCombo(), 4);   // Evening -> Disable all
    step(m_form->heatCombo(), -1);   // Warm -> no
    step(m_form->ingCombo(), 1);     // Pool pump
    step(m_form->switchCombo(), -1); // Hall switch
    step(m_form->minuteSpin(), -2);
    m_panel.clickItem(m_form->advancedBox(2)); // Eco off
    save();
    QTRY_COMPARE_WITH_TIMEOUT(record(0).toHex(), QByteArray("6500020100061c1f0201"), 5000);
    QCOMPARE(sms(0), QByteArray("Wake up\0", 8));

    // The next save starts from what was written.
    step(m_form->lightCombo(), -2); // Disable all -> Off (scene 4)
    save();
    QTRY_COMPARE_WITH_TIMEOUT(record(0).toHex(), QByteArray("0400020100061c1f0201"), 5000);
}

void TestSceneForm::saveNeedsAChosenSceneAndAFreshBlock()
{
    m_panel.showPage(RoomConstantsV1::main);
    m_panel.showPage(RoomConstantsV1::scenes);
    // No block yet since the page was shown: a chosen scene shows reset widgets and cannot be saved.
    QVERIFY(!m_form->hasFreshBlock());
    // A scene can be chosen before the block arrives. The widgets then show reset values (hour 0),
    // and Save stays disabled.
    step(m_form->globalCombo(), 2);
    QCOMPARE(m_form->globalCombo()->currentIndex(), 2);
    QCOMPARE(m_form->hourSpin()->value(), 0.0);
    QVERIFY(!m_form->saveButton()->isClickEnabled());
    const int writes = recordWrites(1);
    const int firstWrites = recordWrites(0);
    // This is the word of the SMS slot for record 1, sixteen bytes or eight words past SmsByte.
    const int smsWrites = m_panel.writes(PanelFixture::Offset + SmsByte / 2 + 8);
    // Clicking the disabled button must not write anything. The arriving block then fills in the
    // widgets for scene 2, hour 7.
    m_panel.clickItem(m_form->saveButton());
    // The first block shows the chosen record and lets it be saved.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->hasFreshBlock(), 5000);
    QCOMPARE(m_form->hourSpin()->value(), 7.0);
    QVERIFY(m_form->saveButton()->isClickEnabled());
    // "no" chosen: Save writes nothing, least of all over scene 1.
    choose(0);
    // With "no" chosen the button is clicked directly. Four polls are given for any write to show
    // up, and none must reach record 1, record 0 or the SMS of record 1.
    m_panel.clickItem(m_form->saveButton());
    QTest::qWait(4 * PanelFixture::PollMs);
    QCOMPARE(recordWrites(1), writes);
    QCOMPARE(recordWrites(0), firstWrites);
    QCOMPARE(m_panel.writes(PanelFixture::Offset + SmsByte / 2 + 8), smsWrites);
}

void TestSceneForm::emptySmsShowsAHintThatIsNeverStored()
{
    // Scene 4 has an empty SMS and no record, so the editor shows a hint text. Saving stores eight
    // zero bytes in place of the hint and writes the record back unchanged.
    choose(4);
    QCOMPARE(m_form->smsEditor()->text(), QStringLiteral("пусто"));
    const QByteArray before = record(3);
    const int writes = recordWrites(3);
    save();
    QTRY_COMPARE_WITH_TIMEOUT(recordWrites(3), writes + 1, 5000);
    QCOMPARE(sms(3), QByteArray(8, '\0'));
    QCOMPARE(record(3), before);
}

void TestSceneForm::smsIsCutInWholeCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Every kept string fits in seven UTF-8 bytes, so the eight-byte field ends in at least one
    // zero. For example, "При" is six bytes, and one more letter would make eight. "Ёж 12" is
    // 2+2+1+1+1 = 7. The emoji takes four bytes and is never split, so three letters follow it.
    QTest::newRow("seven ASCII letters") << "Sunrise!"
                                         << "Sunrise";
    QTest::newRow("Cyrillic takes two bytes each") << "Привет мир"
                                                   << "При";
    QTest::newRow("mixed to the byte") << "Ёж 1234"
                                       << "Ёж 12";
    QTest::newRow("a pair of surrogates stays whole") << "\U0001F600abcdef"
                                                      << "\U0001F600abc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSceneForm::smsIsCutInWholeCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(SceneForm::fitSms(typed), kept);
    QVERIFY(QTextCodec::codecForLocale()->fromUnicode(kept).size() <= SceneForm::SmsBytes);
    // Through the page: the stored bytes decode to the same whole characters.
    choose(2);
    m_form->smsEditor()->setText(typed);
    save();
    QByteArray expected = kept.toUtf8();
    expected.append(QByteArray(8 - expected.size(), '\0'));
    QTRY_COMPARE_WITH_TIMEOUT(sms(1), expected, 5000);
}

void TestSceneForm::renameWritesTheNameToTheSettingsFileAtOnce()
{
    choose(3);
    QVERIFY(m_panel.reaches(m_form->renameButton()));
    // The first click swaps the global chooser for the rename editor, which starts with the
    // current name. The second click stores the new name and swaps back, and the same index stays
    // chosen.
    m_panel.clickItem(m_form->renameButton());
    QVERIFY(m_form->renameEditor()->isVisible());
    QVERIFY(!m_form->globalCombo()->isVisible());
    QCOMPARE(m_form->renameEditor()->text(), QStringLiteral("Evening"));
    m_form->renameEditor()->setText(QStringLiteral("Sunset terrace"));
    m_panel.clickItem(m_form->renameButton());
    QVERIFY(!m_form->renameEditor()->isVisible());
    QCOMPARE(m_form->globalCombo()->currentText(), QStringLiteral("Sunset terrace"));
    QCOMPARE(m_form->globalCombo()->currentIndex(), 3);
    NAppSettings onDisk;
    QVERIFY(onDisk.load(m_panel.projectFolder() + QStringLiteral("/config.xml")));
    // The file keeps all ten scenes in order. Position 2 holds id 3 with the new name, and
    // position 3 is untouched.
    const NAppSettings::SceneList scenes = onDisk.globalScenes();
    QCOMPARE(scenes.size(), 10);
    QCOMPARE(scenes.at(2).first, quint8(3));
    QCOMPARE(scenes.at(2).second, QStringLiteral("Sunset terrace"));
    QCOMPARE(scenes.at(3).second, QStringLiteral("Night"));
    // The lists the simulator reads are still there.
    QVERIFY(QFile(m_panel.projectFolder() + QStringLiteral("/config.xml")).open(QIODevice::ReadOnly));
}

void TestSceneForm::hiddenEngineeringRowIsStillWritten()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // Calling init again reshows the page, so the hidden setting takes effect on the engineering
    // chooser and its label.
    settings.setValue(NAppSettings::ShwInGen, false);
    init();
    QVERIFY(!m_form->ingCombo()->isVisible());
    QVERIFY(!m_form->ingLabel()->isVisible());
    QVERIFY(m_form->medCombo()->isVisible());
    choose(1);
    // Index 2 is Pool pump, which changedChoicesAreWrittenInTheirCodes saved into record 0. The
    // hidden chooser still holds it, and the save writes it back as byte 2.
    QCOMPARE(m_form->ingCombo()->currentIndex(), 2);
    const int writes = recordWrites(0);
    save();
    QTRY_COMPARE_WITH_TIMEOUT(recordWrites(0), writes + 1, 5000);
    QCOMPARE(quint8(record(0).at(2)), quint8(2));
    // The setting is restored for the slots that follow.
    settings.setValue(NAppSettings::ShwInGen, true);
}

void TestSceneForm::hidingThePageStopsTheScenesReads()
{
    // The page is shown by init, so at least one scenes update must arrive first.
    QSignalSpy scenes(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateScenes);
    QTRY_VERIFY_WITH_TIMEOUT(scenes.count() > 0, 5000);
    m_panel.showPage(RoomConstantsV1::main);
    // Two polls let any read already under way finish before the count is taken. After that it
    // must stay the same over five more polls.
    QTest::qWait(2 * PanelFixture::PollMs);
    const int count = scenes.count();
    QTest::qWait(5 * PanelFixture::PollMs);
    QCOMPARE(scenes.count(), count);
}

QTEST_MAIN(TestSceneForm)
#include "tst_sceneform.moc"
