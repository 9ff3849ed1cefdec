// The connection page's clock button end to end: the simulator on 127.0.0.1 runs a clock that is wrong, the main
// window shows it, and a touch on the button sets the controller's clock (header bytes 40..43) to the panel's.

#include "connsettform.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "panelwindow.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomconstantsv1.h"
#include "simprocess.h"
#include "topnavigitionbar.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *HomeBody = R"(<syscontrol textB="Connection" systType="connection" posX="10" posY="10"/>)";

// None of these is the settings' default: base register, period, read function, transaction identifiers and the
// access words; the simulator takes the same file, so it answers on the same base with the same words.
constexpr int Offset = 0x2A;
ProjectBuilder::Settings settings(quint16 port)
{
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("350")},
        {QStringLiteral("offset"), QStringLiteral("2A")},
        {QStringLiteral("reconnecttime"), QStringLiteral("7")},
        {QStringLiteral("readfunctionmb"), QStringLiteral("4")},
        {QStringLiteral("readtransactionid"), QStringLiteral("301")},
        {QStringLiteral("writetransactionid"), QStringLiteral("302")},
        {QStringLiteral("keyx"), QStringLiteral("4242")},
        {QStringLiteral("passkey"), QStringLiteral("777")},
        {QStringLiteral("request"), QStringLiteral("31000")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("false")},
        {QStringLiteral("writealarm"), QStringLiteral("false")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("width"), QStringLiteral("960")},
        {QStringLiteral("height"), QStringLiteral("640")},
        {QStringLiteral("show_settings"), QStringLiteral("false")},
    };
    return ProjectBuilder::loopback(port) + own;
}

// The clock register pair: header bytes 40..43 from the base register, low word first.
constexpr int ClockRegister = Offset + 20;

// A clock label as seconds since 1970; -1 for the zero text or anything unreadable.
qint64 labelSeconds(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy\nhh:mm:ss"));
    return time.isValid() ? time.toSecsSinceEpoch() : -1;
}

} // namespace

class TestConnSettForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void clockButtonSetsTheControllersClockToThePanels_data();
    void clockButtonSetsTheControllersClockToThePanels();

private:
    qint64 simClock();
    int simWrites(int reg);
    bool setSimClockFromOutside(quint32 seconds);
    void click(const QGraphicsItem *item);

    QTemporaryDir m_documents;
    SimProcess m_sim;
    QScopedPointer<MainWindow> m_window;
};

void TestConnSettForm::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mbpoll")).isEmpty())
        QSKIP("mbpoll is not installed (scripts/install-deps.sh)");
    NResources::init();
    QVERIFY(m_documents.isValid());
    ProjectStorage::setDocumentsLocation(m_documents.path());
    ProjectBuilder project(m_documents.path() + QStringLiteral("/hearthly/clock.hrp"));
    project.config(settings(0))
        .page(QStringLiteral("main_config.xml"), QString::fromUtf8(HomeBody),
              QStringLiteral("name=\"home\" textB=\"Home\""));
    QVERIFY(project.isValid());
    QVERIFY2(m_sim.start(project.folder(), QStringList(), 180), qPrintable(m_sim.errorText()));
    project.setting(QStringLiteral("ipport"), QString::number(m_sim.port()));
    QCOMPARE(project.read(QStringLiteral("config.xml")), ProjectBuilder::configText(settings(m_sim.port())));

    const QString failure = PanelWindow::open(m_window);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestConnSettForm::cleanupTestCase()
{
    m_window.reset();
    m_sim.stop();
}

qint64 TestConnSettForm::simClock()
{
    const qint64 low = m_sim.reg(ClockRegister);
    const qint64 high = m_sim.reg(ClockRegister + 1);
    return low < 0 || high < 0 ? -1 : low | (high << 16);
}

int TestConnSettForm::simWrites(int reg)
{
    return m_sim.writes(reg);
}

