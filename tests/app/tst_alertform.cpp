// The alarm table end to end: the main window against the controller simulator on 127.0.0.1 (messages changed by
// operator commands, no rotation), ticks touched through mouse events on the view, the message flags read back from
// the controller after every change.

#include "alertform.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "ncheckboxwidget.h"
#include "ncoreapp.h"
#include "nlabelwidget.h"
#include "nradiobuttonwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "ntableitem.h"
#include "ntablewidget.h"
#include "panelfixture.h"
#include "roomconstantsv1.h"

#include <QDateTime>
#include <QtTest>

namespace {

// The main_config.xml of the project: one subsystem holding the alarms control that opens the page
// under test.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Alarms" systType="alerts" posX="5" posY="10"/>
</subsystems>
)";

// Rows in id order: 3, 7, 12, 40.
const char *Messages = R"( <message id="12" textB="Freezer temperature" minimum="-20" maximum="30"/>
 <message id="3" textB="Boiler pressure" minimum="0" maximum="2.55"/>
 <message id="7" textB="Front door open" minimum="0" maximum="10"/>
 <message id="40" textB="Water leak kitchen" minimum="0" maximum="1"/>
 <isHideAlertColumns value="false"/>
)";

// Image byte of the alarm command; its register is Offset + 12 / 2 = 0x46, whose write count shows
// whether a tick reached the controller.
constexpr int AlarmCommandByte = 12;

// Row of each message in the table, which lists them in id order; 40 and any id not listed land on
// the last row.
int rowOf(int id)
{
    switch (id) {
    case 3:
        return 0;
    case 7:
        return 1;
    case 12:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// One panel and one simulator serve every test, so reports and flags from earlier tests are still
// at the controller when a test begins.
class TestAlertForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void scaledParameterIsCutInWholeHundredths_data();
    void scaledParameterIsCutInWholeHundredths();
    void reportsFillTheRowOfTheirMessage_data();
    void reportsFillTheRowOfTheirMessage();
    void filtersShowReportedActiveMessagesAndAlarms();
    void smsAndSirenTicksReachTheControllerAndBothStay();
    void activeTickEndsAMessageButNeverRaisesOne();
    void tickWithoutAccessChangesNothing();
    void outOfRangeCellChangesAreIgnored_data();
    void outOfRangeCellChangesAreIgnored();
    void tableRefreshesAtMostOncePerSecond();
    void hiddenPageIgnoresReportsAndColumnsFollowTheSetting();

private:
    void report(int id, int flags, int raw, uint time);
    int controllerFlags(int id);
    bool rowMatches(int id, int flags);
    NTableItem *cell(int id, int column) const { return m_form->table()->item(rowOf(id), column); }
    void tick(int id, int column);

    PanelFixture m_panel;
    AlertForm *m_form = nullptr;
};

// Config extra is the message list, plus the home page file and a simulator without rotation, so
// the header changes only through report(). The table needs one row per message and nine columns,
// which the column constants index.
void TestAlertForm::initTestCase()
{
    QVERIFY2(m_panel.start(QLatin1String(Messages), {{QStringLiteral("main_config.xml"), HomePage}},
                           {QStringLiteral("--no-rotation")}),
             qPrintable(m_panel.error()));
    NStackWidget *stack = m_panel.window()->contentPage()->pageStack();
    m_form = qobject_cast<AlertForm *>(stack->widget(RoomConstantsV1::alerts));
    QVERIFY(m_form);
    QCOMPARE(m_form->table()->rowCount(), 4);
    QCOMPARE(m_form->table()->columnCount(), 9);
}

void TestAlertForm::cleanupTestCase()
{
    m_panel.stop();
}

// Each test starts on the alarms page with the "all" filter; clicking is skipped when it is
// already checked.
void TestAlertForm::init()
{
    m_panel.showPage(RoomConstantsV1::alerts);
    if (!m_form->allButton()->isChecked())
        m_panel.clickItem(m_form->allButton());
    QVERIFY(m_form->allButton()->isChecked());
}

// The header carries one message at a time, as a real controller's: each report waits until the panel has read it.
void TestAlertForm::report(int id, int flags, int raw, uint time)
{
    QVERIFY(m_panel.command(QStringLiteral("message %1 %2 %3 %4").arg(id).arg(flags).arg(raw).arg(time)));
    // A hidden page ignores reports, so there would be nothing to wait for.
    if (!m_form->isVisible())
        return;
    // Waiting for the row's time, raw value and active mark means the panel has read this message
    // before the next report replaces it in the header.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->rows().at(rowOf(id)).time == time && m_form->rows().at(rowOf(id)).value == raw &&
                                 m_form->rows().at(rowOf(id)).active,
                             5000);
}

