// Navigation of the content page: page numbers, kinds and captions, system forms, the back history and the
// title the back button shows, and the navigation bar's own rules.

#include "baseroomv1.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectbuilder.h"
#include "roomformv1.h"
#include "roomsv1.h"
#include "topnavigitionbar.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Two floors with three rooms for the light page. "Ground floor" also names the heat page's floor,
// so one caption exists in two kinds.
const char *LightPage = R"(<floor name="ground" textB="Ground floor">
  <room name="living" textB="Living room"/>
  <room name="kitchen" textB="Kitchen"/>
 </floor>
 <floor name="first" textB="First floor">
  <room name="bedroom" textB="Bedroom"/>
 </floor>)";

// A single floor whose caption matches one on the light page.
const char *HeatPage = R"(<floor name="heat_ground" textB="Ground floor"/>)";

} // namespace

// Each test starts from a freshly built form showing home, over one shared project and room set.
class TestMainContentWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void buildPutsFixedPagesHomeAndOverviewsFirst();
    void gotoRoomByNumber_data();
    void gotoRoomByNumber();
    void gotoRoomByKindAndCaption_data();
    void gotoRoomByKindAndCaption();
    void gotoSystem_data();
    void gotoSystem();
    void historyAndBackTitle_data();
    void historyAndBackTitle();
    void backAndHomeDisabledOnlyAtHome();
    void roomTilesNavigateThroughTheWorker();
    void narrowBarShowsBackArrowOnly();
    void barShownAgainIsFreshAndDisabled();
    void updateRoomSettingsRenamesThePage();
    void projectWithoutOverviewsGivesIndicesEightAndNineToPages();

private:
    // Searches the worker's registry entries of one kind for the caption and returns the highest
    // stack index among matches, or -1 if none match.
    int indexOf(int kind, const QString &caption) const;
    // Project page number of the first page with this caption, or -1.
    int numberOf(const QString &caption) const;
    void go(const QString &step);
    // The back button text expected while there is no history: locale entry 61016 in upper case.
    QString homeText() const { return NCoreApp::instance()->locale().text(61016).toUpper(); }

    // m_project, m_rooms and m_scene live for the whole case. m_form is replaced in init and is
    // owned by the scene.
    ProjectBuilder *m_project = nullptr;
    RoomsV1 *m_rooms = nullptr;
    QGraphicsScene *m_scene = nullptr;
    MainContentForm *m_form = nullptr;
};

// Resources and the application object are set up before any page is built. The page calls give
// the project order: home with one scenes tile, the light and heat overviews, then an empty page
// named garden.
void TestMainContentWorker::initTestCase()
{
    NResources::init();
    NCoreApp::instance();
    m_project = new ProjectBuilder;
    m_project->config()
        .page(QStringLiteral("main_config.xml"),
              QStringLiteral(R"(<syscontrol textB="Scenes" systType="scenes" posX="10" posY="10"/>)"),
              QStringLiteral(R"(name="home" textB="Home")"))
        .page(QStringLiteral("light_config.xml"), QString::fromUtf8(LightPage),
              QStringLiteral(R"(name="lighting" textB="Lighting")"))
        .page(QStringLiteral("heat_config.xml"), QString::fromUtf8(HeatPage),
              QStringLiteral(R"(name="heating" textB="Heating")"))
        .page(QStringLiteral("special.xml"), QString(), QStringLiteral(R"(name="garden" textB="Garden")"));
    m_rooms = new RoomsV1;
    QVERIFY(m_rooms->load(m_project->folder(), m_project->pageFiles()));
    m_scene = new QGraphicsScene;
}

// The scene goes first and deletes the form it holds, which was built from m_rooms, before the
// rooms themselves go.
void TestMainContentWorker::cleanupTestCase()
{
    delete m_scene;
    delete m_rooms;
    delete m_project;
}