// Another Modbus client sets the controller's clock, as a service tool would; the simulator runs on from there.
bool TestConnSettForm::setSimClockFromOutside(quint32 seconds)
{
    QProcess mbpoll;
    mbpoll.start(QStandardPaths::findExecutable(QStringLiteral("mbpoll")),
                 {"-m", "tcp", "-p", QString::number(m_sim.port()), "-a", "0", "-0", "-t", "4", "-r",
                  QString::number(ClockRegister), "-1", "127.0.0.1", QString::number(seconds & 0xFFFF),
                  QString::number(seconds >> 16)});
    return mbpoll.waitForFinished(10000) && mbpoll.exitStatus() == QProcess::NormalExit && mbpoll.exitCode() == 0;
}

void TestConnSettForm::click(const QGraphicsItem *item)
{
    PanelWindow::click(m_window.data(), item->mapToScene(item->boundingRect().center()));
}

void TestConnSettForm::clockButtonSetsTheControllersClockToThePanels_data()
{
    QTest::addColumn<qint64>("shift"); // the controller's clock against the panel's, in seconds
    QTest::addColumn<bool>("unset");   // the controller's clock stands near 1970
    QTest::newRow("three days behind") << qint64(-3 * 86400 - 1234) << false;
    QTest::newRow("a year ahead") << qint64(366 * 86400 + 17) << false;
    QTest::newRow("never set") << qint64(0) << true;
}

void TestConnSettForm::clockButtonSetsTheControllersClockToThePanels()
{
    QFETCH(qint64, shift);
    QFETCH(bool, unset);
    const quint32 wrong = unset ? 7 : quint32(QDateTime::currentSecsSinceEpoch() + shift);
    QVERIFY(setSimClockFromOutside(wrong));
    QVERIFY(qAbs(simClock() - qint64(wrong)) <= 2);

    // A clock off by more than the tolerance makes the connection button usable: it leads to the page.
    TopNavigitionBar *bar = m_window->contentPage()->navigationBar();
    NStackWidget *stack = m_window->contentPage()->pageStack();
    stack->setCurrentIndex(RoomConstantsV1::main);
    QTRY_VERIFY_WITH_TIMEOUT(bar->connectionButton()->isEnabled(), 5000);
    click(bar->connectionButton());
    QTRY_COMPARE(stack->currentIndex(), int(RoomConstantsV1::connection));
    auto *form = qobject_cast<ConnSettForm *>(stack->currentWidget());
    QVERIFY(form);
    // The page shows the controller's wrong clock, or the zero text for a clock that was never set.
    if (unset) {
        QTRY_COMPARE_WITH_TIMEOUT(form->controlerClock()->text(), ConnSettForm::zeroClockText(), 5000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(labelSeconds(form->controlerClock()->text()) - (QDateTime::currentSecsSinceEpoch() + shift)) <= 3,
            5000);
    }

    const int writesBefore = simWrites(ClockRegister);
    QVERIFY(form->syncButton()->isVisible() && form->syncButton()->isEnabled());
    click(form->syncButton());
    // One write request of both clock registers, holding the panel's time.
    QTRY_COMPARE_WITH_TIMEOUT(simWrites(ClockRegister), writesBefore + 1, 5000);
    QCOMPARE(simWrites(ClockRegister + 1), simWrites(ClockRegister));
    QVERIFY2(qAbs(simClock() - QDateTime::currentSecsSinceEpoch()) <= 2,
             qPrintable(QStringLiteral("controller clock %1, panel clock %2")
                            .arg(simClock())
                            .arg(QDateTime::currentSecsSinceEpoch())));
    // The panel reads it back: the page shows the right time and the button rests again.
    QTRY_VERIFY_WITH_TIMEOUT(
        qAbs(labelSeconds(form->controlerClock()->text()) - QDateTime::currentSecsSinceEpoch()) <= 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!bar->connectionButton()->isEnabled(), 5000);
    QCOMPARE(simWrites(ClockRegister), writesBefore + 1);
}

QTEST_MAIN(TestConnSettForm)
#include "tst_connsettform.moc"
