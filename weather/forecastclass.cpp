/*
 * Reads the first forecast of a weather informer's XML answer into a Forecast value. The static
 * parse checks the document and walks one fixed chain of first child elements. It builds a fresh
 * Forecast that carries over only the city name and id, and writes it back only when the whole
 * walk succeeded. The member parse applies this to the object's own forecast, whose city setCity
 * fills in beforehand.
 */
#include "forecastclass.h"

#include "weatherlogging.h"
#include "xmldocument.h"

namespace {

// The first child element, if it has the expected name and children of its own; the informer's
// answer is accepted only along this one path.
XML::NodeElementPtr firstChildNamed(const XML::NodeElementPtr &parent, const QString &name)
{
    // A null or childless parent gives a null result, which the next call accepts as its parent. A
    // break anywhere in the chain therefore shows up as a null at the end.
    if (!parent || parent->children().isEmpty())
        return {};
    const XML::NodeElementPtr child = parent->children().constFirst();
    if (!child || child->name() != name || child->children().isEmpty())
        return {};
    return child;
}

// A missing or unreadable attribute counts as 0, as the informer leaves out what it does not know.
int number(const XML::NodeElementPtr &element, const char *attribute)
{
    // Whitespace is trimmed before conversion, so " 12 " reads as 12, while "12.5" reads as 0.
    return element->text(QLatin1String(attribute)).trimmed().toInt();
}

} // namespace

bool ForecastClass::Forecast::operator==(const Forecast &o) const
{
    // Compares every field, the city name and id included, so answers for two different cities are
    // unequal even when their weather matches.
    return name == o.name && cityId == o.cityId && day == o.day && month == o.month && year == o.year &&
           hour == o.hour && tod == o.tod && predict == o.predict && weekday == o.weekday &&
           cloudiness == o.cloudiness && precipitation == o.precipitation && rpower == o.rpower && spower == o.spower &&
           windMin == o.windMin && windMax == o.windMax && windDirection == o.windDirection &&
           pressureMax == o.pressureMax && pressureMin == o.pressureMin && heatMax == o.heatMax &&
           heatMin == o.heatMin && temperatureMax == o.temperatureMax && temperatureMin == o.temperatureMin &&
           relwetMax == o.relwetMax && relwetMin == o.relwetMin;
}

ForecastClass::ForecastClass(QObject *parent) : QObject(parent) {}

ForecastClass::~ForecastClass() = default;

void ForecastClass::setCity(const QString &name, const QString &cityId)
{
    m_forecast.name = name;
    m_forecast.cityId = cityId;
}

bool ForecastClass::parse(const QByteArray &document)
{
    // Passes m_forecast itself as the target; since the target is written only at the very end, a
    // failed parse leaves it unchanged.
    return parse(document, &m_forecast);
}

bool ForecastClass::parse(const QByteArray &document, Forecast *forecast)
{
    // A null target or an empty document fails at once, before any logging.
    if (!forecast || document.isEmpty())
        return false;
    XML::XmlDocument xml;
    if (!xml.readData(document)) {
        qCDebug(lcWeather) << "forecast is not well-formed XML";
        return false;
    }
    const XML::NodeElementPtr root = xml.root();
    if (!root || root->name() != QLatin1String("MMWEATHER") || root->children().isEmpty()) {
        qCDebug(lcWeather) << "forecast has no MMWEATHER root";
        return false;
    }
    const XML::NodeElementPtr report = firstChildNamed(root, QStringLiteral("REPORT"));
    const XML::NodeElementPtr town = firstChildNamed(report, QStringLiteral("TOWN"));
    const XML::NodeElementPtr first = firstChildNamed(town, QStringLiteral("FORECAST"));
    // This one check is enough because firstChildNamed returns null for a null parent, so a break
    // earlier in the chain arrives here.
    if (!first) {
        qCDebug(lcWeather) << "forecast does not follow MMWEATHER/REPORT/TOWN/FORECAST";
        return false;
    }

    // Everything below is read afresh: a value the new answer lacks must not survive from the last one.
    Forecast next;
    next.name = forecast->name;
    next.cityId = forecast->cityId;
    const QString sname = first->text(QStringLiteral("sname"));
    // The answer's sname replaces the configured name only when it is present and non-empty.
    if (!sname.isEmpty())
        next.name = sname;
    next.day = number(first, "day");
    next.month = number(first, "month");
    next.year = number(first, "year");
    next.hour = number(first, "hour");
    next.tod = number(first, "tod");
    next.predict = number(first, "predict");
    next.weekday = number(first, "weekday");

    // Unknown children are skipped. A repeated child, such as two WIND elements, overwrites the
    // earlier values, so the last one wins.
    for (const XML::NodeElementPtr &child : first->children()) {
        const QString name = child->name();
        if (name == QLatin1String("PHENOMENA")) {
            next.cloudiness = number(child, "cloudiness");
            next.precipitation = number(child, "precipitation");
            next.rpower = number(child, "rpower");
            next.spower = number(child, "spower");
        } else if (name == QLatin1String("PRESSURE")) {
            next.pressureMin = number(child, "min");
            next.pressureMax = number(child, "max");
        } else if (name == QLatin1String("TEMPERATURE")) {
            next.temperatureMin = number(child, "min");
            next.temperatureMax = number(child, "max");
        } else if (name == QLatin1String("WIND")) {
            next.windMin = number(child, "min");
            next.windMax = number(child, "max");
            next.windDirection = number(child, "direction");
        } else if (name == QLatin1String("RELWET")) {
            next.relwetMin = number(child, "min");
            next.relwetMax = number(child, "max");
        } else if (name == QLatin1String("HEAT")) {
            next.heatMin = number(child, "min");
            next.heatMax = number(child, "max");
        }
    }
    *forecast = next;
    return true;
}
