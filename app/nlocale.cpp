/*
 * Loads the language catalogue. setLanguage turns a name into a resource path through
 * catalogueFile, where an empty name or "system" means the platform locale's name. readCatalogue
 * then parses that XML file into id-to-text pairs. The parsed texts and the name replace the
 * current ones only on success, which also emits changedLocale. The lookup methods all read
 * m_texts.
 */
#include "nlocale.h"

#include "applogging.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// catalogueFile appends the name and ".xml" to this folder, so "en_US" becomes
// ":/resources/locale/en_US.xml".
const char *const kCataloguePrefix = ":/resources/locale/";

// Catalogues are small; anything larger is not one of ours and is not worth parsing.
constexpr qint64 kMaxCatalogueBytes = 4 * 1024 * 1024;

bool readCatalogue(const QString &fileName, QHash<int, QString> *texts)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp) << "no catalogue" << fileName;
        return false;
    }
    if (file.size() > kMaxCatalogueBytes) {
        qCWarning(lcApp) << "catalogue too large" << fileName;
        return false;
    }

    QXmlStreamReader xml(&file);
    // The root must be a locale element, and only its direct children are examined.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("locale")) {
        qCWarning(lcApp) << "not a catalogue" << fileName;
        return false;
    }
    // Each child is skipped to its end tag after reading, so elements other than string, and
    // anything nested inside them, are ignored.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("string")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            bool ok = false;
            const int id = attributes.value(QLatin1String("id")).toInt(&ok);
            // The reader turns the character references 13 and 10 back into the CR LF the screens expect.
            const QString text = attributes.value(QLatin1String("text")).toString();
            // Entries with a non-numeric id or empty text are dropped, and a repeated id keeps its
            // last text because insert overwrites.
            if (ok && !text.isEmpty())
                texts->insert(id, text);
        }
        xml.skipCurrentElement();
    }
    // An XML error fails the whole load even after entries were read, and those entries stay in
    // the caller's local hash only.
    if (xml.hasError()) {
        qCWarning(lcApp) << "malformed catalogue" << fileName << xml.errorString() << "at line" << xml.lineNumber();
        return false;
    }
    return true;
}

} // namespace

NLocale::NLocale(QObject *parent) : TextCatalogue(parent) {}

NLocale::~NLocale() = default;

bool NLocale::setLanguage(const QString &name)
{
    m_texts.clear();

    const bool followsSystem = name.isEmpty() || name == QLatin1String("system");
    // The platform name is resolved here only to find the file, while m_language below stores the
    // name as passed.
    const QString fileName = catalogueFile(followsSystem ? systemLanguage() : name);
    if (fileName.isEmpty()) {
        qCWarning(lcApp) << "rejected language name" << name;
        return false;
    }

    QHash<int, QString> texts;
    if (!readCatalogue(fileName, &texts))
        return false;

    m_texts = texts;
    m_language = name;
    emit changedLocale(m_language);
    return true;
}

QString NLocale::language() const
{
    return m_language;
}

QString NLocale::text(int id) const
{
    return m_texts.value(id);
}

bool NLocale::contains(int id) const
{
    return m_texts.contains(id);
}

QList<int> NLocale::ids() const
{
    QList<int> ids = m_texts.keys();
    // QHash keys come in no fixed order, so sorting returns the ids ascending.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int NLocale::count() const
{
    return m_texts.size();
}

QString NLocale::systemLanguage()
{
    return QLocale::system().name();
}

QString NLocale::catalogueFile(const QString &name)
{
    // The name comes from a project's settings file: it must not be able to walk out of the catalogue folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_@-]{1,64}$"));
    // The pattern allows 1 to 64 letters, digits, underscores, @ and hyphens, with no slash or
    // dot, so "../x" returns an empty string.
    if (!plainName.match(name).hasMatch())
        return QString();
    return QLatin1String(kCataloguePrefix) + name + QLatin1String(".xml");
}
