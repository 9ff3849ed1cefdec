#pragma once

// The string catalogue the control widgets of controls/, media/ and weather/ take their fixed texts from. The
// application hands over its own catalogue at start-up; until then (and in a program without one) the English
// texts built in here are used, so a widget is never blank. GUI thread only.

#include <QList>
#include <QString>

class TextCatalogue;

class ControlTexts
{
public:
    // Not owned; a catalogue that is destroyed, or null, returns to the built-in English texts.
    static void setCatalogue(TextCatalogue *catalogue);
    // The installed catalogue, or the built-in one; never null. Widgets follow its changedLocale signal.
    static TextCatalogue *catalogue();

    static QString text(int id);
    static QString language();

    // The ids the built-in English catalogue knows: every id the widgets ask for.
    static QList<int> builtinIds();
};
