/*
 * Fills the log column titles from a catalogue lookup and compares two title sets, so an owner can
 * tell whether a language change altered any title.
 */
#include "logheadertexts.h"

LogHeaderTexts LogHeaderTexts::fromCatalogue(const std::function<QString(int)> &text)
{
    LogHeaderTexts texts;
    // With no lookup function, every title keeps its English default.
    if (!text)
        return texts;
    const auto take = [&text](int id, QString &field) {
        const QString value = text(id);
        // An empty lookup result counts as missing, so the column keeps its default rather than
        // going blank.
        if (!value.isEmpty())
            field = value;
    };
    take(ProgramTimeId, texts.programTime);
    take(ControllerTimeId, texts.controllerTime);
    take(DataId, texts.data);
    take(NumberId, texts.number);
    take(AlertTimeId, texts.alertTime);
    take(DescriptionId, texts.description);
    take(ParameterId, texts.parameter);
    take(ActiveId, texts.active);
    take(TypeId, texts.type);
    take(SmsId, texts.sms);
    take(SirenId, texts.siren);
    take(NotifiedId, texts.notified);
    return texts;
}

bool LogHeaderTexts::operator==(const LogHeaderTexts &o) const
{
    // Every title is compared.
    return programTime == o.programTime && controllerTime == o.controllerTime && data == o.data && number == o.number &&
           alertTime == o.alertTime && description == o.description && parameter == o.parameter && active == o.active &&
           type == o.type && sms == o.sms && siren == o.siren && notified == o.notified;
}
