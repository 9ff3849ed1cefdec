/*
 * Builds the dialog content used with the view's message box and shows or hides it on the current
 * NQuickView. label and question only build items. show wraps the dialog in a dimmed grid and
 * hands it to the view, and hide removes whatever box the view shows.
 */
#include "questionbox.h"

#include "menubutton.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nquickview.h"

#include <QFont>

namespace QuestionBox {

NLabelWidget *label(const QString &text, int pixelSize)
{
    auto *label = new NLabelWidget(text);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// yes and no must point at writable pointers: the two buttons are stored through them for the
// caller to connect. The text spans all five columns of row 0, and the buttons sit in columns 1
// and 3 with a 20-wide gap between them.
NGridLayout *question(const QString &text, NIconWidget **yes, NIconWidget **no)
{
    auto *box = new NGridLayout;
    box->setBackgroundColor(QColor(70, 74, 80));
    box->setCornerRadius(6);
    const qreal columns[] = {0, 120, 20, 120, 0};
    for (int i = 0; i < 5; ++i)
        box->setColumnWidth(i, columns[i]);
    const qreal rows[] = {0, 40, 14};
    for (int i = 0; i < 3; ++i)
        box->setRowHeight(i, rows[i]);
    box->addItem(label(text, 16), 0, 0, 1, 5);
    *yes = MenuButton::create(QStringLiteral("Yes"));
    *no = MenuButton::create(QStringLiteral("No"));
    box->addItem(*yes, 1, 1);
    box->addItem(*no, 1, 3);
    return box;
}

// The dialog is given the width by height cell in the middle of a dim grid, and that grid goes to
// the view.
bool show(NDeclarativeItem *dialog, qreal width, qreal height)
{
    NQuickView *view = NQuickView::current();
    if (!view) {
        delete dialog;
        return false;
    }
    auto *dim = new NGridLayout;
    dim->setBackgroundColor(QColor(0, 0, 0, 100));
    dim->setColumnWidth(0, 0);
    dim->setColumnWidth(1, width);
    dim->setColumnWidth(2, 0);
    dim->setRowHeight(0, 0);
    dim->setRowHeight(1, height);
    dim->setRowHeight(2, 0);
    dim->addItem(dialog, 1, 1);
    view->showMessageBox(dim);
    return true;
}

// Without a current view, nothing is shown and hide does nothing.
void hide()
{
    if (NQuickView *view = NQuickView::current())
        view->hideMessageBox();
}

} // namespace QuestionBox
