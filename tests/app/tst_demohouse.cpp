// The demo house as shipped, end to end: the simulator serves it on 127.0.0.1, the main window opens a copy of it
// in this process, and every live control on every page shows what the simulator holds in the control's record,
// first as the simulator starts and again after the controller has changed every record.

#include "basecontrolv1.h"
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controlimages.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "edittouchcatcher.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extpalettewidget.h"
#include "extroomformv1.h"
#include "extscenewidget.h"
#include "extsliderwidget.h"
#include "exttextwidget.h"
#include "exttoolboxwidget.h"
#include "exttoolwidget.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "lightcontrolv1.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "nappsettings.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "palettecontrolv1.h"
#include "panelwindow.h"
#include "projectstorage.h"
#include "resbtcontrolv1.h"
#include "roomformv1.h"
#include "roomsv1.h"
#include "scenecontrolv1.h"
#include "settingsform.h"
#include "simprocess.h"
#include "uniaddcontrols.h"
#include "unisettings.h"
#include "vslidercontrolv1.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// The source tree comes from HEARTHLY_SOURCE_DIR if it is set, otherwise from the fallback path
// compiled into the test.
QString sourceDir()
{
    return qEnvironmentVariable("HEARTHLY_SOURCE_DIR", QStringLiteral(HEARTHLY_SOURCE_DIR_FALLBACK));
}

// Copies files and folders recursively, creating each target folder first. It returns false at the
// first failure; QFile::copy does not overwrite, so copying into a folder that already holds the
// same files fails.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir() ? !copyTree(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// Reads a little-endian integer whose width depends on typeD: 2 gives 4 bytes, 1 gives 2, any
// other value 1. For example, bytes 34 12 with typeD 1 read as 0x1234. A short array is read only
// as far as it goes.
quint32 readWidth(const QByteArray &v, int typeD)
{
    const int width = typeD == 2 ? 4 : typeD == 1 ? 2 : 1;
    quint32 value = 0;
    for (int i = 0; i < width && i < v.size(); ++i)
        value |= quint32(quint8(v.at(i))) << (8 * i);
    return value;
}

// The inverse of readWidth, low byte first: 0x1234 with typeD 1 gives 34 12, while typeD 0 keeps
// only 34.
QByteArray withWidth(quint32 value, int typeD)
{
    QByteArray out;
    for (int i = 0; i < (typeD == 2 ? 4 : typeD == 1 ? 2 : 1); ++i)
        out.append(char(value >> (8 * i)));
    return out;
}

// The linear mapping between a controller integer and the shown range.
double shownValue(double raw, double maximum, double minimum, double scale)
{
    // For example, raw 128 with scale 256, maximum 30 and minimum 10 gives 20 * 0.5 + 10 = 20.
    return (maximum - minimum) * (raw / scale) + minimum;
}

bool near(double a, double b)
{
    // Absolute tolerance, enough to absorb rounding in the 0.2 steps and in the linear mapping.
    return std::fabs(a - b) < 1e-6;
}

} // namespace

// Slots run in their declared order on one simulator and one window: the record check runs its two
// rows first, and the changed row leaves the records changed for the administration test that
// follows.
class TestDemoHouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyLiveControlShowsTheControllersRecord_data();
    void everyLiveControlShowsTheControllersRecord();
    void administrationModeFromTheSettingsPageEditsTheDemo();

private:
    QByteArray simBytes(int byte, int count);
    bool setSimBytes(int byte, const QByteArray &bytes);
    QByteArray recordBytes(const DynamicControlV1 *record);
    QString mismatch(DynamicControlV1 *record, NGraphicsWidget *widget);
    void changeRecord(DynamicControlV1 *record);
    QList<int> livePages() const;
    RoomFormV1 *pageAt(int index) const;

    QTemporaryDir m_documents;
    SimProcess m_sim;
    QScopedPointer<MainWindow> m_window;
    // Base register of the record image, read from the settings as hexadecimal once the window has
    // opened.
    int m_offset = 0;
};

