#pragma once

// The attributes one kind of record keeps in a page file, in the order they are read: name, field, encoding
// and what a missing attribute reads as. The reader and the writer both go through the table, so an attribute
// is listed once. Tables are built once and shared read-only; any thread.
//
//   using F = AttributeTable<BaseControlV1>;
//   F::field<AttributeCodec::Integer, &LightControlV1::lmpNumber, &LightControlV1::setLmpNumber>("lmpNumber")
//
// Reading sets every field in table order (a field may depend on one read before it: a palette's own address
// before its lamp number); writing writes every field the table does not mark read-only, into an element of a
// tree or straight into a file's text (in name order there, as a tree's element lists its attributes).

#include "attributecodec.h"
#include "elementattributes.h"
#include "elementwriter.h"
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
        // The same value appended to a text being written; null with write.
        void (*append)(const Record *record, XML::ElementWriter &out) = nullptr;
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
    // The same children written straight into a text, in the same order and with the same attributes.
    using AppendChildren = void (*)(const Record *record, XML::ElementWriter &out);

    AttributeTable(std::initializer_list<Attribute> attributes, ReadChild readChild = nullptr,
                   WriteChildren writeChildren = nullptr, AppendChildren appendChildren = nullptr)
        : m_attributes(attributes), m_readChild(readChild), m_writeChildren(writeChildren),
          m_appendChildren(appendChildren)
    {
        sortNames();
    }
    // Another table's attributes first, then these.
    AttributeTable(const AttributeTable &first, std::initializer_list<Attribute> more)
        : m_attributes(first.m_attributes), m_readChild(first.m_readChild), m_writeChildren(first.m_writeChildren),
          m_appendChildren(first.m_appendChildren)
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
        attribute.append = [](const Record *record, XML::ElementWriter &out) {
            Codec::append(out, std::invoke(Get, static_cast<const ClassOf<decltype(Set)> *>(record)));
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

    // The attributes and children of an element just started, as write gives them to a tree element that is
    // written out: in name order, the last of a repeated name winning.
    void write(const Record *record, XML::ElementWriter &out) const
    {
        for (const int index : m_written) {
            const Attribute &attribute = m_attributes[index];
            out.beginAttribute(attribute.name);
            attribute.append(record, out);
            out.endAttribute();
        }
        if (m_appendChildren)
            m_appendChildren(record, out);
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

        // A tree element keeps one value per name, the last set, and lists its attributes by name.
        m_written.clear();
        for (int index = 0; index < int(m_attributes.size()); ++index) {
            if (m_attributes[index].write)
                m_written.push_back(index);
        }
        std::stable_sort(m_written.begin(), m_written.end(), [this](int a, int b) {
            return QString(m_attributes[a].name) < QString(m_attributes[b].name);
        });
        const auto sameName = [this](int a, int b) { return m_attributes[a].name == m_attributes[b].name; };
        std::vector<int> lastOfEachName;
        for (std::size_t i = 0; i < m_written.size(); ++i) {
            if (i + 1 < m_written.size() && sameName(m_written[i], m_written[i + 1]))
                continue;
            lastOfEachName.push_back(m_written[i]);
        }
        m_written.swap(lastOfEachName);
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
    // The attributes written, by name, one per name.
    std::vector<int> m_written;
    ReadChild m_readChild = nullptr;
    WriteChildren m_writeChildren = nullptr;
    AppendChildren m_appendChildren = nullptr;
};
