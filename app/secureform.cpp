#include "secureform.h"

#include "ncoreapp.h"

SecureForm::SecureForm(QGraphicsItem *parent) : NTitledForm(parent)
{
    connect(this, &NTitledForm::closeRequested, this, &SecureForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &SecureForm::changedLocale);
    retranslate();
}

SecureForm::~SecureForm() = default;

void SecureForm::changedLocale(QString)
{
    retranslate();
}

void SecureForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61090));
}