void TestDemoHouse::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    ProjectStorage::setDocumentsLocation(m_documents.path());
    // A copy: the panel writes logs and changed pages back into its project folder.
    const QString demo = sourceDir() + QStringLiteral("/demo/house.hrp");
    const QString folder = m_documents.path() + QStringLiteral("/hearthly/house.hrp");
    QVERIFY2(QFile::exists(demo + QStringLiteral("/config.xml")), qPrintable(demo));
    // The copy goes under the documents location, so the shipped demo folder is never written to.
    QVERIFY(copyTree(demo, folder));
    QVERIFY2(m_sim.start(folder, QStringList(), 240), qPrintable(m_sim.errorText()));

    // The demo's own settings, but for the port the simulator was given: it already names 127.0.0.1 twice.
    QFile config(folder + QStringLiteral("/config.xml"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(config.readAll());
    config.close();
    QVERIFY(xml.contains(QStringLiteral("<ipaddress value=\"127.0.0.1\"/>")));
    QVERIFY(xml.contains(QStringLiteral("<ipaddress2 value=\"127.0.0.1\"/>")));
    xml.replace(QRegularExpression(QStringLiteral("<ipport value=\"\\d+\"/>")),
                QStringLiteral("<ipport value=\"%1\"/>").arg(m_sim.port()));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(config.write(xml.toUtf8()) > 0);
    config.close();

    const QString failure = PanelWindow::open(m_window);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    bool ok = false;
    // The Offset setting is a hex string: "2A", for example, gives 42.
    m_offset = NCoreApp::instance()->settings().value(NAppSettings::Offset).toString().toInt(&ok, 16);
    QVERIFY(ok);
}

void TestDemoHouse::cleanupTestCase()
{
    m_window.reset();
    m_sim.stop();
}

// Image bytes of the simulator's memory counted from the base register, read register by register.
QByteArray TestDemoHouse::simBytes(int byte, int count)
{
    QByteArray image;
    // Each register holds two image bytes, low byte first. The loop covers every register that
    // touches the range, and mid() drops the leading byte when the start is odd. For example, byte
    // 5 with count 3 reads registers 2 and 3 (bytes 4 to 7) and returns bytes 5 to 7. A failed
    // register read (a negative value) gives an empty array.
    for (int reg = byte / 2; reg <= (byte + count - 1) / 2; ++reg) {
        const int value = m_sim.reg(m_offset + reg);
        if (value < 0)
            return QByteArray();
        image.append(char(value & 0xFF));
        image.append(char(value >> 8));
    }
    return image.mid(byte % 2, count);
}

// Writes image bytes as the controller itself would change them, keeping the other byte of a shared register.
bool TestDemoHouse::setSimBytes(int byte, const QByteArray &bytes)
{
    const int first = byte - byte % 2;
    // Reads whole registers covering the range. For example, byte 5 with three bytes gives first 4
    // and a count of (3+1+1)/2*2 = 4, so bytes 4 to 7 are read and the new bytes go in at index 1,
    // leaving byte 4 as it was.
    QByteArray image = simBytes(first, (bytes.size() + byte % 2 + 1) / 2 * 2);
    if (image.isEmpty())
        return false;
    image.replace(byte % 2, bytes.size(), bytes);
    // Every covered register is written back with a "set" command, including unchanged bytes; the
    // first reply other than "ok" stops the writes and returns false.
    for (int i = 0; i + 1 < image.size(); i += 2) {
        const int value = quint8(image.at(i)) | (quint8(image.at(i + 1)) << 8);
        if (m_sim.command(QStringLiteral("set %1 %2").arg(m_offset + (first + i) / 2).arg(value)) !=
            QLatin1String("ok"))
            return false;
    }
    return true;
}

// The record's bytes as the simulator holds them: a colour control bound to lamps reads from the lamp record's
// start, everything else from its value byte.
QByteArray TestDemoHouse::recordBytes(const DynamicControlV1 *record)
{
    // A palette record reads readLength bytes starting dataOffset bytes before its byteAddress.
    if (record->controlType() == ControlTypes::Palette)
        return simBytes(record->byteAddress() - record->dataOffset(), record->readLength());
    return simBytes(record->byteAddress(), record->dataLength());
}

// Empty when the widget shows what the simulator's bytes for the record say, else what differs.
QString TestDemoHouse::mismatch(DynamicControlV1 *record, NGraphicsWidget *widget)
{
    const QByteArray v = recordBytes(record);
    // Needs at least dataLength bytes, or 4 for longer records, before any check reads by index.
    if (v.size() < qMin(record->dataLength(), 4))
        return QStringLiteral("the simulator did not answer");
    const auto differs = [](const QString &what, const QVariant &shown, const QVariant &held) {
        return QStringLiteral("%1: shown %2, held %3").arg(what, shown.toString(), held.toString());
    };
    switch (record->controlType()) {
    case ControlTypes::Light: {
        auto *lamp = static_cast<LightControlV1 *>(record);
        auto *w = static_cast<ExtLightWidget *>(widget);
        // Bit 0 means on and the high nibble is the dimmer level: 0x51 is on at level 5. The image
        // shown is reported as true when it is the on image.
        const bool on = quint8(v.at(0)) & 0x01;
        const int level = quint8(v.at(0)) >> 4;
        if (w->image() != ControlImages::image(on ? lamp->imageOn() : lamp->imageOff()))
            return differs(QStringLiteral("lamp image"), w->image() == ControlImages::image(lamp->imageOn()), on);
        // The level is compared only for dimmers and only for levels up to 10.
        if (lamp->dimmer() && level <= 10 && w->level() != level)
            return differs(QStringLiteral("dimmer level"), w->level(), level);
        return QString();
    }
    case ControlTypes::Heat: {
        auto *w = static_cast<ExtHeatWidget *>(widget);
        // Byte 0 is the temperature in steps of 0.2: 105 shows as "21°C". Byte 1 is the set-point
        // in the same steps, and byte 3 the heating level, capped at 100.
        const QString temperature = QString::number(quint8(v.at(0)) * 0.2, 'g', 6) + QStringLiteral("°C");
        if (w->temperatureText() != temperature)
            return differs(QStringLiteral("temperature"), w->temperatureText(), temperature);
        if (!near(w->setpoint(), quint8(v.at(1)) * 0.2))
            return differs(QStringLiteral("set-point"), w->setpoint(), quint8(v.at(1)) * 0.2);
        if (w->heatingLevel() != qMin(100, int(quint8(v.at(3)))))
            return differs(QStringLiteral("heating level"), w->heatingLevel(), quint8(v.at(3)));
        return QString();
    }
    case ControlTypes::Bool: {
        auto *bit = static_cast<BoolControlV1 *>(record);
        auto *w = static_cast<ExtBoolControl *>(widget);
        // The record's bit of byte 0 selects the on or off image.
        const bool on = (quint8(v.at(0)) >> bit->bitNumber()) & 1;
        if (w->image() != ControlImages::image(on ? bit->imageOn() : bit->imageOff()))
            return differs(QStringLiteral("bit image"), w->image() == ControlImages::image(bit->imageOn()), on);
        return QString();
    }
    case ControlTypes::Btn: {
        auto *button = static_cast<BtnControlV1 *>(record);
        const bool on = (quint8(v.at(0)) >> button->bitNumber()) & 1;
        auto *w = static_cast<ExtBoolButton *>(widget);
        if (w->isChecked() != on)
            return differs(QStringLiteral("push bit"), w->isChecked(), on);
        return QString();
    }
    case ControlTypes::Byte: {
        auto *w = static_cast<ExtByteControl *>(widget);
        // The integer of the record's width is mapped into the widget's range and clamped to it.
        const double held =
            qBound(w->minimum(), shownValue(readWidth(v, record->typeD()), w->maximum(), w->minimum(), w->scale()),
                   w->maximum());
        if (!near(w->value(), held))
            return differs(QStringLiteral("value"), w->value(), held);
        return QString();
    }
    case ControlTypes::Resbt: {
        auto *button = static_cast<ResbtControlV1 *>(record);
        auto *w = static_cast<ExtByteButton *>(widget);
        // On only when the held integer equals the record's val; any other value shows the off
        // image.
        const bool on = int(readWidth(v, record->typeD())) == button->val();
        if (w->image() != ControlImages::image(on ? button->imageOn() : button->imageOff()))
            return differs(QStringLiteral("value button"), w->image() == ControlImages::image(button->imageOn()), on);
        return QString();
    }
    case ControlTypes::DynText: {
        // The text ends at the first NUL and is decoded as local 8-bit.
        QByteArray bytes = v;
        if (bytes.indexOf('\0') >= 0)
            bytes.truncate(bytes.indexOf('\0'));
        const QString held = QString::fromLocal8Bit(bytes);
        auto *w = static_cast<ExtTextWidget *>(widget);
        if (w->text() != held)
            return differs(QStringLiteral("text"), w->text(), held);
        return QString();
    }
    case ControlTypes::HSlider:
    case ControlTypes::VSlider: {
        auto *w = static_cast<ExtSliderWidget *>(widget);
        const double raw = shownValue(readWidth(v, record->typeD()), w->maximum(), w->minimum(), w->scale());
        // The mapped value is cut to a whole number of steps by int(), toward zero, then clamped:
        // 23.7 with step 5 gives 20.
        const double held = qBound(w->minimum(), int(raw / w->step()) * w->step(), w->maximum());
        if (!near(w->value(), held))
            return differs(QStringLiteral("slider"), w->value(), held);
        return QString();
    }
    case ControlTypes::Palette: {
        auto *palette = static_cast<PaletteControlV1 *>(record);
        QColor held;
        // A colour bound to lamps takes one lamp's high nibble from bytes 0, 8 and 16, times 25
        // and capped at 255: level 10 gives 250, and 15 would give 255.
        if (palette->lmpNumber() >= 1) {
            if (v.size() < 17)
                return QStringLiteral("short lamp-bound colour record");
            const auto channel = [&v](int i) { return qMin(255, (quint8(v.at(i)) >> 4) * 25); };
            held = QColor(channel(0), channel(8), channel(16));
        } else {
            held = QColor(quint8(v.at(0)), quint8(v.at(1)), quint8(v.at(2)));
        }
        // The wheel keeps hue, saturation and value: its colour comes back within a step of rounding.
        const QColor shown = static_cast<ExtPaletteWidget *>(widget)->color().toRgb();
        // Each channel may differ by 1 because of the round trip through hue, saturation and
        // value.
        if (qAbs(shown.red() - held.red()) > 1 || qAbs(shown.green() - held.green()) > 1 ||
            qAbs(shown.blue() - held.blue()) > 1)
            return differs(QStringLiteral("colour"), shown.name(), held.name());
        return QString();
    }
    case ControlTypes::SceneCnt: {
        auto *scene = static_cast<SceneControlV1 *>(record);
        auto *w = static_cast<ExtSceneWidget *>(widget);
        const int held = quint8(v.at(0));
        int index = -1;
        // Finds the chooser entry whose value equals the held byte; if several values match, the
        // last one wins.
        for (int i = 0; i < scene->sceneItems().size(); ++i) {
            if (scene->sceneItems().at(i).value == held)
                index = i;
        }
        if (index < 0)
            return QStringLiteral("the simulator holds scene %1, which the chooser does not list").arg(held);
        if (w->currentIndex() != index)
            return differs(QStringLiteral("scene"), w->currentName(), scene->sceneItems().at(index).text);
        return QString();
    }
    default:
        // An unknown type is reported as a mismatch, so a new kind of live control fails the test
        // until a check is added for it.
        return QStringLiteral("no check for control type %1").arg(record->controlType());
    }
}

// A second state for every record, each in its own layout, as the controller's own logic or an operator would
// set it.
void TestDemoHouse::changeRecord(DynamicControlV1 *record)
{
    const QByteArray v = recordBytes(record);
    // A QVERIFY or QFAIL here returns only from this helper; the caller checks currentTestFailed
    // after every call.
    QVERIFY(!v.isEmpty());
    QByteArray next;
    switch (record->controlType()) {
    case ControlTypes::Light:
        // On, and a level two steps from the one before (inside the dimmer's 0..10).
        next = QByteArray(1, char((((quint8(v.at(0)) >> 4) + 2) % 11) << 4 | 0x01 | (quint8(v.at(0)) & 0x0E)));
        break;
    case ControlTypes::Heat:
        // A set-point below the room: the simulator lets it cool and stops heating.
        QVERIFY(setSimBytes(record->byteAddress() + 1, QByteArray(1, char(80))));
        return;
    case ControlTypes::Bool:
        // Flips the record's bit, so the shown image must switch.
        next = QByteArray(1, char(quint8(v.at(0)) ^ (1 << static_cast<BoolControlV1 *>(record)->bitNumber())));
        break;
    case ControlTypes::Btn:
        next = QByteArray(1, char(quint8(v.at(0)) ^ (1 << static_cast<BtnControlV1 *>(record)->bitNumber())));
        break;
    case ControlTypes::Byte:
        // A quarter of maxval, written in the record's own width.
        next = withWidth(quint32(static_cast<ByteControlV1 *>(record)->maxval()) / 4, record->typeD());
        break;
    case ControlTypes::Resbt:
        // val + 1 is never equal to val, so the button must show its off image.
        next = withWidth(quint32(static_cast<ResbtControlV1 *>(record)->val() + 1), record->typeD());
        break;
    case ControlTypes::DynText:
        // Cut to dataLength if that is shorter than the text, then padded with NULs to exactly
        // dataLength.
        next = QByteArray("Door bell rang").left(record->dataLength());
        next.append(QByteArray(record->dataLength() - next.size(), '\0'));
        break;
    case ControlTypes::HSlider:
        // The horizontal slider goes to its maximum and the vertical one to a quarter of it, so
        // the two cases cover different points of the mapping.
        next = withWidth(quint32(static_cast<HSliderControlV1 *>(record)->maxval()), record->typeD());
        break;
    case ControlTypes::VSlider:
        next = withWidth(quint32(static_cast<VSliderControlV1 *>(record)->maxval()) / 4, record->typeD());
        break;
    case ControlTypes::Palette:
        // Bound to lamps, its channels change with those lamps' records; on its own, a new colour.
        if (static_cast<PaletteControlV1 *>(record)->lmpNumber() >= 1)
            return;
        next = QByteArray::fromHex("2050a0");
        break;
    case ControlTypes::SceneCnt: {
        const auto &items = static_cast<SceneControlV1 *>(record)->sceneItems();
        QVERIFY(!items.isEmpty());
        // The first scene in the chooser's list.
        next = QByteArray(1, char(items.first().value));
        break;
    }
    default:
        QFAIL(qPrintable(QStringLiteral("no second state for control type %1").arg(record->controlType())));
    }
    // Every case that breaks out of the switch writes its bytes at the value byte.
    QVERIFY(setSimBytes(record->byteAddress(), next));
}

RoomFormV1 *TestDemoHouse::pageAt(int index) const
{
    // Null for stack widgets that are not room pages, such as the settings page.
    return qobject_cast<RoomFormV1 *>(m_window->contentPage()->pageStack()->widget(index));
}

// Stack indexes of the pages that hold live controls.
QList<int> TestDemoHouse::livePages() const
{
    // Each stack index appears once, in stack order; widgets without a room are skipped.
    QList<int> pages;
    NStackWidget *stack = m_window->contentPage()->pageStack();
    for (int i = 0; i < stack->count(); ++i) {
        RoomFormV1 *page = pageAt(i);
        if (!page || !page->room())
            continue;
        for (BaseControlV1 *control : page->room()->controls()) {
            if (control->isLive() && !pages.contains(i))
                pages.append(i);
        }
    }
    return pages;
}

// The demo starts in standard mode; the settings page's mode button lets its pages be edited, and an edit lands in
// the project's page file at once.
void TestDemoHouse::administrationModeFromTheSettingsPageEditsTheDemo()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    NAppSettings &settings = NCoreApp::instance()->settings();
    QVERIFY(!settings.value(NAppSettings::ShowSettings).toBool());
    SettingsForm *settingsPage = nullptr;
    int settingsIndex = -1;
    // The loop stops at the first settings page, and settingsIndex is its index.
    for (int i = 0; i < stack->count() && !settingsPage; ++i) {
        settingsPage = qobject_cast<SettingsForm *>(stack->widget(i));
        settingsIndex = i;
    }
    QVERIFY(settingsPage);
    stack->setCurrentIndex(settingsIndex);
    // The point is kept so the same button can be clicked again at the end to return to standard
    // mode.
    const QPointF button = settingsPage->modeButton()->mapToScene(settingsPage->modeButton()->boundingRect().center());
    PanelWindow::click(m_window.data(), button);
    QVERIFY(settings.value(NAppSettings::ShowSettings).toBool());

    const QList<int> pages = livePages();
    QVERIFY(!pages.isEmpty());
    stack->setCurrentIndex(pages.first());
    auto *page = qobject_cast<ExtRoomFormV1 *>(pageAt(pages.first()));
    QVERIFY(page && page->isLive());
    QVERIFY(page->toolbox()->isVisible());
    const auto clickItem = [this](const QGraphicsItem *item) {
        PanelWindow::click(m_window.data(), item->mapToScene(item->boundingRect().center()));
    };
    // Toolbox button 0 opens the add panel, AddText picks a text control, and the following click
    // on the page content places it.
    clickItem(page->toolbox()->button(0));
    QVERIFY(page->addPanel()->isVisible());
    clickItem(page->addPanel()->button(UniAddControls::AddText));
    const int count = page->room()->controlCount();
    // Counts the controls that are not removed before the text is added, to compare with after it
    // is deleted.
    const int shown = [page] {
        int n = 0;
        for (BaseControlV1 *control : page->room()->controls())
            n += control->isRemoved() ? 0 : 1;
        return n;
    }();
    PanelWindow::click(m_window.data(), page->content()->mapToScene(QPointF(300, 240)));
    QCOMPARE(page->room()->controlCount(), count + 1);
    BaseControlV1 *added = page->room()->controls().last();
    QCOMPARE(added->name(), QStringLiteral("Text"));
    // Over the demo's tiles that lie there, not under them.
    const QPointF at = page->widgetOf(added)->mapToScene(page->widgetOf(added)->boundingRect().center());
    QGraphicsItem *top = nullptr;
    // items() lists the topmost item first. The touch catcher and hidden items are skipped, then
    // the first remaining item is walked up its parents; ending at null means some other item lies
    // over the new text.
    for (QGraphicsItem *item : m_window->scene()->items(at)) {
        if (item != static_cast<QGraphicsItem *>(page->touchCatcher()) && item->isVisible()) {
            top = item;
            break;
        }
    }
    while (top && top != page->widgetOf(added))
        top = top->parentItem();
    QVERIFY(top);

    // In the page file of the copy now, not at shutdown.
    RoomsV1 saved;
    const QString folder = NCoreApp::instance()->projectDir();
    // All *_config.xml files of the copy are reloaded by name, with the running rooms' addressing.
    // Exactly one "Text" control on the page with the same textB shows that it was saved, and only
    // once.
    QVERIFY(saved.load(folder, QDir(folder).entryList({QStringLiteral("*_config.xml")}, QDir::Files, QDir::Name),
                       NCoreApp::instance()->rooms().addressing()));
    int texts = 0;
    for (BaseRoomV1 *savedPage : saved.pages()) {
        if (savedPage->textB() != page->room()->textB())
            continue;
        for (BaseControlV1 *control : savedPage->controls())
            texts += control->controlType() == ControlTypes::Text && control->name() == QLatin1String("Text") ? 1 : 0;
    }
    QCOMPARE(texts, 1);

    // The property editor over the demo page, with the text's rows enabled; Cancel leaves it as it was.
    clickItem(page->toolbox()->button(2));
    clickItem(page->widgetOf(added));
    QVERIFY(page->propertyEditor()->isVisible());
    QCOMPARE(page->propertyEditor()->control(), added);
    // HEARTHLY_SCREENSHOT_DIR keeps a picture of the editor for a look by eye.
    const QString keep = qEnvironmentVariable("HEARTHLY_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY(m_window->grab().toImage().save(keep + QStringLiteral("/demo-editing.png")));
    }
    clickItem(page->propertyEditor()->cancelButton());
    QVERIFY(!page->propertyEditor()->isVisible());
    QCOMPARE(added->name(), QStringLiteral("Text"));

    // Taken away again, and the demo back in standard mode.
    clickItem(page->toolbox()->button(1));
    QCOMPARE(page->editMode(), int(ExtRoomFormV1::Deleting));
    clickItem(page->widgetOf(added));
    QVERIFY(added->isRemoved());
    int left = 0;
    for (BaseControlV1 *control : page->room()->controls())
        left += control->isRemoved() ? 0 : 1;
    QCOMPARE(left, shown);
    stack->setCurrentIndex(settingsIndex);
    // The mode button toggles, so a second click turns administration mode off again.
    PanelWindow::click(m_window.data(), button);
    QVERIFY(!settings.value(NAppSettings::ShowSettings).toBool());
}