// QGraphicsScene::clear deletes the previous form, so history and bar state never carry over
// between tests.
void TestMainContentWorker::init()
{
    m_scene->clear();
    m_form = new MainContentForm;
    m_scene->addItem(m_form);
    m_form->setGeometry(0, 0, 1024, 768);
    m_form->setNavigationBarVisible(true);
    m_form->buildPages(m_rooms);
    QCOMPARE(m_form->pageStack()->currentIndex(), int(MainContentWorker::HomeIndex));
}

int TestMainContentWorker::indexOf(int kind, const QString &caption) const
{
    int index = -1;
    const auto entries = m_form->worker()->registry().values(kind);
    for (const PageEntry &entry : entries) {
        if (entry.caption == caption)
            index = qMax(index, entry.stackIndex);
    }
    return index;
}

int TestMainContentWorker::numberOf(const QString &caption) const
{
    for (BaseRoomV1 *page : m_rooms->pages()) {
        if (page->textB() == caption)
            return page->number();
    }
    return -1;
}

// Steps: "light:Caption", "heat:Caption", "other:Caption" (navigation by kind and caption), "index:N" (the stack
// made current directly), "back" (the bar's back button).
void TestMainContentWorker::go(const QString &step)
{
    // section splits at the first colon: "light:Living room" gives verb "light" and argument
    // "Living room", while "back" gives an empty argument.
    const QString verb = step.section(QLatin1Char(':'), 0, 0);
    const QString argument = step.section(QLatin1Char(':'), 1);
    // "back" emits the bar's signal as a click would, and "index" makes a stack page current
    // through the form, not through gotoRoom.
    if (verb == QLatin1String("back"))
        emit m_form->navigationBar()->gotoBackSignal();
    else if (verb == QLatin1String("index"))
        m_form->stackIndexChanged(argument.toInt());
    else if (verb == QLatin1String("light"))
        m_form->worker()->gotoRoom(BaseRoomV1::LIGHT, argument);
    else if (verb == QLatin1String("heat"))
        m_form->worker()->gotoRoom(BaseRoomV1::HEAT, argument);
    else if (verb == QLatin1String("other"))
        m_form->worker()->gotoRoom(BaseRoomV1::OTHER, argument);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// Expected layout: indices 0–6 are the system forms in this order, 7 is home, 8 and 9 are the
// light and heat overviews, and from FirstRoomIndex on come the pages grouped by kind.
void TestMainContentWorker::buildPutsFixedPagesHomeAndOverviewsFirst()
{
    NStackWidget *stack = m_form->pageStack();
    const QStringList fixed = {QStringLiteral("InfoForm"),     QStringLiteral("SecureForm"),
                               QStringLiteral("SettingsForm"), QStringLiteral("AlertForm"),
                               QStringLiteral("ConnSettForm"), QStringLiteral("ExitForm"),
                               QStringLiteral("SceneForm")};
    for (int i = 0; i < fixed.size(); ++i)
        QCOMPARE(QString::fromLatin1(stack->widget(i)->metaObject()->className()), fixed.at(i));
    auto *home = qobject_cast<RoomFormV1 *>(stack->widget(7));
    QVERIFY(home);
    QCOMPARE(home->caption(), QStringLiteral("Home"));
    QCOMPARE(qobject_cast<RoomFormV1 *>(stack->widget(8))->caption(), QStringLiteral("Lighting"));
    QCOMPARE(qobject_cast<RoomFormV1 *>(stack->widget(9))->caption(), QStringLiteral("Heating"));
    // Kind 1 pages, then kind 2, then kind 3, each in project order.
    QStringList captions;
    for (int i = MainContentWorker::FirstRoomIndex; i < stack->count(); ++i)
        captions << qobject_cast<RoomFormV1 *>(stack->widget(i))->caption();
    QStringList expected;
    for (int kind : {1, 2, 3}) {
        for (BaseRoomV1 *page : m_rooms->pagesOfKind(kind))
            expected << page->textB();
    }
    QCOMPARE(captions, expected);
    QVERIFY(captions.contains(QStringLiteral("Kitchen")));
    QVERIFY(captions.contains(QStringLiteral("Garden")));
}

void TestMainContentWorker::gotoRoomByNumber_data()
{
    QTest::addColumn<QString>("target"); // a caption whose page number is asked for, or a plain number
    QTest::addColumn<int>("expected");   // -1: the page stays where it was; -2: the page of the caption

    QTest::newRow("zero does nothing") << QStringLiteral("0") << -1;
    QTest::newRow("negative does nothing") << QStringLiteral("-4") << -1;
    QTest::newRow("fixed page 3") << QStringLiteral("3") << 3;
    QTest::newRow("seven is home") << QStringLiteral("7") << 7;
    QTest::newRow("no page numbered 500") << QStringLiteral("500") << -1;
    QTest::newRow("number of the home page") << QStringLiteral("Home") << -2;
    QTest::newRow("number of the other tree") << QStringLiteral("Garden") << -2;
}

// The test starts on index 2 so that "stays" can be told apart from a move to home.
void TestMainContentWorker::gotoRoomByNumber()
{
    QFETCH(QString, target);
    QFETCH(int, expected);
    m_form->stackIndexChanged(2);
    QCOMPARE(m_form->pageStack()->currentIndex(), 2);

    bool plain = false;
    int number = target.toInt(&plain);
    if (!plain) {
        number = numberOf(target);
        // Captions resolve to numbers above 7, that is, past the fixed pages.
        QVERIFY(number > 7);
    }
    m_form->gotoRoom(number);
    if (expected == -1)
        QCOMPARE(m_form->pageStack()->currentIndex(), 2);
    else if (expected == -2)
        QCOMPARE(qobject_cast<RoomFormV1 *>(m_form->pageStack()->currentWidget())->caption(), target);
    else
        QCOMPARE(m_form->pageStack()->currentIndex(), expected);
}

void TestMainContentWorker::gotoRoomByKindAndCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("found");

    QTest::newRow("light room") << int(BaseRoomV1::LIGHT) << QStringLiteral("Kitchen") << true;
    QTest::newRow("light floor of a shared caption")
        << int(BaseRoomV1::LIGHT) << QStringLiteral("Ground floor") << true;
    QTest::newRow("heat floor of a shared caption") << int(BaseRoomV1::HEAT) << QStringLiteral("Ground floor") << true;
    QTest::newRow("caption of another kind") << int(BaseRoomV1::HEAT) << QStringLiteral("Kitchen") << false;
    QTest::newRow("unknown caption") << int(BaseRoomV1::LIGHT) << QStringLiteral("Attic") << false;
    QTest::newRow("captions are case-sensitive") << int(BaseRoomV1::LIGHT) << QStringLiteral("kitchen") << false;
}

