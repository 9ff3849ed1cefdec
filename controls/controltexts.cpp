#include "controltexts.h"

#include "nlocale.h"
#include "nresources.h"

#include <QPointer>

namespace {

QPointer<NLocale> &installed()
{
    static QPointer<NLocale> catalogue;
    return catalogue;
}

NLocale *builtin()
{
    static NLocale *english = [] {
        NResources::init();
        auto *locale = new NLocale;
        locale->setLanguage(QStringLiteral("en_US"));
        return locale;
    }();
    return english;
}

} // namespace

void ControlTexts::setCatalogue(NLocale *catalogue)
{
    installed() = catalogue;
}

NLocale *ControlTexts::catalogue()
{
    return installed() ? installed().data() : builtin();
}

QString ControlTexts::text(int id)
{
    return catalogue()->text(id);
}

QString ControlTexts::language()
{
    return catalogue()->language();
}
