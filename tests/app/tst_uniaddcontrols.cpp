// The room editor's add panel on its own: its grid, which types each level of page offers, and that every button
// reports its own type when tapped through the view.

#include "baseroomv1.h"
#include "floorstructv1.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nresources.h"
#include "roomstructv1.h"
#include "scenefixture.h"
#include "uniaddcontrols.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Signals by add type, as the room page connects them.
const char *const Signals[] = {
    nullptr,
    SIGNAL(addSystemClicked()),
    SIGNAL(lightClick()),
    SIGNAL(switchClick()),
    SIGNAL(sensorClick()),
    SIGNAL(boolClick()),
    SIGNAL(heatClick()),
    SIGNAL(firstClick()),
    SIGNAL(byteClick()),
    SIGNAL(textClick()),
    SIGNAL(bytebtnClick()),
    SIGNAL(boolbtnClick()),
    SIGNAL(weatherClick()),
    SIGNAL(dyntextClick()),
    SIGNAL(ipcamClick()),
    SIGNAL(avcamClick()),
    SIGNAL(hsliderClick()),
    SIGNAL(vsliderClick()),
    SIGNAL(pincodeClick()),
    SIGNAL(paletteClick()),
    SIGNAL(sceneClick()),
};

// Page levels that makePage can build. The data tables pass them as plain ints. NoPage matches no
// case in makePage, so it yields no page at all.
enum Level
{
    NoPage,
    Bare,
    Room,
    Floor,
    Root
};

// Builds a page of the given level, sets its project kind and hands ownership to the caller. For
// NoPage, or any other level without a case, it returns an empty pointer before setProjectKind
// runs, so callers pass null on to enableFor and offersOn.
std::unique_ptr<BaseRoomV1> makePage(int level, int kind)
{
    std::unique_ptr<BaseRoomV1> page;
    switch (level) {
    case Bare:
        page = std::make_unique<BaseRoomV1>();
        break;
    case Room:
        page = std::make_unique<RoomStructV1>();
        break;
    case Floor:
        page = std::make_unique<FloorStructV1>();
        break;
    case Root:
        page = std::make_unique<MainStructV1>();
        break;
    default:
        return page;
    }
    // The kind separates data rows at the same level: a floor of kind 1 offers links, while a
    // floor of kind 4 does not.
    page->setProjectKind(kind);
    return page;
}

} // namespace

// Each test builds its own panel, and the clicking tests go through a SceneFixture view. The spies
// from spyAll are indexed so that spies[type] belongs to add type type and spies[0] to the close
// button.
class TestUniAddControls : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before every test: resources come first so panels can load their icons, then the
    // English catalogue the expected captions are written in.
    void initTestCase();

    void gridHoldsTheTwentyTypesInPanelOrder();
    void everyButtonShowsItsCaptionAndIcon_data();
    void everyButtonShowsItsCaptionAndIcon();
    void closeButtonSitsAtTheTopRight();
    void buttonsOfferedFollowThePage_data();
    void buttonsOfferedFollowThePage();
    void tappingEachButtonEmitsItsOwnSignal_data();
    void tappingEachButtonEmitsItsOwnSignal();
    void tappingAButtonThePageDoesNotOfferEmitsNothing_data();
    void tappingAButtonThePageDoesNotOfferEmitsNothing();
    void tappingCloseEmitsCloseClicked();
    void aPressBetweenButtonsDoesNotReachThePage();

private:
    // Spies on every signal of the panel, index = add type, 0 = CloseClicked.
    static QVector<QSharedPointer<QSignalSpy>> spyAll(UniAddControls *panel);
};

void TestUniAddControls::initTestCase()
{
    NResources::init();
    // Captions such as "Light" and "Audio/Video\ncamera" are compared literally, so the language
    // must be loaded before any panel exists.
    QVERIFY(NCoreApp::instance()->loadLanguage(QStringLiteral("en_US")));
}

QVector<QSharedPointer<QSignalSpy>> TestUniAddControls::spyAll(UniAddControls *panel)
{
    QVector<QSharedPointer<QSignalSpy>> spies;
    // Slot 0 is taken by CloseClicked so that the loop below can use the add type itself as the
    // index.
    spies.append(QSharedPointer<QSignalSpy>::create(panel, SIGNAL(CloseClicked())));
    // Signals[0] is null and never read. Entries 1 to 20 must stay in add-type order, or a spy
    // would watch a different button's signal than the test assumes.
    for (int type = 1; type <= 20; ++type)
        spies.append(QSharedPointer<QSignalSpy>::create(panel, Signals[type]));
    return spies;
}

