#pragma once

// The attributes one kind of record keeps in a page file, in the order they are read: name, field, encoding
// and what a missing attribute reads as. The reader and the writer both go through the table, so an attribute
// is listed once. Tables are built once and shared read-only; any thread.
//
//   using F = AttributeTable<BaseControlV1>;
//   F::field<AttributeCodec::Integer, &LightControlV1::lmpNumber, &LightControlV1::setLmpNumber>("lmpNumber")
//
// Reading sets every field in table order (a field may depend on one read before it: a palette's own address
// before its lamp number); writing writes every field the table does not mark read-only.

#include "attributecodec.h"
#include "elementattributes.h"
#include "nodeelement.h"

#include <QLatin1String>
#include <QString>
#include <QStringRef>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <vector>

template <class Record> class AttributeTable
{
public:
    struct Attribute
    {
        // What the attribute reads as when the element leaves it out.
        enum class Absent
        {
            Empty,     // as empty text: "", 0, 0.0, false, or the encoding's own fallback
            Text,      // as the text in fallbackText
            Unchanged, // the record keeps its value
            SameAs     // as the attribute named in fallbackName
        };

        QLatin1String name;
        void (*read)(Record *record, const QStringRef &text) = nullptr;
        // Null for an attribute that is read but never written.
        QString (*write)(const Record *record) = nullptr;
        Absent absent = Absent::Empty;
        QString fallbackText;
        QLatin1String fallbackName;

        Attribute whenAbsent(const char *text) const
        {
            Attribute copy = *this;
            copy.absent = Absent::Text;
            copy.fallbackText = QString::fromLatin1(text);
            return copy;
        }
        Attribute unchangedWhenAbsent() const
        {
            Attribute copy = *this;
            copy.absent = Absent::Unchanged;
            return copy;
        }
        Attribute sameAsWhenAbsent(const char *attributeName) const
        {
            Attribute copy = *this;
            copy.absent = Absent::SameAs;
            copy.fallbackName = QLatin1String(attributeName);
            return copy;
        }
    };

    // A child element of a record (an image of a sequence, an item of a list), and writing them all back.
    using ReadChild = void (*)(Record *record, const QStringRef &name, const ElementAttributes &child);
    using WriteChildren = void (*)(const Record *record, XML::NodeElement &element);

    AttributeTable(std::initializer_list<Attribute> attributes, ReadChild readChild = nullptr,
                   WriteChildren writeChildren = nullptr)
        : m_attributes(attributes), m_readChild(readChild), m_writeChildren(writeChildren)
    {
        sortNames();
    }
    // Another table's attributes first, then these.
    AttributeTable(const AttributeTable &first, std::initializer_list<Attribute> more)
        : m_attributes(first.m_attributes), m_readChild(first.m_readChild), m_writeChildren(first.m_writeChildren)
    {
        m_attributes.insert(m_attributes.end(), more.begin(), more.end());
        sortNames();
    }

    // A field with its getter and setter: members of one record class (the setter's), or for the getter a
    // function of a const pointer to that class.
    template <class Codec, auto Get, auto Set> static Attribute field(const char *name)
    {
        Attribute attribute = readOnly<Codec, Set>(name);
        attribute.write = [](const Record *record) {
            return Codec::encode(std::invoke(Get, static_cast<const ClassOf<decltype(Set)> *>(record)));
        };
        return attribute;
    }

    // A field that is read from the file but never written to it.
    template <class Codec, auto Set> static Attribute readOnly(const char *name)
    {
        Attribute attribute;
        attribute.name = QLatin1String(name);
        attribute.read = [](Record *record, const QStringRef &text) {
            std::invoke(Set, static_cast<ClassOf<decltype(Set)> *>(record), Codec::decode(text));
        };
        return attribute;
    }

    const std::vector<Attribute> &attributes() const { return m_attributes; }

    void read(Record *record, const ElementAttributes &in) const
    {
        // Looked up in name order, the order the writer gives them, then set in table order.
        const int count = int(m_attributes.size());
        QVarLengthArray<QStringRef, InlineAttributes> texts(count);
        QVarLengthArray<bool, InlineAttributes> found(count);
        for (const int index : m_byName)
            found[index] = in.find(m_attributes[index].name, &texts[index]);
        for (int index = 0; index < count; ++index) {
            const Attribute &attribute = m_attributes[index];
            if (found[index]) {
                attribute.read(record, texts[index]);
                continue;
            }
            switch (attribute.absent) {
            case Attribute::Absent::Empty:
                attribute.read(record, QStringRef());
                break;
            case Attribute::Absent::Text:
                attribute.read(record, QStringRef(&attribute.fallbackText));
                break;
            case Attribute::Absent::Unchanged:
                break;
            case Attribute::Absent::SameAs:
                attribute.read(record, in.value(attribute.fallbackName));
                break;
            }
        }
    }

    void readChild(Record *record, const QStringRef &name, const ElementAttributes &child) const
    {
        if (m_readChild)
            m_readChild(record, name, child);
    }

    void write(const Record *record, XML::NodeElement &element) const
    {
        for (const Attribute &attribute : m_attributes) {
            if (attribute.write)
                element.setAttribute(attribute.name, attribute.write(record));
        }
        if (m_writeChildren)
            m_writeChildren(record, element);
    }

private:
    // Room for the longest table without touching the heap.
    static constexpr int InlineAttributes = 32;

    void sortNames()
    {
        m_byName.resize(m_attributes.size());
        std::iota(m_byName.begin(), m_byName.end(), 0);
        std::sort(m_byName.begin(), m_byName.end(),
                  [this](int a, int b) { return QString(m_attributes[a].name) < QString(m_attributes[b].name); });
    }

    // The class a setter belongs to: the table's records are cast to it.
    template <class Setter> struct SetterClass;
    template <class Class, class Value> struct SetterClass<void (Class::*)(Value)>
    {
        using Type = Class;
    };
    template <class Setter> using ClassOf = typename SetterClass<Setter>::Type;

    std::vector<Attribute> m_attributes;
    // Indices into m_attributes by name, as a written element lists them.
    std::vector<int> m_byName;
    ReadChild m_readChild = nullptr;
    WriteChildren m_writeChildren = nullptr;
};
