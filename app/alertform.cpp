#include "alertform.h"

#include "ncoreapp.h"

AlertForm::AlertForm(QGraphicsItem *parent) : NTitledForm(parent)
{
    connect(this, &NTitledForm::closeRequested, this, &AlertForm::CloseClicked);
    connect(this, &NTitledForm::closeRequested, this, &AlertForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &AlertForm::changedLocale);
    retranslate();
}

AlertForm::~AlertForm() = default;

void AlertForm::changedLocale(QString)
{
    retranslate();
}

void AlertForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61200));
}