void TestDemoHouse::everyLiveControlShowsTheControllersRecord_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("as the simulator starts") << false;
    QTest::newRow("after the controller changed every record") << true;
}

void TestDemoHouse::everyLiveControlShowsTheControllersRecord()
{
    QFETCH(bool, changed);
    const QList<int> pages = livePages();
    // The demo is expected to have at least five pages with live controls.
    QVERIFY(pages.size() >= 5);
    // The changed row alters every live record on every page before checking any of them, and
    // stops at the first failed change.
    if (changed) {
        for (int index : pages) {
            for (BaseControlV1 *control : pageAt(index)->room()->controls()) {
                if (control->isLive())
                    changeRecord(static_cast<DynamicControlV1 *>(control));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    NStackWidget *stack = m_window->contentPage()->pageStack();
    QSet<int> typesSeen;
    int checked = 0;
    for (int index : pages) {
        RoomFormV1 *page = pageAt(index);
        stack->setCurrentIndex(index);
        // The page turns live some time after it is shown, hence the wait.
        QTRY_VERIFY(page->isLive());
        for (BaseControlV1 *control : page->room()->controls()) {
            if (!control->isLive())
                continue;
            auto *record = static_cast<DynamicControlV1 *>(control);
            NGraphicsWidget *widget = page->widgetOf(record->uid());
            QVERIFY2(widget, qPrintable(record->name()));
            QCOMPARE(widget->objectName(), record->uid());
            // Polls every half second, a simulator that moves on every second: the two agree within a few polls.
            QString last;
            // Compares again every 100 ms for up to 10 s, keeping the last difference for the
            // failure message.
            QDeadlineTimer deadline(10000);
            do {
                last = mismatch(record, widget);
                if (last.isEmpty())
                    break;
                QTest::qWait(100);
            } while (!deadline.hasExpired());
            QVERIFY2(last.isEmpty(),
                     qPrintable(QStringLiteral("%1 on \"%2\": %3").arg(record->name(), page->caption(), last)));
            if (!changed) {
                // Agreeing on empty records would prove nothing: the simulator starts every record with a value,
                // push bits released, and heats every circuit that is not above its set-point.
                const QByteArray held = recordBytes(record);
                // Heating must be running (byte 3 above zero); records other than push buttons
                // must not be all zero bytes.
                if (record->controlType() == ControlTypes::Heat)
                    QVERIFY2(quint8(held.at(3)) > 0, qPrintable(record->name()));
                else if (record->controlType() != ControlTypes::Btn)
                    QVERIFY2(held.count('\0') < held.size(), qPrintable(record->name()));
            }
            typesSeen.insert(record->controlType());
            ++checked;
        }
    }
    // Every kind of live control the house has, each checked at least once.
    const QSet<int> liveTypes = {ControlTypes::Bool,    ControlTypes::Btn,     ControlTypes::Byte,
                                 ControlTypes::Heat,    ControlTypes::Light,   ControlTypes::Resbt,
                                 ControlTypes::DynText, ControlTypes::HSlider, ControlTypes::VSlider,
                                 ControlTypes::Palette, ControlTypes::SceneCnt};
    // All eleven live kinds must have been seen, over at least 25 controls.
    QCOMPARE(typesSeen, liveTypes);
    QVERIFY(checked >= 25);
}

QTEST_MAIN(TestDemoHouse)
#include "tst_demohouse.moc"