// A tile's place follows from its index in gridOrder alone, so this test checks the order first
// and then the geometry that follows from it.
void TestUniAddControls::gridHoldsTheTwentyTypesInPanelOrder()
{
    UniAddControls panel;
    const QVector<int> expected = {
        UniAddControls::AddSystem,  UniAddControls::AddLevel,   UniAddControls::AddLight,   UniAddControls::AddSwitch,
        UniAddControls::AddSensor,  UniAddControls::AddHeat,    UniAddControls::AddByte,    UniAddControls::AddByteBtn,
        UniAddControls::AddBoolBtn, UniAddControls::AddBool,    UniAddControls::AddWeather, UniAddControls::AddIpCam,
        UniAddControls::AddAvCam,   UniAddControls::AddText,    UniAddControls::AddDynText, UniAddControls::AddHSlider,
        UniAddControls::AddVSlider, UniAddControls::AddPincode, UniAddControls::AddPalette, UniAddControls::AddScene};
    // The layout loop below trusts this order: position i in gridOrder is tile i of the grid.
    QCOMPARE(UniAddControls::gridOrder(), expected);
    // Five columns, four rows of 85 x 87 tiles, left to right and top to bottom, none overlapping.
    const NIconWidget *first = panel.button(expected.first());
    QVERIFY(first);
    for (int i = 0; i < expected.size(); ++i) {
        const NIconWidget *button = panel.button(expected[i]);
        QVERIFY(button);
        QCOMPARE(button->size(), QSizeF(85, 87));
        // One grid step is a tile plus Spacing: 85 + Spacing across and 87 + Spacing down.
        const QPointF step(85 + UniAddControls::Spacing, 87 + UniAddControls::Spacing);
        // The column is i % 5 and the row is i / 5. For example, i = 7 (AddByteBtn) lands in
        // column 2 of row 1, at the first tile's position plus two horizontal steps and one
        // vertical step.
        QCOMPARE(button->pos(), first->pos() + QPointF((i % 5) * step.x(), (i / 5) * step.y()));
        QVERIFY(panel.boundingRect().contains(button->geometry()));
        // No tile starts above the close button's bottom edge, so the close button never covers
        // the first row.
        QVERIFY(button->geometry().top() >= panel.closeButton()->geometry().bottom());
    }
    // Types outside 1 to 20 have no button and return null, so callers must check the pointer.
    QVERIFY(!panel.button(0));
    QVERIFY(!panel.button(21));
}

void TestUniAddControls::everyButtonShowsItsCaptionAndIcon_data()
{
    // One row per add type, with the English caption the button shows and the resource name of its
    // icon.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("icon");
    QTest::newRow("system") << 1 << "System"
                            << "system.png";
    QTest::newRow("light") << 2 << "Light"
                           << "ktipoff.png";
    QTest::newRow("switch") << 3 << "Switch"
                            << "options.png";
    QTest::newRow("sensor") << 4 << "Sensor"
                            << "quorvel_al.png";
    QTest::newRow("bool") << 5 << "Bool"
                          << "off.png";
    QTest::newRow("thermostat") << 6 << "Thermostate"
                                << "heatc.png";
    QTest::newRow("level") << 7 << "Level"
                           << "level.png";
    QTest::newRow("byte") << 8 << "Byte"
                          << "gbyte.png";
    QTest::newRow("text") << 9 << "Text"
                          << "text.png";
    QTest::newRow("byte button") << 10 << "ByteBtn"
                                 << "bytebtn.png";
    QTest::newRow("bool button") << 11 << "BoolBtn"
                                 << "boolbtn.png";
    QTest::newRow("weather") << 12 << "Weather"
                             << "sun_clouds.png";
    QTest::newRow("dynamic text") << 13 << "Dyn. text"
                                  << "insert_text.png";
    // Two-line captions carry a literal newline, and the caption comparison includes it.
    QTest::newRow("mjpeg camera") << 14 << "MJPEG\ncamera"
                                  << "mpeg_icon.png";
    QTest::newRow("stream camera") << 15 << "Audio/Video\ncamera"
                                   << "camera.png";
    QTest::newRow("hslider") << 16 << "HSlider"
                             << "hslider.png";
    QTest::newRow("vslider") << 17 << "VSlider"
                             << "vslider.png";
    QTest::newRow("pincode") << 18 << "Pincode"
                             << "pincode.png";
    QTest::newRow("palette") << 19 << "Palette"
                             << "palette.png";
    QTest::newRow("scene") << 20 << "Scene"
                           << "scene_play.png";
}

void TestUniAddControls::everyButtonShowsItsCaptionAndIcon()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QString, icon);
    UniAddControls panel;
    NIconWidget *button = panel.button(type);
    QVERIFY(button);
    QCOMPARE(button->caption(), caption);
    QCOMPARE(UniAddControls::iconName(type), icon);
    // The icon name must be a known resource and must load to a non-null image before pixels are
    // compared.
    QVERIFY(NResources::imageNames().contains(icon));
    const QImage expected(NResources::path(icon));
    QVERIFY(!expected.isNull());
    // Both images are converted to ARGB32 first, so pixels are compared whatever format each image
    // was loaded in.
    QCOMPARE(button->image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(button->mode(), int(NIconWidget::IconWithCaption));
}

