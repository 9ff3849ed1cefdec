/*
 * Chooses the TextCatalogue that serves the control widgets: an installed one held through a
 * QPointer, or a built-in English one. catalogue() checks the QPointer on every call, so a
 * destroyed catalogue falls back to English without any unregistration step.
 */
#include "controltexts.h"

#include "textcatalogue.h"

#include <QHash>
#include <QPointer>

namespace {

// The widgets' own texts in English, as the application's English catalogue words them; line breaks as CR LF.
class BuiltinCatalogue : public TextCatalogue
{
public:
    // This is a fixed table from text id to English text; it is never changed after construction.
    BuiltinCatalogue()
        : m_texts{
              {61011, QStringLiteral("no\r\nconnection")},
              {61104, QStringLiteral("Add\r\nitem")},
              {61105, QStringLiteral("Delete\r\nitem")},
              {61106, QStringLiteral("Item\r\nproperties")},
              {61140, QStringLiteral("ECO mode")},
              {61141, QStringLiteral("Enable all")},
              {61142, QStringLiteral("Disable all")},
              {61143, QStringLiteral("Save scene")},
              {61144, QStringLiteral("Dependencies")},
              {61180, QStringLiteral("update...")},
              {61181, QStringLiteral("Wind: ")},
              {61182, QStringLiteral("m/s")},
              {61183, QStringLiteral("Relwet: ")},
              {61184, QStringLiteral("Presure: ")},
              {61185, QStringLiteral("mm Hg")},
              {61186, QStringLiteral("Feel like: ")},
              {61187, QString::fromUtf8("\xc2\xb0" "C")},
              {61188, QStringLiteral("updated in ")},
              {61192, QStringLiteral("Scene")},
          }
    {
    }

    // An id missing from the table gives an empty string through QHash::value.
    QString text(int id) const override { return m_texts.value(id); }
    QString language() const override { return QStringLiteral("en_US"); }
    QList<int> ids() const { return m_texts.keys(); }

private:
    const QHash<int, QString> m_texts;
};

QPointer<TextCatalogue> &installed()
{
    // QPointer becomes null on its own when the installed catalogue object is destroyed.
    static QPointer<TextCatalogue> catalogue;
    return catalogue;
}

BuiltinCatalogue &builtin()
{
    // The built-in catalogue is created on first use and lives until the process ends, so its
    // address stays valid.
    static BuiltinCatalogue english;
    return english;
}

} // namespace

void ControlTexts::setCatalogue(TextCatalogue *catalogue)
{
    installed() = catalogue;
}

TextCatalogue *ControlTexts::catalogue()
{
    TextCatalogue *catalogue = installed().data();
    // The fallback ensures callers never receive null.
    return catalogue ? catalogue : &builtin();
}

QString ControlTexts::text(int id)
{
    return catalogue()->text(id);
}

QString ControlTexts::language()
{
    return catalogue()->language();
}

QList<int> ControlTexts::builtinIds()
{
    // QHash gives its keys in no particular order.
    return builtin().ids();
}
