#pragma once

// What the control widgets need of a string catalogue: a text by numeric id, the language the texts are in, and
// a signal when that language changes. The application's catalogue implements it and is handed to ControlTexts;
// the widgets never see the application. GUI thread only.

#include <QObject>
#include <QString>

class TextCatalogue : public QObject
{
    Q_OBJECT

public:
    explicit TextCatalogue(QObject *parent = nullptr);
    ~TextCatalogue() override;

    // The text of an id, or an empty string for an id the catalogue lacks.
    virtual QString text(int id) const = 0;
    // The language name the texts are in ("en_US", "ru_RU", "system").
    virtual QString language() const = 0;

signals:
    void changedLocale(QString locale);
};