void TestUniAddControls::closeButtonSitsAtTheTopRight()
{
    UniAddControls panel;
    const QRectF close = panel.closeButton()->geometry();
    QVERIFY(!panel.closeButton()->image().isNull());
    // The close button's right edge is Margin in from the panel's right edge, and its top is
    // Margin down from the panel's top.
    QCOMPARE(close.right(), panel.width() - UniAddControls::Margin);
    QCOMPARE(close.top(), UniAddControls::Margin);
    // Right of every button column but the last one's left edge: it is the top-right corner.
    QVERIFY(close.left() > panel.button(UniAddControls::AddSwitch)->geometry().right());
    // The static panelSize must match the size of a panel that has been built.
    QCOMPARE(panel.size(), UniAddControls::panelSize());
}

void TestUniAddControls::buttonsOfferedFollowThePage_data()
{
    // The three bool columns give the expected state of the switch and sensor buttons, of the link
    // button AddLevel, and of every other type.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("switchSensor");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("others");
    // Switches and sensors live in rooms; links are made on roots (floors) and floors (rooms), never in the main tree.
    QTest::newRow("room of the lighting tree") << int(Room) << 1 << true << false << true;
    QTest::newRow("room of the main tree") << int(Room) << 4 << true << false << true;
    QTest::newRow("floor of the lighting tree") << int(Floor) << 1 << false << true << true;
    QTest::newRow("floor of the heating tree") << int(Floor) << 2 << false << true << true;
    QTest::newRow("floor of another tree") << int(Floor) << 3 << false << true << true;
    QTest::newRow("floor of the main tree") << int(Floor) << 4 << false << false << true;
    QTest::newRow("root of the lighting tree") << int(Root) << 1 << false << true << true;
    QTest::newRow("root of the main tree") << int(Root) << 4 << false << false << true;
    QTest::newRow("bare page") << int(Bare) << 3 << false << false << true;
    // With no page nothing is offered, not even lamps or heating.
    QTest::newRow("no page") << int(NoPage) << 0 << false << false << false;
}

void TestUniAddControls::buttonsOfferedFollowThePage()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(bool, switchSensor);
    QFETCH(bool, link);
    QFETCH(bool, others);
    const std::unique_ptr<BaseRoomV1> page = makePage(level, kind);
    // Each row gets a fresh panel, so enabled states from an earlier row cannot leak in.
    UniAddControls panel;
    // Every button starts offered; the page decides.
    for (int type = 1; type <= 20; ++type)
        QVERIFY(panel.button(type)->isEnabled());
    // For the no-page row enableFor receives null, and the loop then expects every button to be
    // disabled.
    panel.enableFor(page.get());
    for (int type = 1; type <= 20; ++type) {
        bool expected = others;
        // Chooses the column that applies to this type. When a page exists, lamps and heating also
        // require the others column to be true, because they are offered on every page level.
        if (type == UniAddControls::AddSwitch || type == UniAddControls::AddSensor)
            expected = switchSensor;
        else if (type == UniAddControls::AddLevel)
            expected = link;
        else if (page && (type == UniAddControls::AddLight || type == UniAddControls::AddHeat))
            QVERIFY(expected);
        // The message names the failing button by its caption.
        QVERIFY2(panel.button(type)->isEnabled() == expected, qPrintable(UniAddControls::caption(type)));
        // The static offersOn must agree with the button's state for every type and page, so
        // enableFor does nothing beyond what offersOn decides.
        QCOMPARE(UniAddControls::offersOn(type, page.get()), expected);
    }
}

void TestUniAddControls::tappingEachButtonEmitsItsOwnSignal_data()
{
    QTest::addColumn<int>("type");
    // Row names come from the captions, with the newline in the two camera captions replaced by a
    // space so each name stays on one line.
    for (int type = 1; type <= 20; ++type)
        QTest::newRow(qPrintable(UniAddControls::caption(type).replace(QLatin1Char('\n'), QLatin1Char(' ')))) << type;
}

