// Settings the panel cannot trust: stored window sizes are kept within the screens, and the connection page is
// where the panel says why it did not connect. (Opening a project without readable settings end to end runs
// in tst_hostileproject, inside a network namespace with only loopback.)

#include "connsettform.h"
#include "ncombonumericwidget.h"
#include "maincontentform.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "roomconstantsv1.h"
#include "roomsv1.h"
#include "settingsfallback.h"

#include <QGraphicsScene>
#include <QtTest>

class TestSettingsFallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void geometryIsKeptWithinTheScreens_data();
    void geometryIsKeptWithinTheScreens();
    void geometryWithoutARealScreenIsBounded();
    void onlyReadSettingsLetTheLinkStart_data();
    void onlyReadSettingsLetTheLinkStart();
    void connectionPageSaysWhy();
};

void TestSettingsFallback::initTestCase()
{
    NResources::init();
}

void TestSettingsFallback::geometryIsKeptWithinTheScreens_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("screens");
    QTest::addColumn<QRect>("expected");
    const QRect fullHd(0, 0, 1920, 1080);
    QTest::newRow("fits") << QRect(100, 50, 800, 480) << fullHd << QRect(100, 50, 800, 480);
    QTest::newRow("huge") << QRect(0, 0, 50000, 50000) << fullHd << fullHd;
    QTest::newRow("off to the right") << QRect(5000, 10, 800, 480) << fullHd << QRect(1120, 10, 800, 480);
    QTest::newRow("off to the top left") << QRect(-3000, -3000, 800, 480) << fullHd << QRect(0, 0, 800, 480);
    QTest::newRow("below the minimum") << QRect(10, 10, 0, -5) << fullHd << QRect(10, 10, 480, 320);
    QTest::newRow("second screen to the left") << QRect(-1500, 100, 1280, 720) << QRect(-1920, 0, 3840, 1080)
                                               << QRect(-1500, 100, 1280, 720);
}

void TestSettingsFallback::geometryIsKeptWithinTheScreens()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, screens);
    QFETCH(QRect, expected);
    if (stored != expected)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stored window geometry .* kept within the screens"));
    QCOMPARE(SettingsFallback::clampedGeometry(stored, QSize(480, 320), screens), expected);
}

void TestSettingsFallback::geometryWithoutARealScreenIsBounded()
{
    // The offscreen platform's nominal screen limits nothing; the side bound does.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept within the screens"));
    const QRect rect = SettingsFallback::clampedGeometry(QRect(0, 0, 50000, 50000), QSize(480, 320));
    QCOMPARE(rect.size(), QSize(SettingsFallback::UnknownScreenLimit, SettingsFallback::UnknownScreenLimit));
    QCOMPARE(SettingsFallback::clampedGeometry(QRect(20, 30, 900, 600), QSize(480, 320)), QRect(20, 30, 900, 600));
}

void TestSettingsFallback::onlyReadSettingsLetTheLinkStart_data()
{
    QTest::addColumn<bool>("hasConfiguration");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("why");
    QTest::newRow("read") << true << true << QString();
    QTest::newRow("unreadable") << true << false << "cannot be read";
    QTest::newRow("missing") << false << false << "has no settings file";
}

void TestSettingsFallback::onlyReadSettingsLetTheLinkStart()
{
    QFETCH(bool, hasConfiguration);
    QFETCH(bool, loaded);
    QFETCH(QString, why);
    if (!why.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("controller link not started: .*" + why));
    const QString text = SettingsFallback::reason(hasConfiguration, loaded);
    QCOMPARE(text.isEmpty(), why.isEmpty());
    QVERIFY(text.contains(why));
}

void TestSettingsFallback::connectionPageSaysWhy()
{
    QGraphicsScene scene;
    auto *content = new MainContentForm;
    scene.addItem(content);
    content->setGeometry(0, 0, 1024, 768);
    RoomsV1 rooms;
    content->buildPages(&rooms);
    auto *page = qobject_cast<ConnSettForm *>(content->pageStack()->widget(RoomConstantsV1::connection));
    QVERIFY(page);
    QVERIFY(page->notice().isEmpty());
    int chosen = 0;
    SettingsFallback::showConnectionPage(content, QStringLiteral("No settings here."), [&chosen]() { ++chosen; });
    QCOMPARE(content->pageStack()->currentIndex(), int(RoomConstantsV1::connection));
    QCOMPARE(page->notice(), QStringLiteral("No settings here."));

    // Left without a change: nothing is chosen, the text stays for the next visit.
    emit page->closeSignal();
    QCOMPARE(chosen, 0);
    QCOMPARE(page->notice(), QStringLiteral("No settings here."));

    // The user sets a loopback address and leaves: it is in the settings, and the link may start, once.
    // (The edits change the value as the step buttons do: value set, then announced.)
    content->pageStack()->setCurrentIndex(RoomConstantsV1::connection);
    const QList<int> octets{127, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        page->octets().at(i)->setValue(octets.at(i));
        emit page->octets().at(i)->valueChanged(octets.at(i));
    }
    page->portEdit()->setValue(1502);
    emit page->portEdit()->valueChanged(1502);
    emit page->closeSignal();
    QCOMPARE(chosen, 1);
    QVERIFY(page->notice().isEmpty());
    QCOMPARE(NCoreApp::instance()->settings().value(NAppSettings::IpAddress).toString(), QStringLiteral("127.0.0.1"));
    content->pageStack()->setCurrentIndex(RoomConstantsV1::connection);
    page->portEdit()->setValue(1503);
    emit page->portEdit()->valueChanged(1503);
    emit page->closeSignal();
    QCOMPARE(chosen, 1);
}

QTEST_MAIN(TestSettingsFallback)
#include "tst_settingsfallback.moc"
