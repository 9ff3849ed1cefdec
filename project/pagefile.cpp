/*
 * Reads and writes page files, the XML holding one page tree: a subsystems root with its scenes
 * and controls, floors below it and rooms below the floors. Loading first applies the size and
 * MarkupLimits checks, then streams the bytes once through QXmlStreamReader straight into
 * MainStructV1, FloorStructV1, RoomStructV1 and their control records. readPageTree() and
 * readControl() do the same from a parsed NodeElement tree. Both paths take attribute names and
 * codecs from the same tables, so a field read one way matches the other. Writing either builds a
 * NodeElement tree (pageTree()) or streams text through ElementWriter (pageText()), and both skip
 * removed pages and controls.
 */
#include "pagefile.h"

#include "attributetable.h"
#include "controlattributes.h"
#include "controltypes.h"
#include "dynamiccontrolv1.h"
#include "elementattributes.h"
#include "elementwriter.h"
#include "floorstructv1.h"
#include "mainstructv1.h"
#include "markuplimits.h"
#include "pathguard.h"
#include "projectlogging.h"
#include "roomstructv1.h"
#include "xmldocument.h"

#include <QFile>
#include <QVector>
#include <QXmlStreamReader>

using XML::NodeElement;
using XML::NodeElementPtr;

namespace {

using PageTable = AttributeTable<BaseRoomV1>;

// The attributes of the root element.
const PageTable &rootAttributes()
{
    using C = BaseRoomV1;
    using Text = AttributeCodec::Text;
    // Built once on first use and shared. Each field ties an attribute name to a getter, a setter
    // and a codec, so reading and writing use the same list.
    static const PageTable table{
        PageTable::field<Text, &C::name, &C::setName>("name"),
        PageTable::field<Text, &C::textB, &C::setTextB>("textB"),
        PageTable::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        PageTable::field<Text, &C::image, &C::setImage>("image"),
        PageTable::field<Text, &C::foneColor, &C::setFoneColor>("foneColor"),
        PageTable::field<AttributeCodec::Integer, &C::pageID, &C::setPageID>("pageID"),
        PageTable::field<AttributeCodec::Boolean, &C::showScenes, &C::setShowScenes>("showScenes"),
    };
    return table;
}

// The attributes of floor and room elements: the root's and their place on the parent page.
const PageTable &pageAttributes()
{
    using C = BaseRoomV1;
    using Integer = AttributeCodec::Integer;
    using Real = AttributeCodec::Real;
    // Starts with every root field, then adds the placement fields of a page shown on its parent.
    // zIndex reads as 1 when the element lacks it.
    static const PageTable table{
        rootAttributes(),
        {
            PageTable::field<AttributeCodec::Boolean, &C::drawRect, &C::setDrawRect>("drawRect"),
            PageTable::field<Real, &C::posX, &C::setPosX>("posX"),
            PageTable::field<Real, &C::posY, &C::setPosY>("posY"),
            PageTable::field<Real, &C::zIndex, &C::setZIndex>("zIndex").whenAbsent("1"),
            PageTable::field<Integer, &C::width, &C::setWidth>("width"),
            PageTable::field<Integer, &C::height, &C::setHeight>("height"),
            // The field itself, not the picture shown while it is empty.
            PageTable::field<AttributeCodec::Text, &C::storedContImage, &C::setCont_image>("cont_image"),
        }};
    return table;
}

// Writes one child per scene name, in the page's order, with the name in textB. The caller picks
// glscene for the root and scene below it.
void writeScenes(NodeElement &element, const BaseRoomV1 *page, const QString &elementName)
{
    for (const QString &scene : page->scenes())
        element.addChild(elementName)->setAttribute(QStringLiteral("textB"), scene);
}

// What a file's text takes, roughly: a written control takes 200 to 300 bytes. Reserved at once, the text is
// seldom copied while it grows.
constexpr int BytesPerPage = 512;
constexpr int BytesPerControl = 320;

// Sums a page allowance and a per-control allowance over the root, its floors and their rooms,
// counting removed ones too. The sum is kept in 64 bits so it cannot overflow before the clamp.
// E.g. a root with 10 controls, one floor with 5 and one room with 20 gives 3712 + 2112 + 6912 =
// 12736 bytes.
int expectedSize(const MainStructV1 *root)
{
    qint64 size = BytesPerPage + qint64(root->controls().size()) * BytesPerControl;
    for (const FloorStructV1 *floor : root->floors()) {
        size += BytesPerPage + qint64(floor->controls().size()) * BytesPerControl;
        for (const RoomStructV1 *room : floor->rooms())
            size += BytesPerPage + qint64(room->controls().size()) * BytesPerControl;
    }
    // The reserve never goes above MaxFileSize, however large the tree.
    return int(qMin<qint64>(size, PageFile::MaxFileSize));
}

// The element name of a control type as the text writer takes it; empty for types without an element.
QLatin1String elementName(int type)
{
    // The Latin-1 names are built once for every type number up to SceneCnt and kept in a static
    // vector. This matters because the returned QLatin1String only points into that storage.
    static const QVector<QByteArray> names = [] {
        QVector<QByteArray> result;
        for (int number = 0; number <= ControlTypes::SceneCnt; ++number)
            result.append(ControlTypes::elementOfType(number).toLatin1());
        return result;
    }();
    // Any number outside the table gives an empty name, which callers take as no element.
    if (type < 0 || type >= names.size())
        return QLatin1String();
    const QByteArray &name = names.at(type);
    return QLatin1String(name.constData(), name.size());
}

// The streaming counterpart of writeScenes(), used by pageText().
void appendScenes(XML::ElementWriter &out, const BaseRoomV1 *page, QLatin1String elementName)
{
    for (const QString &scene : page->scenes()) {
        out.startElement(elementName);
        out.attribute(QLatin1String("textB"), scene);
        out.endElement();
    }
}

void appendControls(XML::ElementWriter &out, const BaseRoomV1 *page)
{
    // Controls go out in the page's order. Removed ones, Base records and types without an element
    // name are skipped. A type with no attribute table gets an element without attributes.
    for (const BaseControlV1 *control : page->controls()) {
        const int type = control->controlType();
        if (control->isRemoved() || type == ControlTypes::Base)
            continue;
        const QLatin1String name = elementName(type);
        if (name.isEmpty())
            continue;
        out.startElement(name);
        if (const ControlAttributes::Table *table = ControlAttributes::forType(type))
            table->write(control, out);
        out.endElement();
    }
}

// Every child of a room is handed on; readControlElement() decides what each becomes and returns
// nothing for names that are not records.
void readChildren(const NodeElement &element, BaseRoomV1 *page)
{
    for (const NodeElementPtr &child : element.children())
        PageFile::readControl(child, page);
}

// A child element of a control: the image sequence of a boolcnt, the items of a scenecnt.
void readControlChild(BaseControlV1 *control, const QStringRef &name, const ElementAttributes &child)
{
    // A control whose type has no table ignores its children.
    if (const ControlAttributes::Table *table = ControlAttributes::forType(control->controlType()))
        table->readChild(control, name, child);
}

// The record (or scene name) an element describes, appended to the page; null when no record.
template <class Name> BaseControlV1 *readControlElement(const Name &name, const ElementAttributes &in, BaseRoomV1 *page)
{
    // Unknown names and Base give no record.
    const int type = ControlTypes::typeOfElement(name);
    if (type == ControlTypes::None || type == ControlTypes::Base)
        return nullptr;
    if (type == ControlTypes::Scene) {
        // Scene names belong to the lighting and heating trees only.
        if (page->projectKind() == BaseRoomV1::LIGHT || page->projectKind() == BaseRoomV1::HEAT)
            page->addScene(in.value(QLatin1String("textB")).toString());
        // In other project kinds the scene name is dropped. Either way no record comes back, so in
        // a streamed file the element's children get an Ignored frame.
        return nullptr;
    }
    // A type that create() cannot build gives no record.
    BaseControlV1 *control = ControlTypes::create(type);
    if (!control)
        return nullptr;
    // Before the numbers are read: lamp and heat numbers become addresses from these.
    if (auto *record = dynamic_cast<DynamicControlV1 *>(control))
        record->setAddressing(page->addressing());
    if (const ControlAttributes::Table *table = ControlAttributes::forType(type))
        table->read(control, in);
    // The page receives the record only after all its fields are read.
    page->appendControl(control);
    return control;
}

// One streaming pass over a page file straight into the model. Gives exactly what parsing into
// an element tree and reading that would give, without building the tree: page files are by far
// the largest input at start-up. False when the text is malformed (the caller then keeps nothing).
bool streamPageFile(QXmlStreamReader &reader, MainStructV1 *root, bool *tooManyControls)
{
    // What an open element is; it decides how that element's children are read. Ignored marks
    // elements whose whole subtree is skipped.
    enum Kind
    {
        Root,
        Floor,
        Room,
        Control,
        Ignored
    };
    // One entry per open element: its kind, the page it is or belongs to, and for a control its
    // record.
    struct Frame
    {
        Kind kind;
        BaseRoomV1 *page;
        BaseControlV1 *control;
    };
    // Mirrors the reader's open elements. Every StartElement pushes exactly one frame, Ignored
    // ones included, so each EndElement pops its own.
    QVector<Frame> stack;
    bool seenRoot = false;
    // Every floor and room takes the root's project kind, as the caller set it before the pass.
    const int kind = root->projectKind();
    // Refuses a new record once the page already holds MaxControlsPerPage; scenes and unknown
    // names are not counted. The raised error makes the pass return false, and the flag lets the
    // caller tell this refusal from malformed text.
    const auto readControl = [&reader, tooManyControls](const QStringRef &name, const ElementAttributes &in,
                                                        BaseRoomV1 *page) {
        const int type = ControlTypes::typeOfElement(name);
        if (type != ControlTypes::None && type != ControlTypes::Base && type != ControlTypes::Scene &&
            page->controls().size() >= PageFile::MaxControlsPerPage) {
            *tooManyControls = true;
            reader.raiseError(QStringLiteral("more than %1 controls on one page").arg(PageFile::MaxControlsPerPage));
            return static_cast<BaseControlV1 *>(nullptr);
        }
        return readControlElement(name, in, page);
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        // Text, comments, processing instructions and the document start carry nothing for the
        // model.
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Uses the same depth limit as XmlDocument's tree reader: once MaxDepth frames are open,
        // the next start tag fails the pass.
        if (stack.size() >= XML::XmlDocument::MaxDepth) {
            reader.raiseError(QStringLiteral("elements nested too deeply"));
            break;
        }
        const QStringRef name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        const ElementAttributes in(attributes);
        // The first start element must be subsystems; any other name fails at once, without
        // raising a reader error.
        if (!seenRoot) {
            seenRoot = true;
            if (name != QLatin1String("subsystems"))
                return false;
            rootAttributes().read(root, in);
            stack.append({Root, root, nullptr});
            continue;
        }
        if (stack.isEmpty()) {
            // A second top-level element: not well-formed; the reader reports it.
            stack.append({Ignored, nullptr, nullptr});
            continue;
        }
        const Frame parent = stack.last();
        Frame frame{Ignored, nullptr, nullptr};
        switch (parent.kind) {
        // Under the root, glscene is a scene name and floor opens a floor page. Anything else is
        // tried as a control, and a name that is none of these leaves an Ignored frame.
        case Root:
            if (name == QLatin1String("glscene")) {
                root->addScene(in.value(QLatin1String("textB")).toString());
            } else if (name == QLatin1String("floor")) {
                // The floor is appended before its attributes are read, so appendFloor() hands it
                // the root's addressing first.
                auto *floor = new FloorStructV1;
                floor->setProjectKind(kind);
                root->appendFloor(floor);
                pageAttributes().read(floor, in);
                frame = {Floor, floor, nullptr};
            } else if (BaseControlV1 *control = readControl(name, in, root)) {
                frame = {Control, root, control};
            }
            break;
        case Floor:
            if (name == QLatin1String("room")) {
                auto *room = new RoomStructV1;
                room->setProjectKind(kind);
                static_cast<FloorStructV1 *>(parent.page)->appendRoom(room);
                pageAttributes().read(room, in);
                frame = {Room, room, nullptr};
            } else if (BaseControlV1 *control = readControl(name, in, parent.page)) {
                frame = {Control, parent.page, control};
            }
            break;
        // Under a room only controls are read; no page opens below a room.
        case Room:
            if (BaseControlV1 *control = readControl(name, in, parent.page))
                frame = {Control, parent.page, control};
            break;
        // Children of a control go to its table. Their own children get Ignored frames and are
        // skipped.
        case Control:
            readControlChild(parent.control, name, in);
            break;
        case Ignored:
            break;
        }
        stack.append(frame);
    }
    // A text with no start element at all, or with any reader error (including those raised
    // above), is refused.
    return seenRoot && !reader.hasError();
}

} // namespace

