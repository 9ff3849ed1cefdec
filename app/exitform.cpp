/*
 * Builds the exit page as a grid: a centred question above the Yes and No buttons. Yes ends the
 * event loop with code 0. No, and the title bar's close request, both emit backClick. The texts
 * are set by retranslate, which runs once at construction and again on every locale change.
 */
#include "exitform.h"

#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"

#include <QCoreApplication>

namespace {

// Both buttons share one look, an icon with its text on a rounded dark grey face with a 12-pixel
// white Arial font; only the image differs.
NIconWidget *makeButton(const QString &image)
{
    auto *button = new NIconWidget;
    button->setImage(NCoreApp::instance()->loadImage(NResources::path(image)));
    button->setMode(NIconWidget::IconWithText);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    button->setFont(font);
    button->setTextColor(Qt::white);
    button->setBackgroundColor(QColor(88, 96, 109));
    button->setCornerRadius(6);
    return button;
}

} // namespace

ExitForm::ExitForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_question(new NLabelWidget), m_yes(makeButton(QStringLiteral("check.png"))),
      m_no(makeButton(QStringLiteral("no.png")))
{
    auto *grid = new NGridLayout;
    // Five columns: the two 160-wide buttons sit in columns 1 and 3 with a 40-wide gap between
    // them, and the zero-width outer columns and rows only frame the grid, 360 wide in all.
    const qreal columns[] = {0, 160, 40, 160, 0};
    for (int i = 0; i < 5; ++i)
        grid->setColumnWidth(i, columns[i]);
    const qreal rows[] = {0, 80, 30, 60, 0};
    for (int i = 0; i < 5; ++i)
        grid->setRowHeight(i, rows[i]);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    m_question->setFont(font);
    m_question->setTextColor(Qt::white);
    m_question->setAlignment(Qt::AlignCenter);
    // The question spans all five columns, so it is centred over both buttons.
    grid->addItem(m_question, 1, 0, 1, 5);
    grid->addItem(m_yes, 3, 1);
    grid->addItem(m_no, 3, 3);
    setBody(grid);

    connect(m_yes, &NBaseWidget::clicked, this, &ExitForm::closeApplication);
    connect(m_no, &NBaseWidget::clicked, this, &ExitForm::backClick);
    // The title bar's close does the same as No.
    connect(this, &NTitledForm::closeRequested, this, &ExitForm::backClick);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &ExitForm::changedLocale);
    retranslate();
}

ExitForm::~ExitForm() = default;

void ExitForm::closeApplication()
{
    QCoreApplication::exit(0);
}

void ExitForm::changedLocale(QString)
{
    retranslate();
}

void ExitForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // The texts are left unchanged when acceptLanguage refuses the catalogue's language.
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61070));
    m_question->setText(catalogue.text(61071));
    m_yes->setText(catalogue.text(61060));
    m_no->setText(catalogue.text(61061));
}
