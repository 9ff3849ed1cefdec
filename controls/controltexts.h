#pragma once

// The string catalogue the control widgets take their fixed texts from. The application hands over its own
// catalogue; until then an English catalogue of the widgets' own is used. GUI thread only.

#include <QString>

class NLocale;

class ControlTexts
{
public:
    // Not owned; null returns to the built-in English catalogue.
    static void setCatalogue(NLocale *catalogue);
    static NLocale *catalogue();

    static QString text(int id);
    static QString language();
};
