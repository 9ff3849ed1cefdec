/*
 * Builds the menu pages' buttons as new, unparented NIconWidgets: create gives a padded, rounded
 * text button in 16-pixel white Arial on the given background, and image gives an icon-only
 * button.
 */
#include "menubutton.h"

#include "ncoreapp.h"
#include "niconwidget.h"

namespace MenuButton {

NIconWidget *create(const QString &text, const QColor &color)
{
    auto *button = new NIconWidget;
    button->setMode(NIconWidget::IconWithText);
    button->setText(text);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    button->setFont(font);
    button->setTextColor(Qt::white);
    button->setMargins(10, 10, 10, 10);
    button->setBackgroundColor(color);
    button->setCornerRadius(4);
    return button;
}

NIconWidget *image(const QString &resource)
{
    auto *button = new NIconWidget;
    button->setMode(NIconWidget::IconOnly);
    // loadImage is called without allowNull, so a resource that fails to load shows NCoreApp's
    // placeholder picture rather than nothing.
    button->setImage(NCoreApp::instance()->loadImage(resource));
    return button;
}

} // namespace MenuButton
