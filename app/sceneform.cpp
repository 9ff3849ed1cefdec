#include "sceneform.h"

#include "ncoreapp.h"

SceneForm::SceneForm(QGraphicsItem *parent) : NTitledForm(parent)
{
    connect(this, &NTitledForm::closeRequested, this, &SceneForm::CloseClicked);
    connect(this, &NTitledForm::closeRequested, this, &SceneForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &SceneForm::changedLocale);
    retranslate();
}

SceneForm::~SceneForm() = default;

void SceneForm::changedLocale(QString)
{
    retranslate();
}

void SceneForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61151));
}
