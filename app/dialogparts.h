#pragma once

// The pieces the room page's dialogs are built from, so that both dialogs look alike: right-aligned
// white labels, read-only choosers and framed buttons with a resource image. GUI thread only.

#include <QString>

class ExtToolWidget;
class NComboTextWidget;
class NLabelWidget;
class QGraphicsItem;

class DialogParts
{
public:
    static QString text(int id);
    static NLabelWidget *label(QGraphicsItem *parent);
    static NComboTextWidget *chooser(QGraphicsItem *parent);
    static ExtToolWidget *button(const QString &caption, const QString &image, QGraphicsItem *parent);
};
