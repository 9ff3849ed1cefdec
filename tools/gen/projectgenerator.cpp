/*
 * Builds synthetic page trees in memory, writes each to its own XML file, then adds config.xml and
 * the img/ pictures. generate() checks the counts and shares the pages across up to five tree
 * files. For each tree it makes a root page with floors and rooms beneath it, fills every page
 * through fillPage(), and then has writeTree() serialize the tree. m_nextNumber is shared by every
 * control across pages, trees and successive generate() calls, and it sets each control's number
 * and byte address.
 */
#include "projectgenerator.h"

#include "boolcontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "floorstructv1.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "palettecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "xmldocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopedPointer>

namespace {

// Trees in the order the pages are shared out; the other trees sort after the well-known ones.
const char *const treeFiles[] = {"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml",
                                 "workshop.xml"};
// A floor takes at most this many rooms; the page after that opens a new floor.
constexpr int roomsPerFloor = 9;

} // namespace

// Only names: writePictures() creates one file per name, in this order, under img/.
QStringList ProjectGenerator::defaultPictures()
{
    return {"switch.png",    "switchscn.png", "piron.png",     "piroff.png",   "pirdis.png",
            "on.png",        "off.png",       "lighton.png",   "lightoff.png", "hslider.png",
            "hsliderbg.png", "vslider.png",   "vsliderbg.png", "floor.png",    "room.png"};
}

bool ProjectGenerator::generate(const QString &folder)
{
    // Cleared first so errorString() and pageFiles() describe only this call.
    m_error.clear();
    m_files.clear();
    // Checked again here because the setters store any value unchecked.
    if (m_pages < 1 || m_pages > MaxPages) {
        m_error = QStringLiteral("page count must be 1 to %1").arg(MaxPages);
        return false;
    }
    if (m_controls < 0 || m_controls > MaxControlsPerPage) {
        m_error = QStringLiteral("controls per page must be 0 to %1").arg(MaxControlsPerPage);
        return false;
    }
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }

    // Never more trees than pages, so each tree gets at least its root page; 3 pages use only
    // main, light and heat.
    const int trees = qMin(m_pages, int(std::size(treeFiles)));
    int pageIndex = 0;
    // Worked sharing: 12 pages over 5 trees give 12 / 5 = 2 each, and the remainder of 2 adds one
    // to trees 0 and 1, so 3 + 3 + 2 + 2 + 2 = 12.
    for (int t = 0; t < trees; ++t) {
        // Share the pages out evenly; the first trees take the remainder.
        const int pages = m_pages / trees + (t < m_pages % trees ? 1 : 0);
        const QString fileName = QString::fromLatin1(treeFiles[t]);
        // The page name is the file name up to its first dot, e.g. "light_config"; the root is
        // deleted when this iteration ends, after its tree was written.
        QScopedPointer<MainStructV1> root(new MainStructV1(fileName.section('.', 0, 0), "Tree " + fileName, 0, 0));
        // The kind comes from the file name, and every floor and room below copies it from the
        // root.
        root->setProjectKind(MainStructV1::kindOfFile(fileName));
        root->setFileName(fileName);
        root->setShowScenes(true);
        root->setImage(QStringLiteral("img/floor.png"));
        root->setPageID(t + 1);
        if (root->projectKind() == BaseRoomV1::LIGHT || root->projectKind() == BaseRoomV1::HEAT || t == 0) {
            root->addScene(QStringLiteral("Evening"));
            root->addScene(QStringLiteral("Night"));
        }
        // The root is the tree's first page, which is why the loop below starts at 1 for the rest.
        fillPage(root.data(), pageIndex++);
        FloorStructV1 *floor = nullptr;
        for (int p = 1; p < pages; ++p) {
            // Each new floor is itself a page, and the following pages become its rooms until it
            // holds roomsPerFloor; a 12-page tree gives root, floor, nine rooms, then a second
            // floor.
            if (!floor || floor->rooms().size() >= roomsPerFloor) {
                // Names use the running pageIndex, so they stay distinct across trees; the
                // position terms only vary the layout, e.g. p = 11 puts the floor at (20, 40).
                floor = root->addFloor(QStringLiteral("floor%1").arg(pageIndex),
                                       QStringLiteral("Floor %1").arg(pageIndex), 20.0 * (p % 10), 10.0 * (p % 7));
                floor->setProjectKind(root->projectKind());
                floor->setDrawRect(true);
                floor->setWidth(160);
                floor->setHeight(90);
                floor->setCont_image(QStringLiteral("img/floor.png"));
                fillPage(floor, pageIndex++);
                continue;
            }
            RoomStructV1 *room =
                floor->addRoom(QStringLiteral("room%1").arg(pageIndex), QStringLiteral("Room %1").arg(pageIndex),
                               70.0 * (p % 9), 50.0 * (p % 6));
            room->setProjectKind(root->projectKind());
            room->setZIndex(0.5);
            room->setWidth(120);
            room->setHeight(80);
            room->setCont_image(QStringLiteral("img/room.png"));
            if (room->projectKind() == BaseRoomV1::LIGHT || room->projectKind() == BaseRoomV1::HEAT)
                room->addScene(QStringLiteral("Scene of %1").arg(pageIndex));
            fillPage(room, pageIndex++);
        }
        // A write failure stops here, leaving trees already written on disk and skipping config
        // and pictures.
        if (!writeTree(folder, root.data()))
            return false;
    }
    // && stops at the first failure, so no pictures are written when config.xml fails.
    return writeConfig(folder) && writePictures(folder);
}

