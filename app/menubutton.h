#pragma once

// The flat text buttons of the menu pages. GUI thread only.

#include <QColor>
#include <QString>

class NIconWidget;

namespace MenuButton {

NIconWidget *create(const QString &text, const QColor &color = QColor(88, 96, 109));
NIconWidget *image(const QString &resource);

} // namespace MenuButton