void TestUniAddControls::tappingEachButtonEmitsItsOwnSignal()
{
    QFETCH(int, type);
    SceneFixture fixture(QSize(800, 600));
    auto *panel = new UniAddControls;
    fixture.scene.addItem(panel);
    // The panel is moved off the scene origin, so a mix-up between panel and scene coordinates
    // would make the click miss.
    panel->setPos(120, 60);
    // A room offers switches and sensors, a floor of the lighting tree offers links.
    const std::unique_ptr<BaseRoomV1> page = makePage(type == UniAddControls::AddLevel ? Floor : Room, 1);
    panel->enableFor(page.get());
    // Precondition: a tap on a disabled button would prove nothing about the signal.
    QVERIFY(panel->button(type)->isEnabled());
    // Spies are made after enableFor, so only signals caused by the clicks are counted.
    const QVector<QSharedPointer<QSignalSpy>> spies = spyAll(panel);
    fixture.click(SceneFixture::centre(panel->button(type)));
    // All 21 spies are checked, close included, so a button that also emitted another signal would
    // fail.
    for (int i = 0; i <= 20; ++i)
        QCOMPARE(spies[i]->count(), i == type ? 1 : 0);
    // Each tap is one signal.
    fixture.click(SceneFixture::centre(panel->button(type)));
    QCOMPARE(spies[type]->count(), 2);
}

void TestUniAddControls::tappingAButtonThePageDoesNotOfferEmitsNothing_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    // Each row pairs a page with a button that the offered table above says that page does not
    // offer.
    QTest::newRow("link on a room") << int(Room) << 1 << int(UniAddControls::AddLevel);
    QTest::newRow("link in the main tree") << int(Root) << 4 << int(UniAddControls::AddLevel);
    QTest::newRow("switch on a floor") << int(Floor) << 1 << int(UniAddControls::AddSwitch);
    // No root row of the offered table offers sensors, so a heating root refuses them as well.
    QTest::newRow("sensor on a root") << int(Root) << 2 << int(UniAddControls::AddSensor);
}

void TestUniAddControls::tappingAButtonThePageDoesNotOfferEmitsNothing()
{
    QFETCH(int, level);
    QFETCH(int, kind);
    QFETCH(int, type);
    SceneFixture fixture(QSize(800, 600));
    auto *panel = new UniAddControls;
    fixture.scene.addItem(panel);
    const std::unique_ptr<BaseRoomV1> page = makePage(level, kind);
    panel->enableFor(page.get());
    // Precondition: the button must really be disabled before its tap is checked.
    QVERIFY(!panel->button(type)->isEnabled());
    const QVector<QSharedPointer<QSignalSpy>> spies = spyAll(panel);
    fixture.click(SceneFixture::centre(panel->button(type)));
    // Not even CloseClicked may follow a tap on a disabled button.
    for (int i = 0; i <= 20; ++i)
        QCOMPARE(spies[i]->count(), 0);
    // The same page again with the button offered: the tap arrives.
    panel->enableFor(makePage(type == UniAddControls::AddLevel ? Floor : Room, 1).get());
    // Once enableFor offers the button, the same centre tap reaches it.
    fixture.click(SceneFixture::centre(panel->button(type)));
    QCOMPARE(spies[type]->count(), 1);
}

void TestUniAddControls::tappingCloseEmitsCloseClicked()
{
    SceneFixture fixture(QSize(800, 600));
    auto *panel = new UniAddControls;
    fixture.scene.addItem(panel);
    panel->setPos(200, 100);
    const QVector<QSharedPointer<QSignalSpy>> spies = spyAll(panel);
    fixture.click(SceneFixture::centre(panel->closeButton()));
    // The close button reports CloseClicked only, and none of the twenty add signals.
    QCOMPARE(spies[0]->count(), 1);
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(spies[i]->count(), 0);
}

void TestUniAddControls::aPressBetweenButtonsDoesNotReachThePage()
{
    SceneFixture fixture(QSize(800, 600));
    // PressCounter covers the whole 800 x 600 scene and counts the presses that reach it.
    auto *below = new PressCounter(0, 0, 800, 600);
    fixture.scene.addItem(below);
    auto *panel = new UniAddControls;
    fixture.scene.addItem(panel);
    // A Z value of 1 puts the panel above the counter, so a press inside the panel reaches the
    // panel first.
    panel->setZValue(1);
    panel->setPos(100, 50);
    // The gap between the first two tiles of the first row.
    const QRectF left = panel->button(UniAddControls::AddSystem)->geometry();
    // Half a Spacing right of the first tile, at its vertical centre, lies between the first two
    // tiles of row one. mapToScene turns that panel point into the scene point the click needs.
    const QPointF gap = panel->mapToScene(QPointF(left.right() + UniAddControls::Spacing / 2, left.center().y()));
    const QVector<QSharedPointer<QSignalSpy>> spies = spyAll(panel);
    fixture.click(gap);
    // The panel takes the press even where it has no button, so it neither passes the press down
    // nor emits any signal.
    QCOMPARE(below->presses, 0);
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // Outside the panel the page does get the press.
    fixture.click(QPointF(20, 20));
    // The point (20, 20) is above and to the left of the panel at (100, 50), so the counter gets
    // this press.
    QCOMPARE(below->presses, 1);
}

QTEST_MAIN(TestUniAddControls)
#include "tst_uniaddcontrols.moc"
