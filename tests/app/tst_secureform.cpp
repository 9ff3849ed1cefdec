// The security keypad end to end: the main window against the controller simulator on 127.0.0.1, keys touched
// through mouse events on the view, the written code and the security state read back from the controller.

#include "maincontentform.h"
#include "mainwindow.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nstackwidget.h"
#include "panelfixture.h"
#include "roomconstantsv1.h"
#include "secureform.h"

#include <QtTest>

namespace {

// Given to the panel as main_config.xml in initTestCase, so the home page holds one control of
// systType "secure", which the window's stack places at RoomConstantsV1::secure.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Security" systType="secure" posX="5" posY="10"/>
</subsystems>
)";

// The code the simulated controller arms with, and the texts of its states (state 3 has none on purpose).
constexpr int SecureCode = 482913;
// Passed as the first argument of start; statusLineFollowsTheControllersSecurityState expects the
// status line to be empty for state 3 because no value="3" entry is here.
const char *SecureTexts = R"( <secure textB="Disarmed, house open" value="0"/>
 <secure textB="Armed" value="1"/>
 <secure textB="Wrong code" value="2"/>
)";

// Header bytes 26..29 hold the code; its two registers.
constexpr int PasswordByte = 26;
// Each register holds two bytes, so a header byte maps to register Offset + byte / 2: byte 38
// gives Offset + 19, and byte 26 gives Offset + 13, with the code's upper half in Offset + 14.
constexpr int KeyByte = 38;

} // namespace

// One fixture runs for the whole case; init only reshows the page and clears the number, so
// controller state left by one test (security state, access key) carries over, and each test that
// depends on it sets it first.
class TestSecureForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void keysBuildTheCodeAndEnterWritesIt_data();
    void keysBuildTheCodeAndEnterWritesIt();
    void statusLineFollowsTheControllersSecurityState();
    void enterWithoutAccessKeepsTheCodeAndSaysSo();
    void hiddenPageStopsFollowingTheController();

private:
    void type(const QString &keys);
    quint32 writtenCode();

    PanelFixture m_panel;
    // A page of the window's stack, not owned here; it is looked up once in initTestCase and used
    // by every test.
    SecureForm *m_form = nullptr;
};

void TestSecureForm::initTestCase()
{
    // If start fails, initTestCase fails and no test slot runs; the fixture's own error text is
    // printed with the failure.
    QVERIFY2(m_panel.start(QLatin1String(SecureTexts), {{QStringLiteral("main_config.xml"), HomePage}},
                           {QStringLiteral("--secure-code"), QString::number(SecureCode)}),
             qPrintable(m_panel.error()));
    NStackWidget *stack = m_panel.window()->contentPage()->pageStack();
    // qobject_cast gives null if the page at that index is not a SecureForm, which the next check
    // catches.
    m_form = qobject_cast<SecureForm *>(stack->widget(RoomConstantsV1::secure));
    QVERIFY(m_form);
    // The page must be visible before the tests, since hiddenPageStopsFollowingTheController shows
    // that a hidden page does not follow the controller.
    m_panel.showPage(RoomConstantsV1::secure);
    QVERIFY(m_form->isVisible());
}

void TestSecureForm::cleanupTestCase()
{
    m_panel.stop();
}

void TestSecureForm::init()
{
    // hiddenPageStopsFollowingTheController may leave the main page shown, and ClearNumber sets
    // the display back to "0", the start every data row assumes.
    m_panel.showPage(RoomConstantsV1::secure);
    m_form->ClearNumber();
}

// Keys by their labels: digits, C (clear), B (back), E (enter).
void TestSecureForm::type(const QString &keys)
{
    // Any character other than a digit, C, B or E leaves widget null and fails the check below,
    // which returns from type only, not from the calling test.
    for (const QChar key : keys) {
        NIconWidget *widget = nullptr;
        if (key.isDigit())
            widget = m_form->digitKey(key.digitValue());
        else if (key == QLatin1Char('C'))
            widget = m_form->clearKey();
        else if (key == QLatin1Char('B'))
            widget = m_form->backKey();
        else if (key == QLatin1Char('E'))
            widget = m_form->enterKey();
        QVERIFY(widget);
        // The click is a mouse event on the view, so a key under another item would not receive
        // it; reaches is checked first so that failure names the key.
        QVERIFY2(m_panel.reaches(widget), qPrintable(QStringLiteral("key %1 is covered").arg(key)));
        m_panel.clickItem(widget);
    }
}

quint32 TestSecureForm::writtenCode()
{
    // Four bytes from byte 26 are joined low byte first; the quint8 casts stop a signed char from
    // spreading its sign into the high bits. For example, 4242 is 0x1092, stored as 0x92, 0x10,
    // 0x00, 0x00.
    const QByteArray bytes = m_panel.imageBytes(PasswordByte, 4);
    return quint32(quint8(bytes.at(0))) | quint32(quint8(bytes.at(1))) << 8 | quint32(quint8(bytes.at(2))) << 16 |
           quint32(quint8(bytes.at(3))) << 24;
}