// Never returns null. On any failure the caller gets an empty root with the right kind, file name
// and addressing, and owns the root either way.
MainStructV1 *PageFile::readPageFile(const QString &folder, const QString &fileName,
                                     const ControlAddressing &addressing)
{
    auto *root = new MainStructV1;
    root->setProjectKind(MainStructV1::kindOfFile(fileName));
    root->setFileName(fileName);
    root->setAddressing(addressing);

    const QString path = folder + QLatin1Char('/') + fileName;
    QFile file;
    // The size is checked before reading, so an oversized file is never loaded into memory. A
    // missing or refused path also gives the empty root.
    if (PathGuard::openForRead(file, path) != PathGuard::Open::Opened || file.size() > MaxFileSize) {
        qCDebug(lcProject) << "page file not readable:" << path;
        return root;
    }
    const QByteArray data = PathGuard::readBounded(file, MaxFileSize);
    file.close();
    // The shape bounds run before the parser sees the bytes. The size is checked again on the
    // bytes actually read, since the file can change after size() was asked.
    const QString tooMuch = MarkupLimits::check(data);
    if (!tooMuch.isEmpty() || data.size() > MaxFileSize) {
        qCWarning(lcProject).noquote() << "page file" << path << "refused: it holds"
                                       << (tooMuch.isEmpty() ? QStringLiteral("too many bytes") : tooMuch);
        return root;
    }
    QXmlStreamReader reader(data);
    bool tooManyControls = false;
    if (!streamPageFile(reader, root, &tooManyControls)) {
        if (tooManyControls)
            qCWarning(lcProject).noquote() << "page file" << path << "refused: it holds" << reader.errorString();
        else
            qCDebug(lcProject) << "page file malformed or not a page file:" << path;
        // Nothing of a broken file is kept, as if it had not parsed at all.
        delete root;
        // The fresh root repeats the setup at the top, so kind, file name and addressing survive
        // the refusal.
        root = new MainStructV1;
        root->setProjectKind(MainStructV1::kindOfFile(fileName));
        root->setFileName(fileName);
        root->setAddressing(addressing);
    }
    return root;
}

