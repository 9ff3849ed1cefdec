/*
 * Translates between system page names and their numbers through one constant table, scanned in
 * order in both directions. For example, "subst" gives 100 and "Main" gives none. 111 gives an
 * empty name because none has no entry; if a number appeared twice, the first entry would win.
 */
#include "roomconstantsv1.h"

#include <iterator>

namespace {

struct FormName
{
    int number;
    const char *text;
};

constexpr FormName formNames[] = {
    {RoomConstantsV1::info, "info"},
    {RoomConstantsV1::secure, "secure"},
    {RoomConstantsV1::settings, "settings"},
    {RoomConstantsV1::alerts, "alerts"},
    {RoomConstantsV1::connection, "connection"},
    {RoomConstantsV1::exit, "exit"},
    {RoomConstantsV1::scenes, "scenes"},
    {RoomConstantsV1::main, "main"},
    {RoomConstantsV1::light, "light"},
    {RoomConstantsV1::heat, "heat"},
    {RoomConstantsV1::subst, "subst"},
    {RoomConstantsV1::back, "back"},
    {RoomConstantsV1::menu, "menu"},
};

} // namespace

int RoomConstantsV1::formNumber(const QString &text)
{
    for (const FormName &entry : formNames) {
        if (text == QLatin1String(entry.text))
            return entry.number;
    }
    return none;
}

QString RoomConstantsV1::formName(int number)
{
    for (const FormName &entry : formNames) {
        if (entry.number == number)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}
