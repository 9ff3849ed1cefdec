#pragma once

// The dialogs shown in the view's message box: a text with Yes and No under it on the dialog background, in a box
// of its own size over the dimmed view. The project menu and the room editor ask their questions this way. GUI
// thread only.

#include <QString>

class NDeclarativeItem;
class NGridLayout;
class NIconWidget;
class NLabelWidget;

namespace QuestionBox {

// White centred text of the dialogs, word-wrapped.
NLabelWidget *label(const QString &text, int pixelSize);
// The text over a Yes and a No button; the buttons are handed back for connecting.
NGridLayout *question(const QString &text, NIconWidget **yes, NIconWidget **no);
// Shows dialog in a width x height box over the dimmed view. Without a view the dialog is deleted and false returned.
bool show(NDeclarativeItem *dialog, qreal width, qreal height);
void hide();

} // namespace QuestionBox