// Fills an existing root from a parsed tree. Nothing happens for a null tree or root, or for a
// root element not named subsystems. Unlike the streamed path, it applies no control count or
// depth limit of its own.
void PageFile::readPageTree(const NodeElementPtr &rootElement, MainStructV1 *root)
{
    if (!rootElement || !root || rootElement->name() != QLatin1String("subsystems"))
        return;
    rootAttributes().read(root, ElementAttributes(*rootElement));

    const int kind = root->projectKind();
    // Uses the same dispatch as streamPageFile() (glscene, floor, else a control), and null
    // children are skipped.
    for (const NodeElementPtr &child : rootElement->children()) {
        if (!child)
            continue;
        const QString &name = child->name();
        if (name == QLatin1String("glscene")) {
            root->addScene(child->text(QStringLiteral("textB")));
        } else if (name == QLatin1String("floor")) {
            auto *floor = new FloorStructV1;
            floor->setProjectKind(kind);
            // The floor is appended before its attributes are read, so it gets the root's
            // addressing first.
            root->appendFloor(floor);
            pageAttributes().read(floor, ElementAttributes(*child));
            for (const NodeElementPtr &floorChild : child->children()) {
                if (!floorChild)
                    continue;
                if (floorChild->name() == QLatin1String("room")) {
                    auto *room = new RoomStructV1;
                    room->setProjectKind(kind);
                    floor->appendRoom(room);
                    pageAttributes().read(room, ElementAttributes(*floorChild));
                    readChildren(*floorChild, room);
                } else {
                    // Any other child of a floor is read as a control, and readControlElement()
                    // decides what it becomes.
                    readControl(floorChild, floor);
                }
            }
        } else {
            readControl(child, root);
        }
    }
}