// For a caption not found, the test expects home, which is also where init left the stack.
void TestMainContentWorker::gotoRoomByKindAndCaption()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(bool, found);
    m_form->worker()->gotoRoom(BaseRoomV1::TYPESYSTEM(kind), caption);
    auto *page = qobject_cast<RoomFormV1 *>(m_form->pageStack()->currentWidget());
    QVERIFY(page);
    if (!found) {
        QCOMPARE(m_form->pageStack()->currentIndex(), int(MainContentWorker::HomeIndex));
        return;
    }
    QCOMPARE(page->caption(), caption);
    QCOMPARE(page->room()->projectKind(), kind);
    // The stack index reached must match the registry entry for the kind and caption.
    QCOMPARE(m_form->pageStack()->currentIndex(), indexOf(kind, caption));
}

// Numbers are cast to FormNumbers. 100 looks a page up by its name attribute, 101 goes back, 102
// only emits showMenuSignal, and 10 and 111 move nothing.
void TestMainContentWorker::gotoSystem_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // caption of a room page, a stack index, or "stay"
    QTest::addColumn<bool>("menu");

    QTest::newRow("settings") << 2 << QString() << QStringLiteral("2") << false;
    QTest::newRow("scenes") << 6 << QString() << QStringLiteral("6") << false;
    QTest::newRow("light overview") << 8 << QString() << QStringLiteral("8") << false;
    QTest::newRow("home") << 7 << QString() << QStringLiteral("7") << false;
    // "garden" is the name attribute of special.xml, whose caption is Garden.
    QTest::newRow("subst by lookup name") << 100 << QStringLiteral("garden") << QStringLiteral("Garden") << false;
    QTest::newRow("subst of an unknown name") << 100 << QStringLiteral("cellar") << QStringLiteral("stay") << false;
    QTest::newRow("subst matches names, not captions")
        << 100 << QStringLiteral("Garden") << QStringLiteral("stay") << false;
    QTest::newRow("back goes back") << 101 << QString() << QStringLiteral("Living room") << false;
    QTest::newRow("menu opens the menu") << 102 << QString() << QStringLiteral("stay") << true;
    QTest::newRow("10 is no system page") << 10 << QString() << QStringLiteral("stay") << false;
    QTest::newRow("none is ignored") << 111 << QString() << QStringLiteral("stay") << false;
}

