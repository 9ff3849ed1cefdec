// The connection page's clock button end to end: the simulator on 127.0.0.1 runs a clock that is wrong, the main
// window shows it, and a touch on the button sets the controller's clock (header bytes 40..43) to the panel's.

#include "connsettform.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomconstantsv1.h"
#include "simprocess.h"
#include "topnavigitionbar.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *HomeBody = R"(<syscontrol textB="Connection" systType="connection" posX="10" posY="10"/>)";

// None of these is the settings' default: base register, period, read function, transaction identifiers and the
// access words; the simulator takes the same file, so it answers on the same base with the same words.
constexpr int Offset = 0x2A;
QByteArray configXml(quint16 port)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <ipaddress value="127.0.0.1"/>
 <ipaddress2 value="127.0.0.1"/>
 <ipport value="%1"/>
 <timeout value="350"/>
 <offset value="2A"/>
 <reconnecttime value="7"/>
 <readfunctionmb value="4"/>
 <readtransactionid value="301"/>
 <writetransactionid value="302"/>
 <keyx value="4242"/>
 <passkey value="777"/>
 <request value="31000"/>
 <language value="en_US"/>
 <writearchive value="false"/>
 <writealarm value="false"/>
 <wndview value="normal"/>
 <width value="960"/>
 <height value="640"/>
 <show_settings value="false"/>
</config>
)")
        .arg(port)
        .toUtf8();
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
    project.file(QStringLiteral("config.xml"), configXml(0))
        .page(QStringLiteral("main_config.xml"), QString::fromUtf8(HomeBody),
              QStringLiteral("name=\"home\" textB=\"Home\""));
    QVERIFY(project.isValid());
    QVERIFY2(m_sim.start(project.folder(), QStringList(), 180), qPrintable(m_sim.errorText()));
    project.file(QStringLiteral("config.xml"), configXml(m_sim.port()));
    QCOMPARE(project.read(QStringLiteral("config.xml")), configXml(m_sim.port()));

    m_window.reset(new MainWindow);
    QSignalSpy opened(m_window.data(), &MainWindow::projectOpened);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    QVERIFY(opened.count() > 0 || opened.wait(15000));
    QTRY_VERIFY_WITH_TIMEOUT(NCoreApp::instance()->controler().isAuthorized(), 15000);
}

void TestConnSettForm::cleanupTestCase()
{
    m_window.reset();
    m_sim.stop();
}

qint64 TestConnSettForm::simClock()
{
    qint64 words[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const QString reply = m_sim.command(QStringLiteral("get %1").arg(ClockRegister + i));
        bool ok = false;
        words[i] = reply.section(QLatin1Char('='), 1).trimmed().toLongLong(&ok);
        if (!reply.startsWith(QLatin1String("reg ")) || !ok)
            return -1;
    }
    return words[0] | (words[1] << 16);
}

int TestConnSettForm::simWrites(int reg)
{
    return m_sim.command(QStringLiteral("writes %1").arg(reg)).section(QLatin1Char('='), 1).trimmed().toInt();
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
    QWidget *viewport = m_window->viewport();
    const QPoint p = m_window->mapFromScene(item->mapToScene(item->boundingRect().center()));
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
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