// Reads one control and its direct children; deeper descendants are not read. A null element or
// page gives null.
BaseControlV1 *PageFile::readControl(const NodeElementPtr &element, BaseRoomV1 *page)
{
    if (!element || !page)
        return nullptr;
    BaseControlV1 *control = readControlElement(element->name(), ElementAttributes(*element), page);
    if (!control)
        return nullptr;
    for (const NodeElementPtr &child : element->children()) {
        if (!child)
            continue;
        // Kept in a local variable because the QStringRef below only points into this string.
        const QString name = child->name();
        readControlChild(control, QStringRef(&name), ElementAttributes(*child));
    }
    return control;
}

// Returns a null pointer for a null control, a type without an element name, or Base. Removed
// controls are not checked here; writeControls() skips them.
XML::NodeElementPtr PageFile::controlElement(const BaseControlV1 *control)
{
    if (!control)
        return {};
    const QString name = ControlTypes::elementOfType(control->controlType());
    if (name.isEmpty() || control->controlType() == ControlTypes::Base)
        return {};
    NodeElementPtr element = NodeElement::create(name);
    if (const ControlAttributes::Table *table = ControlAttributes::forType(control->controlType()))
        table->write(control, *element);
    return element;
}

void PageFile::writeControls(const NodeElementPtr &parentElement, const BaseRoomV1 *page)
{
    if (!parentElement || !page)
        return;
    for (const BaseControlV1 *control : page->controls()) {
        if (control->isRemoved())
            continue;
        if (NodeElementPtr element = controlElement(control))
            parentElement->appendChild(element);
    }
}