int TestAlertForm::controllerFlags(int id)
{
    // Takes the text after the first '=' of the simulator's reply as the flags; a reply without a
    // number gives 0.
    return m_panel.sim().command(QStringLiteral("flags %1").arg(id)).section(QLatin1Char('='), 1).trimmed().toInt();
}

bool TestAlertForm::rowMatches(int id, int flags)
{
    // Compares the three tick columns with their bits: 0x04 active, 0x10 SMS, 0x20 siren. Bits
    // 0x08 and 0x80 appear only as images.
    return cell(id, AlertForm::ActiveColumn)->value() == bool(flags & 0x04) &&
           cell(id, AlertForm::SmsColumn)->value() == bool(flags & 0x10) &&
           cell(id, AlertForm::SirenColumn)->value() == bool(flags & 0x20);
}

void TestAlertForm::tick(int id, int column)
{
    NCheckboxWidget *box = cell(id, column)->switchWidget();
    // The tick must exist, be shown and be topmost at its centre; otherwise the click would hit
    // some other item and the test would fail for the wrong reason.
    QVERIFY(box && box->isVisible());
    QVERIFY2(m_panel.reaches(box), "the tick is covered");
    m_panel.clickItem(box);
}

void TestAlertForm::scaledParameterIsCutInWholeHundredths_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("shown");
    // Shown value is minimum + (maximum - minimum) * raw / 255, cut towards zero to hundredths: 10
    // * 128 / 255 = 5.0196 gives 5.01, and -1 + 128 / 255 = -0.498 gives -0.49. Trailing zeros are
    // dropped, as in "-20".
    QTest::newRow("10 x 128 / 255 = 5.0196") << 0.0 << 10.0 << 128 << "5.01";
    QTest::newRow("2.55 / 255 is one hundredth") << 0.0 << 2.55 << 1 << "0.01";
    QTest::newRow("full scale") << 0.0 << 2.55 << 255 << "2.55";
    QTest::newRow("negative minimum") << -20.0 << 30.0 << 0 << "-20";
    QTest::newRow("cut towards zero below zero") << -1.0 << 0.0 << 128 << "-0.49";
    QTest::newRow("six significant digits") << 0.0 << 100000.0 << 255 << "100000";
    // 123456.78 at six significant digits is 123457, so the hundredths are gone.
    QTest::newRow("large values lose hundredths") << 0.0 << 123456.78 << 255 << "123457";
}

void TestAlertForm::scaledParameterIsCutInWholeHundredths()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, raw);
    QFETCH(QString, shown);
    AlertStruct message;
    message.minimum = minimum;
    message.maximum = maximum;
    message.value = quint8(raw);
    // Checks the formatting alone, with no controller involved.
    QCOMPARE(AlertForm::scaledText(message), shown);
}

void TestAlertForm::reportsFillTheRowOfTheirMessage_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("raw");
    QTest::addColumn<uint>("time");
    QTest::addColumn<QString>("value");
    // 0x9C is notified 0x80, SMS 0x10, alarm 0x08 and active 0x04; raw 1 on 0 to 2.55 gives 0.01.
    QTest::newRow("active alarm with SMS, notified") << 3 << 0x9C << 1 << 1767225600u << "0.01";
    QTest::newRow("active message with siren") << 7 << 0x24 << 128 << 1767312000u << "5.01";
    // An alarm without bit 0x04 has ended; raw 255 on -20 to 30 gives the maximum 30, and time 0
    // shows "-".
    QTest::newRow("ended alarm, no time") << 12 << 0x08 << 255 << 0u << "30";
}