// Two steps first give a history, so 101 lands on Living room. before records Kitchen's index for
// the rows that must stay.
void TestMainContentWorker::gotoSystem()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, menu);

    go(QStringLiteral("light:Living room"));
    go(QStringLiteral("light:Kitchen"));
    const int before = m_form->pageStack()->currentIndex();
    QSignalSpy menuSpy(m_form, &MainContentForm::showMenuSignal);

    m_form->worker()->gotoSystem(RoomConstantsV1::FormNumbers(number), name);

    QCOMPARE(menuSpy.count(), menu ? 1 : 0);
    bool isIndex = false;
    const int index = expected.toInt(&isIndex);
    if (expected == QLatin1String("stay"))
        QCOMPARE(m_form->pageStack()->currentIndex(), before);
    else if (isIndex)
        QCOMPARE(m_form->pageStack()->currentIndex(), index);
    else
        QCOMPARE(qobject_cast<RoomFormV1 *>(m_form->pageStack()->currentWidget())->caption(), expected);
}

void TestMainContentWorker::historyAndBackTitle_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("pages");  // caption (or "index:N") current after each step
    QTest::addColumn<QStringList>("titles"); // back button text after each step ("HOME" = the home text)

    QTest::newRow("back from a page reached from home goes home")
        << QStringList{"light:Kitchen", "back"} << QStringList{"Kitchen", "Home"} << QStringList{"HOME", "HOME"};
    QTest::newRow("A then B, back twice: A, then home")
        << QStringList{"light:Living room", "light:Kitchen", "back", "back"}
        << QStringList{"Living room", "Kitchen", "Living room", "Home"}
        << QStringList{"HOME", "LIVING ROOM", "HOME", "HOME"};
    QTest::newRow("back at home stays home")
        << QStringList{"back", "back"} << QStringList{"Home", "Home"} << QStringList{"HOME", "HOME"};
    // After a system page, the data expects an empty back text on the room reached from it.
    QTest::newRow("system page, then a room, back to the system page")
        << QStringList{"index:2", "heat:Ground floor", "back", "back"}
        << QStringList{"index:2", "Ground floor", "index:2", "Home"} << QStringList{"HOME", "", "HOME", "HOME"};
    // Visiting home through index 7 drops Living room from the history, so back from Kitchen goes
    // home.
    QTest::newRow("home in between clears the history")
        << QStringList{"light:Living room", "index:7", "light:Kitchen", "back"}
        << QStringList{"Living room", "Home", "Kitchen", "Home"} << QStringList{"HOME", "HOME", "HOME", "HOME"};
    QTest::newRow("three deep")
        << QStringList{"light:Ground floor", "light:Living room", "other:Garden", "back", "back", "back"}
        << QStringList{"Ground floor", "Living room", "Garden", "Living room", "Ground floor", "Home"}
        << QStringList{"HOME", "GROUND FLOOR", "LIVING ROOM", "GROUND FLOOR", "HOME", "HOME"};
}

