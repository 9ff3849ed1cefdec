#pragma once

// The string catalogue: every visible text by numeric id in the current language, loaded from the
// compiled-in catalogue files. GUI thread only.

#include "textcatalogue.h"

#include <QHash>
#include <QList>
#include <QString>

class NLocale : public TextCatalogue
{
    Q_OBJECT

public:
    explicit NLocale(QObject *parent = nullptr);
    ~NLocale() override;

    // Loads the catalogue of the named language ("en_US", "ru_RU"; empty or "system" follows the platform
    // locale). The previous texts are dropped first, so a failed load leaves an empty catalogue.
    bool setLanguage(const QString &name);

    // The language name as it was last set successfully ("system" stays "system").
    QString language() const override;

    // The text of an id, or an empty string for an id the catalogue lacks.
    QString text(int id) const override;

    bool contains(int id) const;
    QList<int> ids() const;
    int count() const;

    // The platform locale's name ("ru_RU") that "system" stands for.
    static QString systemLanguage();
    // Where the catalogue of a language lives in the resources; empty for a name that is not a plain
    // language name.
    static QString catalogueFile(const QString &name);

private:
    QHash<int, QString> m_texts;
    QString m_language;
};