void TestAlertForm::reportsFillTheRowOfTheirMessage()
{
    QFETCH(int, id);
    QFETCH(int, flags);
    QFETCH(int, raw);
    QFETCH(uint, time);
    QFETCH(QString, value);
    report(id, flags, raw, time);
    QTRY_COMPARE_WITH_TIMEOUT(cell(id, AlertForm::ValueColumn)->text(), value, 5000);
    // The expected time is local time, formatted the same way the form does it.
    const QString timeText = time ? QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                  : QStringLiteral("-");
    QCOMPARE(cell(id, AlertForm::TimeColumn)->text(), timeText);
    QCOMPARE(cell(id, AlertForm::IdColumn)->text(), QString::number(id));
    QVERIFY(rowMatches(id, flags));
    NCoreApp *core = NCoreApp::instance();
    const QImage type = core->loadImage(
        NResources::path(flags & 0x08 ? QStringLiteral("onebit_alert.png") : QStringLiteral("onebit_message.png")));
    QCOMPARE(cell(id, AlertForm::TypeColumn)->image(), type);
    const QImage notified = core->loadImage(
        NResources::path(flags & 0x80 ? QStringLiteral("onebit_accepted.png") : QStringLiteral("onebit_decline.png")));
    QCOMPARE(cell(id, AlertForm::NotifiedColumn)->image(), notified);
    QVERIFY(!m_form->table()->isRowHidden(rowOf(id)));
    // The caption names the message the controller reported last.
    QCOMPARE(m_form->captionLabel()->text(), QStringLiteral("current alert: %1").arg(id));
}

void TestAlertForm::filtersShowReportedActiveMessagesAndAlarms()
{
    report(3, 0x0C, 10, 1767225600u);  // active alarm
    report(7, 0x04, 10, 1767225601u);  // active message
    report(12, 0x08, 10, 1767225602u); // ended alarm; 40 never reported
    // The last report is waited for first; after that the earlier flags are checked as well, since
    // later reports may still be on their way.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->rows().at(rowOf(12)).flags == 0x08 && !m_form->table()->isRowHidden(2), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->rows().at(rowOf(3)).flags == 0x0C && m_form->rows().at(rowOf(7)).flags == 0x04,
                             5000);
    struct Case
    {
        NRadioButtonWidget *button;
        QList<bool> shown; // rows of ids 3, 7, 12, 40
    };
    // Alarms shows only active rows with bit 0x08 (id 3), messages only active rows without it (id
    // 7), and all shows every reported row, ended ones too; 40 stays hidden because it was never
    // reported.
    const QList<Case> cases = {{m_form->alarmsButton(), {true, false, false, false}},
                               {m_form->messagesButton(), {false, true, false, false}},
                               {m_form->allButton(), {true, true, true, false}}};
    for (const Case &c : cases) {
        QVERIFY(m_panel.reaches(c.button));
        m_panel.clickItem(c.button);
        QVERIFY(c.button->isChecked());
        for (int row = 0; row < 4; ++row)
            QVERIFY2(m_form->table()->isRowHidden(row) != c.shown.at(row),
                     qPrintable(QStringLiteral("%1: row %2").arg(c.button->text()).arg(row)));
    }
}

void TestAlertForm::smsAndSirenTicksReachTheControllerAndBothStay()
{
    report(7, 0x04, 20, 1767225600u);
    // With the header now carrying message 3, the tick on row 7 has to go to a message the header
    // no longer shows.
    report(3, 0x0C, 20, 1767225601u); // the header moves on to message 3
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(7, 0x04) && rowMatches(3, 0x0C), 5000);
    const int commandRegister = PanelFixture::Offset + AlarmCommandByte / 2;
    int writes = m_panel.writes(commandRegister);

    tick(7, AlertForm::SmsColumn);
    // 0x04 with SMS becomes 0x14, with exactly one command write, and message 3 keeps 0x0C.
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(7), 0x14, 5000);
    QCOMPARE(m_panel.writes(commandRegister), ++writes);
    QCOMPARE(controllerFlags(3), 0x0C);

    // The controller reports another message again; the second tick must still start from the first.
    report(3, 0x0C, 21, 1767225602u);
    // Waits for header byte 5 to read 3 again and then for three poll periods, so the siren tick
    // on row 7 comes after the panel has seen message 3 once more.
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(5), 3, 5000);
    QTest::qWait(3 * PanelFixture::PollMs);
    tick(7, AlertForm::SirenColumn);
    // 0x14 with siren becomes 0x34: the SMS bit from the first tick is kept.
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(7), 0x34, 5000);
    QCOMPARE(m_panel.writes(commandRegister), ++writes);

    // Two ticks on one row faster than a poll period: both reach the controller.
    report(3, 0x0C, 22, 1767225603u);
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(3, 0x0C), 5000);
    tick(3, AlertForm::SmsColumn);
    tick(3, AlertForm::SirenColumn);
    // 0x0C with SMS and then siren becomes 0x3C; the second tick starts from the first tick's
    // result rather than from the last polled flags, and each tick is written once.
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(3), 0x3C, 5000);
    QCOMPARE(m_panel.writes(commandRegister), writes + 2);
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(3, 0x3C) && rowMatches(7, 0x34), 5000);

    // Unticking SMS writes the flags with only bit 4 cleared.
    tick(3, AlertForm::SmsColumn);
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(3), 0x2C, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(3, 0x2C), 5000);
}

