#include "nfonts.h"

#include "applogging.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct Slot
{
    int pixelSize;
    int weight;
};

// Slots 1 and 2 are the same face; screens pick them by role, not by look.
constexpr Slot kSlots[] = {
    {12, QFont::Normal}, {24, QFont::Normal}, {24, QFont::Normal}, {24, QFont::Bold},
    {18, QFont::Normal}, {12, QFont::Bold},   {12, QFont::Normal},
};

const char *const kFamily = "Arial";

// Where Debian's fonts-liberation puts the faces that stand in for Arial.
const char *const kLiberationDirs[] = {
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/liberation2",
};

} // namespace

NFonts::NFonts(QObject *parent) : QObject(parent)
{
    registerFonts();
    int slot = 0;
    for (const Slot &s : kSlots) {
        QFont f{QString::fromLatin1(kFamily)};
        f.setPixelSize(s.pixelSize);
        f.setWeight(s.weight);
        // Without a real Arial the match must land on a metric-compatible sans face, never a serif one.
        f.setStyleHint(QFont::SansSerif);
        m_fonts.insert(slot++, f);
    }
}

NFonts::~NFonts() = default;

QFont NFonts::font(int slot) const
{
    return m_fonts.value(slot, QFont());
}

int NFonts::count() const
{
    return m_fonts.size();
}

void NFonts::registerFonts()
{
    static bool done = false;
    // The font database needs the application object; a call before it exists is retried by the next one.
    if (done || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    done = true;

    // fontconfig normally maps Arial to Liberation Sans by its metric aliases; when the families are not known
    // to the database at all (a minimal image), load the faces and tell Qt which family stands in for Arial.
    if (QFontDatabase().families().contains(QLatin1String("Liberation Sans"))) {
        QFont::insertSubstitution(QLatin1String(kFamily), QStringLiteral("Liberation Sans"));
        return;
    }
    bool loaded = false;
    for (const char *dirName : kLiberationDirs) {
        const QDir dir{QString::fromLatin1(dirName)};
        const QStringList files = dir.entryList({QStringLiteral("LiberationSans-*.ttf")}, QDir::Files);
        for (const QString &file : files) {
            if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
                loaded = true;
        }
    }
    if (loaded)
        QFont::insertSubstitution(QLatin1String(kFamily), QStringLiteral("Liberation Sans"));
    else
        qCWarning(lcApp) << "Liberation Sans not found; \"Arial\" falls back to the platform's sans face";
}