// "HOME" in the data becomes the localized home text. Other titles, the empty one included, are
// compared as written.
void TestMainContentWorker::historyAndBackTitle()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, titles);
    for (int i = 0; i < steps.size(); ++i) {
        go(steps.at(i));
        const QString page = pages.at(i);
        if (page.startsWith(QLatin1String("index:"))) {
            QCOMPARE(m_form->pageStack()->currentIndex(), page.mid(6).toInt());
        } else {
            auto *form = qobject_cast<RoomFormV1 *>(m_form->pageStack()->currentWidget());
            QVERIFY2(form, qPrintable(steps.at(i)));
            QCOMPARE(form->caption(), page);
        }
        const QString title = titles.at(i) == QLatin1String("HOME") ? homeText() : titles.at(i);
        QCOMPARE(m_form->navigationBar()->backButton()->text(), title);
    }
}

// Emitting clicked bypasses the enabled state of the button itself, so the last check shows that
// the handler also ignores back at home.
void TestMainContentWorker::backAndHomeDisabledOnlyAtHome()
{
    TopNavigitionBar *bar = m_form->navigationBar();
    QVERIFY(!bar->backButton()->isEnabled());
    QVERIFY(!bar->homeButton()->isEnabled());
    go(QStringLiteral("light:Kitchen"));
    QVERIFY(bar->backButton()->isEnabled());
    QVERIFY(bar->homeButton()->isEnabled());
    QSignalSpy home(bar, &TopNavigitionBar::gotoHomeSignal);
    emit bar->homeButton()->clicked();
    QCOMPARE(home.count(), 1);
    QCOMPARE(m_form->pageStack()->currentIndex(), int(MainContentWorker::HomeIndex));
    QVERIFY(!bar->backButton()->isEnabled());
    QVERIFY(!bar->homeButton()->isEnabled());
    // A disabled button does not navigate, even if a click reaches it.
    emit bar->backButton()->clicked();
    QCOMPARE(m_form->pageStack()->currentIndex(), int(MainContentWorker::HomeIndex));
}

// Home's single tile is the scenes syscontrol and leads to the scenes index. The lighting overview
// lists the two floors, and the last one opens First floor.
void TestMainContentWorker::roomTilesNavigateThroughTheWorker()
{
    auto *home = qobject_cast<RoomFormV1 *>(m_form->pageStack()->widget(MainContentWorker::HomeIndex));
    QCOMPARE(home->tiles().size(), 1);
    emit home->tiles().first()->clicked();
    QCOMPARE(m_form->pageStack()->currentIndex(), int(RoomConstantsV1::scenes));

    auto *lighting = qobject_cast<RoomFormV1 *>(m_form->pageStack()->widget(8));
    QCOMPARE(lighting->tiles().size(), 2); // the two floors
    m_form->stackIndexChanged(8);
    emit lighting->tiles().last()->clicked();
    QCOMPARE(qobject_cast<RoomFormV1 *>(m_form->pageStack()->currentWidget())->caption(),
             QStringLiteral("First floor"));
}

// The back button drops its text below a bar width of 580: at 579 it shows only the arrow and is
// 66 wide, at 580 the text returns.
void TestMainContentWorker::narrowBarShowsBackArrowOnly()
{
    TopNavigitionBar *bar = m_form->navigationBar();
    QCOMPARE(bar->backButton()->mode(), int(NIconWidget::IconWithText));
    QCOMPARE(bar->backButton()->width(), 300.0);
    m_form->setGeometry(0, 0, 579, 480);
    QCOMPARE(bar->width(), 579.0);
    QCOMPARE(bar->backButton()->mode(), int(NIconWidget::IconOnly));
    QCOMPARE(bar->backButton()->width(), 66.0);
    m_form->setGeometry(0, 0, 580, 480);
    QCOMPARE(bar->backButton()->mode(), int(NIconWidget::IconWithText));
}