// Adds m_controls controls, picking types round-robin from ControlTypes::recordTypes() offset by
// pageIndex, so consecutive pages start on different types and a page with at least as many
// controls as types holds every type.
void ProjectGenerator::fillPage(BaseRoomV1 *page, int pageIndex)
{
    const QVector<int> types = ControlTypes::recordTypes();
    for (int c = 0; c < m_controls; ++c) {
        const int type = types.at((c + pageIndex) % types.size());
        const QString name = QStringLiteral("c%1_%2").arg(pageIndex).arg(c);
        const QString text = QStringLiteral("Control %1 on page %2").arg(c).arg(pageIndex);
        // Eight controls per row: c = 9 lands at x = 10 + 1 * 95.5 = 105.5 and y = 10 + 1 * 60.25
        // = 70.25.
        const double x = 10.0 + (c % 8) * 95.5;
        const double y = 10.0 + (c / 8) * 60.25;
        BaseControlV1 *control = page->addControl(type, name, text, x, y);
        // When addControl gives no control for this type, the control is built directly and
        // appended with the same name, text and position.
        if (!control) {
            control = ControlTypes::create(type);
            control->setName(name);
            control->setTextB(text);
            control->setPosX(x);
            control->setPosY(y);
            page->appendControl(control);
        }
        control->setZIndex((c % 10) / 10.0);
        const int number = m_nextNumber++;
        // Addresses step by 6 and wrap at 60000: number 10001 gives 60006 % 60000 = 6, the same as
        // number 1.
        const int address = (number * 6) % 60000;
        switch (type) {
        case ControlTypes::Light:
            static_cast<LightControlV1 *>(control)->setLmpNumber(1 + number % 250);
            static_cast<LightControlV1 *>(control)->setDimmer(number % 2);
            break;
        case ControlTypes::Heat:
            static_cast<HeatControlV1 *>(control)->setSwcNumber(1 + number % 60);
            break;
        case ControlTypes::Switch:
            static_cast<SwitchControlV1 *>(control)->setSwcNumber(1 + number % 30);
            break;
        case ControlTypes::Sensor:
            static_cast<SensorControlV1 *>(control)->setSnrNumber(1 + number % 30);
            break;
        case ControlTypes::Byte:
            static_cast<ByteControlV1 *>(control)->setTypeD(number % 3);
            static_cast<ByteControlV1 *>(control)->setStep(0.5);
            static_cast<DynamicControlV1 *>(control)->setByteAddress(address);
            break;
        case ControlTypes::Resbt:
            static_cast<ResbtControlV1 *>(control)->setVal(number % 7);
            static_cast<ResbtControlV1 *>(control)->setWriteval(number % 5);
            static_cast<DynamicControlV1 *>(control)->setByteAddress(address);
            break;
        case ControlTypes::Bool: {
            auto *b = static_cast<BoolControlV1 *>(control);
            b->setBitNumber(number % 8);
            b->setByteAddress(address + 1);
            b->setOffImages({{0, "img/off.png"}, {1, "img/on.png"}});
            b->setOnImages({{0, "img/on.png"}});
            b->setInterval(200);
            break;
        }
        case ControlTypes::DynText:
            static_cast<DynTextControlV1 *>(control)->setMaximum(16);
            static_cast<DynamicControlV1 *>(control)->setByteAddress(address);
            break;
        case ControlTypes::Palette:
            static_cast<PaletteControlV1 *>(control)->setByteAddress(address);
            // Only every third number gets a lamp number; the rest get 0.
            static_cast<PaletteControlV1 *>(control)->setLmpNumber(number % 3 == 0 ? 1 + number % 250 : 0);
            break;
        case ControlTypes::SceneCnt:
            static_cast<SceneControlV1 *>(control)->setSceneItems({{0, "Off"}, {1, "Day"}, {2, "Night"}});
            static_cast<DynamicControlV1 *>(control)->setByteAddress(address);
            break;
        case ControlTypes::System:
            static_cast<SystemControlV1 *>(control)->setSystType(number % 10);
            break;
        case ControlTypes::Text:
            static_cast<TextControlV1 *>(control)->setTextAlign(number % 2 ? 1 : 132);
            break;
        default:
            // Types not listed get a byte address only if they derive from DynamicControlV1,
            // checked at run time.
            if (auto *dynamic = dynamic_cast<DynamicControlV1 *>(control))
                dynamic->setByteAddress(address);
            break;
        }
    }
}