// "keys" is typed before Enter and "shown" is the display expected then; after Enter the display
// is "0" and the value written equals shown.toUInt(), e.g. 123456789 for the ten-digit row.
void TestSecureForm::keysBuildTheCodeAndEnterWritesIt_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ten digits keep the first nine") << "1234567890"
                                                    << "123456789";
    QTest::newRow("a first digit replaces the zero") << "0007"
                                                     << "7";
    QTest::newRow("back on one digit shows zero") << "7B"
                                                  << "0";
    QTest::newRow("back on zero stays zero") << "BB"
                                             << "0";
    QTest::newRow("back drops the last digit") << "9051B"
                                               << "905";
    QTest::newRow("clear") << "5566C"
                           << "0";
    QTest::newRow("nothing typed") << ""
                                   << "0";
}

void TestSecureForm::keysBuildTheCodeAndEnterWritesIt()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    type(keys);
    QCOMPARE(m_form->displayText(), shown);
    const int registerOfCode = PanelFixture::Offset + PasswordByte / 2;
    // The fixture is shared, so writes are counted relative to the count taken before Enter, not
    // from zero.
    const int before = m_panel.writes(registerOfCode);
    type(QStringLiteral("E"));
    // The display is cleared at once on Enter, before the write reaches the controller, so this is
    // checked without waiting.
    QCOMPARE(m_form->displayText(), QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.writes(registerOfCode), before + 1, 5000);
    QCOMPARE(writtenCode(), shown.toUInt());
    // Both registers of the code are written once per Enter; comparing the second with the first's
    // count relies on the two counts being equal before.
    QCOMPARE(m_panel.writes(registerOfCode + 1), before + 1);
}

void TestSecureForm::statusLineFollowsTheControllersSecurityState()
{
    QVERIFY(m_panel.command(QStringLiteral("secure 0")));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Disarmed, house open"), 5000);
    // The right code while disarmed makes the simulator go to state 1, read back from header byte
    // 30.
    type(QString::number(SecureCode) + QLatin1Char('E'));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(30), 1, 5000);
    QCOMPARE(writtenCode(), quint32(SecureCode));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Armed"), 5000);
    // A wrong code while armed: state 3, which has no text in this project.
    type(QStringLiteral("1111E"));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(30), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QString(), 5000);
    // The right code while in state 3 brings the state back to 0.
    type(QString::number(SecureCode) + QLatin1Char('E'));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.headerByte(30), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Disarmed, house open"), 5000);
    // A wrong code while disarmed gives the text of value 2.
    type(QStringLiteral("2E"));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Wrong code"), 5000);
}

void TestSecureForm::enterWithoutAccessKeepsTheCodeAndSaysSo()
{
    // The controller stops showing the panel's access key: the link refuses every command.
    const int keyRegister = PanelFixture::Offset + KeyByte / 2;
    // Setting the register to 0 makes the panel's link unauthorised; the wait below lets the
    // controller object notice it before Enter is pressed.
    QVERIFY(m_panel.command(QStringLiteral("set %1 0").arg(keyRegister)));
    QTRY_VERIFY_WITH_TIMEOUT(!NCoreApp::instance()->controler().isAuthorized(), 5000);
    const int registerOfCode = PanelFixture::Offset + PasswordByte / 2;
    const int before = m_panel.writes(registerOfCode);
    type(QStringLiteral("4242E"));
    // Unlike an authorised Enter, the digits stay on the display so the same code can be sent
    // later.
    QCOMPARE(m_form->displayText(), QStringLiteral("4242"));
    QString notice = NCoreApp::instance()->locale().text(61011);
    // The catalogue text can hold CRLF line breaks, which the status line shows as spaces.
    notice.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QCOMPARE(m_form->statusText(), notice);
    // Four poll periods give any write the chance to show up before checking that none was made.
    QTest::qWait(4 * PanelFixture::PollMs);
    QCOMPARE(m_panel.writes(registerOfCode), before);
    QCOMPARE(m_form->displayText(), QStringLiteral("4242"));

    // Let in again, the same digits go out with the next Enter.
    QVERIFY(m_panel.command(QStringLiteral("set %1 %2").arg(keyRegister).arg(PanelFixture::KeyX)));
    QTRY_VERIFY_WITH_TIMEOUT(NCoreApp::instance()->controler().isAuthorized(), 5000);
    type(QStringLiteral("E"));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel.writes(registerOfCode), before + 1, 5000);
    QCOMPARE(writtenCode(), 4242u);
    QCOMPARE(m_form->displayText(), QStringLiteral("0"));
}

void TestSecureForm::hiddenPageStopsFollowingTheController()
{
    QVERIFY(m_panel.command(QStringLiteral("secure 2")));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Wrong code"), 5000);
    // While the main page is shown, the change to state 1 below must not reach the form's status
    // line.
    m_panel.showPage(RoomConstantsV1::main);
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_panel.command(QStringLiteral("secure 1")));
    QTest::qWait(5 * PanelFixture::PollMs);
    QCOMPARE(m_form->statusText(), QStringLiteral("Wrong code"));
    m_panel.showPage(RoomConstantsV1::secure);
    // Once shown again, the form reads the state it missed and shows "Armed".
    QTRY_COMPARE_WITH_TIMEOUT(m_form->statusText(), QStringLiteral("Armed"), 5000);
}

QTEST_MAIN(TestSecureForm)
#include "tst_secureform.moc"
