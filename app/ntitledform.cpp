/*
 * Lays out a system page as a grid: a title label and a close button in the top row, and the
 * page's body across the whole row below. Clicking the button only emits closeRequested; closing
 * the page is left to whoever listens.
 */
#include "ntitledform.h"

#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"

NTitledForm::NTitledForm(QGraphicsItem *parent)
    : BaseForm(parent), m_grid(new NGridLayout), m_title(new NLabelWidget), m_close(new NIconWidget)
{
    // Fixed widths of 10 frame the row on both sides and give the close button 60; the title's
    // column 1 and the body's row 1 are set to 0.
    m_grid->setColumnWidth(0, 10);
    m_grid->setColumnWidth(1, 0);
    m_grid->setColumnWidth(2, 60);
    m_grid->setColumnWidth(3, 10);
    m_grid->setRowHeight(0, 60);
    m_grid->setRowHeight(1, 0);

    QFont font = NCoreApp::instance()->font(1);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The title sits in column 1 of row 0, between the left margin and the close button.
    m_grid->addItem(m_title, 0, 1);

    m_close->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("close_button.png"))));
    m_close->setMode(NIconWidget::IconOnly);
    m_grid->addItem(m_close, 0, 2);
    // The button closes nothing itself; it only forwards its click as closeRequested.
    connect(m_close, &NBaseWidget::clicked, this, &NTitledForm::closeRequested);
    setContentItem(m_grid);
}

NTitledForm::~NTitledForm() = default;

// Any previous body is taken out of the grid before the new one goes in. A null body leaves row 1
// empty.
void NTitledForm::setBody(NDeclarativeItem *body)
{
    if (m_body)
        m_grid->removeItem(m_body);
    m_body = body;
    // The body spans all four columns of row 1, margins included, so it runs the full width under
    // the title row.
    if (body)
        m_grid->addItem(body, 1, 0, 1, 4);
}

void NTitledForm::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString NTitledForm::title() const
{
    return m_title->text();
}