// Overwrites any file of the same name in folder and records the name only after a successful
// write, so pageFiles() lists just the trees completed.
bool ProjectGenerator::writeTree(const QString &folder, const MainStructV1 *root)
{
    QFile file(QDir(folder).filePath(root->fileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(XML::XmlDocument::toByteArray(PageFile::pageTree(root))) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    m_files.append(root->fileName());
    return true;
}

bool ProjectGenerator::writeConfig(const QString &folder)
{
    XML::NodeElementPtr config = XML::NodeElement::create(QStringLiteral("config"));
    config->setAttribute(QStringLiteral("version"), QStringLiteral("2"));
    // Each key becomes a child element named after it, holding its value in a value attribute.
    const auto key = [&config](const char *name, const QString &value) {
        config->addChild(QString::fromLatin1(name))->setAttribute(QStringLiteral("value"), value);
    };
    key("lightstart", QString::number(ControlAddressing::DefaultLightStart));
    key("heatstart", QString::number(ControlAddressing::DefaultHeatStart));
    // Loopback: a generated project must never make a panel talk to a real controller.
    key("ipaddress", QStringLiteral("127.0.0.1"));
    key("ipaddress2", QStringLiteral("127.0.0.1"));
    key("language", QStringLiteral("en_US"));
    for (int i = 1; i <= 3; ++i) {
        XML::NodeElementPtr scene = config->addChild(QStringLiteral("glscene"));
        scene->setAttribute(QStringLiteral("id"), QString::number(i));
        scene->setAttribute(QStringLiteral("textB"), QStringLiteral("Scene %1").arg(i));
    }
    QFile file(QDir(folder).filePath(QStringLiteral("config.xml")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(XML::XmlDocument::toByteArray(config)) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    return true;
}

bool ProjectGenerator::writePictures(const QString &folder)
{
    const QString img = QDir(folder).filePath(QStringLiteral("img"));
    if (!QDir().mkpath(img)) {
        m_error = QStringLiteral("cannot create %1").arg(img);
        return false;
    }
    const QStringList names = defaultPictures();
    for (int i = 0; i < names.size(); ++i) {
        // Each picture is one flat 32x32 colour; the hue steps 37 degrees per name so neighbours
        // differ, e.g. index 10 gives 370 % 360 = 10.
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        // The first picture that cannot be saved ends the call, leaving earlier ones in img/.
        if (!picture.save(QDir(img).filePath(names.at(i)), "PNG")) {
            m_error = QStringLiteral("cannot write %1").arg(names.at(i));
            return false;
        }
    }
    return true;
}