// Hiding the bar deletes it, as the QPointer turning null shows. A bar shown again starts with
// every button disabled and the connection text of locale entry 61011, whatever the old bar
// showed.
void TestMainContentWorker::barShownAgainIsFreshAndDisabled()
{
    go(QStringLiteral("light:Kitchen"));
    m_form->setAlarmStatus(QStringLiteral("alert_yellow.png"), QStringLiteral("count"), true);
    QPointer<TopNavigitionBar> old = m_form->navigationBar();
    QVERIFY(old->alarmButton()->isEnabled());
    m_form->setNavigationBarVisible(false);
    QVERIFY(!m_form->navigationBar());
    QVERIFY(old.isNull());
    // Without a bar the status setters have nothing to change and must not fail.
    m_form->setAlarmStatus(QStringLiteral("alert.png"), QString(), false);
    m_form->setNavigationBarVisible(true);
    TopNavigitionBar *bar = m_form->navigationBar();
    QVERIFY(bar);
    QVERIFY(!bar->alarmButton()->isEnabled());
    QVERIFY(!bar->backButton()->isEnabled());
    QVERIFY(!bar->homeButton()->isEnabled());
    QCOMPARE(bar->connectionButton()->text(), NCoreApp::instance()->locale().text(61011));
    QCOMPARE(bar->height(), MainContentForm::NavigationBarHeight);
}

// The caption is restored right after the update because m_rooms is shared by every test, and init
// rebuilds the registry from it. One updateRoom signal carries the page's stack index, and the
// registry now lists the new caption at that same index.
void TestMainContentWorker::updateRoomSettingsRenamesThePage()
{
    BaseRoomV1 *kitchen = nullptr;
    for (BaseRoomV1 *page : m_rooms->pages()) {
        if (page->textB() == QLatin1String("Kitchen"))
            kitchen = page;
    }
    QVERIFY(kitchen);
    const int index = indexOf(BaseRoomV1::LIGHT, QStringLiteral("Kitchen"));
    QSignalSpy spy(m_form->worker(), &MainContentWorker::updateRoom);
    kitchen->setTextB(QStringLiteral("Kitchen & dining"));
    m_form->worker()->updateRoomSettings(kitchen);
    kitchen->setTextB(QStringLiteral("Kitchen"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), index);
    QCOMPARE(indexOf(BaseRoomV1::LIGHT, QStringLiteral("Kitchen & dining")), index);
}

// Without lighting and heating overviews, seven fixed forms plus home, Alpha and Beta make 10
// pages, and gotoSystem(light) simply opens whatever sits at index 8.
void TestMainContentWorker::projectWithoutOverviewsGivesIndicesEightAndNineToPages()
{
    ProjectBuilder project;
    project.config()
        .page(QStringLiteral("main_config.xml"), QString(), QStringLiteral(R"(textB="Home")"))
        .page(QStringLiteral("a.xml"), QString(), QStringLiteral(R"(name="a" textB="Alpha")"))
        .page(QStringLiteral("b.xml"), QString(), QStringLiteral(R"(name="b" textB="Beta")"));
    RoomsV1 rooms;
    QVERIFY(rooms.load(project.folder(), project.pageFiles()));
    m_form->buildPages(&rooms);
    NStackWidget *stack = m_form->pageStack();
    QCOMPARE(stack->count(), 10);
    QCOMPARE(qobject_cast<RoomFormV1 *>(stack->widget(8))->caption(), QStringLiteral("Alpha"));
    QCOMPARE(qobject_cast<RoomFormV1 *>(stack->widget(9))->caption(), QStringLiteral("Beta"));
    m_form->worker()->gotoSystem(RoomConstantsV1::light, QString());
    QCOMPARE(stack->currentIndex(), 8);
    // The form is rebuilt from m_rooms so that it no longer holds pages built from the local
    // rooms, which are destroyed on return.
    m_form->buildPages(m_rooms);
}

QTEST_MAIN(TestMainContentWorker)
#include "tst_maincontentworker.moc"