void TestAlertForm::activeTickEndsAMessageButNeverRaisesOne()
{
    // Messages from earlier tests would count at the controller, so the clear command is sent
    // first and has to answer ok.
    QVERIFY(m_panel.command(QStringLiteral("clear")));
    report(12, 0x08, 30, 1767225600u); // ended alarm
    report(40, 0x0C, 30, 1767225601u); // active alarm
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(12, 0x08) && rowMatches(40, 0x0C), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(0), 1, 5000); // one active alarm at the controller
    const int commandRegister = PanelFixture::Offset + AlarmCommandByte / 2;
    const int writes = m_panel.writes(commandRegister);

    // Ticking active on an ended alarm must not restart it.
    tick(12, AlertForm::ActiveColumn);
    // Written unchanged, and the tick springs back.
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.writes(commandRegister), writes + 1, 5000);
    QCOMPARE(controllerFlags(12), 0x08);
    QVERIFY(!cell(12, AlertForm::ActiveColumn)->value());

    tick(40, AlertForm::ActiveColumn);
    // Unticking the active alarm clears only bit 0x04: 0x0C becomes 0x08.
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(40), 0x08, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(0), 0xFF, 5000); // no alarm left
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(40, 0x08), 5000);
}

void TestAlertForm::tickWithoutAccessChangesNothing()
{
    report(7, 0x04, 40, 1767225700u);
    QTRY_VERIFY_WITH_TIMEOUT(rowMatches(7, 0x04), 5000);
    // The controller stops showing the panel's access key: the link refuses every command.
    const int keyRegister = PanelFixture::Offset + 38 / 2;
    QVERIFY(m_panel.command(QStringLiteral("set %1 0").arg(keyRegister)));
    QTRY_VERIFY_WITH_TIMEOUT(!NCoreApp::instance()->controler().isAuthorized(), 5000);
    const int commandRegister = PanelFixture::Offset + AlarmCommandByte / 2;
    const int writes = m_panel.writes(commandRegister);
    tick(7, AlertForm::SmsColumn);
    // Without access the tick does not stay set, and four poll periods pass without a command
    // write or any change of flags.
    QVERIFY(!cell(7, AlertForm::SmsColumn)->value());
    QTest::qWait(4 * PanelFixture::PollMs);
    QCOMPARE(m_panel.writes(commandRegister), writes);
    QCOMPARE(controllerFlags(7), 0x04);
    QVERIFY(rowMatches(7, 0x04));
    // Let in again, the same tick goes through.
    QVERIFY(m_panel.command(QStringLiteral("set %1 %2").arg(keyRegister).arg(PanelFixture::KeyX)));
    QTRY_VERIFY_WITH_TIMEOUT(NCoreApp::instance()->controler().isAuthorized(), 5000);
    tick(7, AlertForm::SmsColumn);
    QTRY_COMPARE_WITH_TIMEOUT(controllerFlags(7), 0x14, 5000);
}

void TestAlertForm::outOfRangeCellChangesAreIgnored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Four rows (0 to 3) and nine columns (0 to 8) are valid; each case lies just outside, or far
    // outside, one bound.
    QTest::newRow("row past the list") << 4 << 6;
    QTest::newRow("row 255") << 255 << 6;
    QTest::newRow("negative row") << -1 << 7;
    QTest::newRow("column past 8") << 0 << 9;
    QTest::newRow("negative column") << 0 << -1;
}

