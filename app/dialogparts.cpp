/*
 * Each factory creates a new widget parented to the given item and styled with the application's
 * font slot 4. text looks up a catalogue string by id in the current locale, so the dialogs built
 * from these parts share the same font, colours and string source.
 */
#include "dialogparts.h"

#include "controlimages.h"
#include "exttoolwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nlabelwidget.h"

namespace {

// Dialog texts use the form font slot.
constexpr int DialogFont = 4;

} // namespace

QString DialogParts::text(int id)
{
    return NCoreApp::instance()->locale().text(id);
}

NLabelWidget *DialogParts::label(QGraphicsItem *parent)
{
    auto *label = new NLabelWidget(parent);
    label->setFont(NCoreApp::instance()->font(DialogFont));
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

NComboTextWidget *DialogParts::chooser(QGraphicsItem *parent)
{
    auto *combo = new NComboTextWidget(parent);
    combo->setFont(NCoreApp::instance()->font(DialogFont));
    combo->setReadOnly(true);
    return combo;
}

// image is a name under the resource prefix: "save.png" loads ":/resources/save.png".
ExtToolWidget *DialogParts::button(const QString &caption, const QString &image, QGraphicsItem *parent)
{
    auto *button = new ExtToolWidget(true, parent);
    button->setFont(NCoreApp::instance()->font(DialogFont));
    button->setCaption(caption);
    button->setImage(ControlImages::image(QStringLiteral(":/resources/") + image));
    return button;
}
