#pragma once

// The re-translation contract of screens that follow a language change: a screen re-reads its texts from the
// catalogue only when the catalogue's language differs from the one it last applied. GUI thread only.

#include <QString>

class AbstractLocalizable
{
public:
    AbstractLocalizable();
    virtual ~AbstractLocalizable();

    // Sets every text of the screen again from the catalogue; implementations start with
    // `if (!acceptLanguage(catalogue.language())) return;`.
    virtual void retranslate() = 0;

    QString localeName() const;
    void setLocaleName(const QString &name);

protected:
    // False when the texts already belong to this language; otherwise remembers it and returns true.
    bool acceptLanguage(const QString &current);

private:
    QString m_localeName;
};