void TestAlertForm::outOfRangeCellChangesAreIgnored()
{
    QFETCH(int, row);
    QFETCH(int, column);
    const int commandRegister = PanelFixture::Offset + AlarmCommandByte / 2;
    const int writes = m_panel.writes(commandRegister);
    // Calls the change handler directly with no item, for both states; neither call may write the
    // command register.
    m_form->cellItemChanged(nullptr, row, column, true);
    m_form->cellItemChanged(nullptr, row, column, false);
    QTest::qWait(3 * PanelFixture::PollMs);
    QCOMPARE(m_panel.writes(commandRegister), writes);
}

void TestAlertForm::tableRefreshesAtMostOncePerSecond()
{
    // Fed by hand while hidden, so that the controller's own reports do not count.
    m_panel.showPage(RoomConstantsV1::main);
    QTest::qWait(AlertForm::RefreshMs + 50);
    ReservVariables value;
    value.messageId = 40;
    value.messages = m_form->rows();
    value.messages[3].active = true;
    value.messages[3].flags = 0x04;
    // 51 / 255 on 0 to 1 is 0.2; the 102 below gives 0.4.
    value.messages[3].value = 51; // 0.2
    const int before = m_form->refreshCount();
    // Called directly, it refreshes even while the page is hidden, and the first call refreshes at
    // once.
    m_form->readyToUpdateResVars(value);
    QCOMPARE(m_form->refreshCount(), before + 1);
    QCOMPARE(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.2"));
    QTest::qWait(400);
    value.messages[3].value = 102;
    // 400 ms after the last refresh this call is dropped, so the cell still shows 0.2.
    m_form->readyToUpdateResVars(value);
    QCOMPARE(m_form->refreshCount(), before + 1);
    QCOMPARE(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.2"));
    QTest::qWait(AlertForm::RefreshMs);
    // After a further refresh period the same data is applied: 0.4, and a second refresh.
    m_form->readyToUpdateResVars(value);
    QCOMPARE(m_form->refreshCount(), before + 2);
    QCOMPARE(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.4"));
}

void TestAlertForm::hiddenPageIgnoresReportsAndColumnsFollowTheSetting()
{
    report(40, 0x04, 100, 1767225600u);
    // 100 / 255 = 0.392 shows 0.39; with the setting false from the message list, the three
    // optional columns are shown.
    QTRY_COMPARE_WITH_TIMEOUT(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.39"), 5000);
    for (int c : {AlertForm::SmsColumn, AlertForm::SirenColumn, AlertForm::NotifiedColumn})
        QVERIFY(!m_form->table()->isColumnHidden(c));
    m_panel.showPage(RoomConstantsV1::main);
    // Raw 200 would show 0.78, but the page is hidden and the cell keeps 0.39 for a refresh period
    // plus four polls.
    report(40, 0x04, 200, 1767225601u);
    QTest::qWait(AlertForm::RefreshMs + 4 * PanelFixture::PollMs);
    QCOMPARE(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.39"));

    NAppSettings &settings = NCoreApp::instance()->settings();
    // The setting takes effect when the page is shown again: the value catches up to 0.78 and the
    // SMS, siren and notified columns are hidden, while active stays.
    settings.setValue(NAppSettings::IsHideAlertColumns, true);
    m_panel.showPage(RoomConstantsV1::alerts);
    QTRY_COMPARE_WITH_TIMEOUT(cell(40, AlertForm::ValueColumn)->text(), QStringLiteral("0.78"), 5000);
    for (int c : {AlertForm::SmsColumn, AlertForm::SirenColumn, AlertForm::NotifiedColumn})
        QVERIFY(m_form->table()->isColumnHidden(c));
    QVERIFY(!m_form->table()->isColumnHidden(AlertForm::ActiveColumn));
    settings.setValue(NAppSettings::IsHideAlertColumns, false);
    // Hiding and showing the page again applies the reset setting, so the SMS column is back at
    // once.
    m_panel.showPage(RoomConstantsV1::main);
    m_panel.showPage(RoomConstantsV1::alerts);
    QVERIFY(!m_form->table()->isColumnHidden(AlertForm::SmsColumn));
}

QTEST_MAIN(TestAlertForm)
#include "tst_alertform.moc"