// The element-tree form of pageText(), with the same order and the same skipping of removed
// floors, rooms and controls. A null root gives a bare subsystems element.
XML::NodeElementPtr PageFile::pageTree(const MainStructV1 *root)
{
    NodeElementPtr element = NodeElement::create(QStringLiteral("subsystems"));
    if (!root)
        return element;
    rootAttributes().write(root, *element);
    // The root writes its scenes as glscene, while floors and rooms write them as scene, matching
    // what the readers expect at each level.
    writeScenes(*element, root, QStringLiteral("glscene"));
    writeControls(element, root);
    for (const FloorStructV1 *floor : root->floors()) {
        // A removed floor is left out together with all its rooms and controls.
        if (floor->isRemoved())
            continue;
        NodeElementPtr floorElement = element->addChild(QStringLiteral("floor"));
        pageAttributes().write(floor, *floorElement);
        writeScenes(*floorElement, floor, QStringLiteral("scene"));
        writeControls(floorElement, floor);
        for (const RoomStructV1 *room : floor->rooms()) {
            if (room->isRemoved())
                continue;
            NodeElementPtr roomElement = floorElement->addChild(QStringLiteral("room"));
            pageAttributes().write(room, *roomElement);
            writeScenes(*roomElement, room, QStringLiteral("scene"));
            writeControls(roomElement, room);
        }
    }
    return element;
}

QByteArray PageFile::pageText(const MainStructV1 *root)
{
    // Reserves the estimated size up front. A null root writes a bare subsystems element with
    // nothing reserved.
    XML::ElementWriter out(root ? expectedSize(root) : 0);
    out.startElement(QLatin1String("subsystems"));
    if (!root)
        return out.finish();
    rootAttributes().write(root, out);
    appendScenes(out, root, QLatin1String("glscene"));
    appendControls(out, root);
    for (const FloorStructV1 *floor : root->floors()) {
        if (floor->isRemoved())
            continue;
        out.startElement(QLatin1String("floor"));
        pageAttributes().write(floor, out);
        appendScenes(out, floor, QLatin1String("scene"));
        appendControls(out, floor);
        for (const RoomStructV1 *room : floor->rooms()) {
            if (room->isRemoved())
                continue;
            out.startElement(QLatin1String("room"));
            pageAttributes().write(room, out);
            appendScenes(out, room, QLatin1String("scene"));
            appendControls(out, room);
            out.endElement();
        }
        out.endElement();
    }
    return out.finish();
}

bool PageFile::writePageFile(const MainStructV1 *root, const QString &folder, const QString &fileName)
{
    if (!root)
        return false;
    // Joins folder and file name with '/'; a null root writes nothing and returns false.
    return XML::XmlDocument::writeText(folder + QLatin1Char('/') + fileName, pageText(root));
}

// These wrappers run the attribute codecs on a whole string, so other code converts values exactly
// as the page files do. The QStringRef only lives for the call.
bool PageFile::toBool(const QString &text)
{
    return AttributeCodec::Boolean::decode(QStringRef(&text));
}

QString PageFile::fromBool(bool value)
{
    return AttributeCodec::Boolean::encode(value);
}

QString PageFile::fromDouble(double value)
{
    return AttributeCodec::Real::encode(value);
}

int PageFile::toTypeD(const QString &text)
{
    return AttributeCodec::TypeD::decode(QStringRef(&text));
}

QString PageFile::fromTypeD(int typeD)
{
    return AttributeCodec::TypeD::encode(typeD);
}

int PageFile::toTextAlign(const QString &text)
{
    return AttributeCodec::TextAlign::decode(QStringRef(&text));
}

QString PageFile::fromTextAlign(int align)
{
    return AttributeCodec::TextAlign::encode(align);
}
