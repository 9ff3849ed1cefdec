/*
 * Builds the information page inside a titled form, with the product-and-version label centred
 * above the word-wrapped notice and contact labels. The title, notice and contact texts come from
 * the locale catalogue and are set again on every locale change, while the product label is set
 * only once, here. A close request from the title bar is passed on as closeSignal.
 */
#include "infoform.h"

#include "appversion.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "nlabelwidget.h"

InfoForm::InfoForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_product(new NLabelWidget), m_notice(new NLabelWidget), m_contact(new NLabelWidget)
{
    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 0);
    grid->setColumnWidth(2, 40);
    const qreal rows[] = {40, 70, 0, 50, 40};
    for (int i = 0; i < 5; ++i)
        grid->setRowHeight(i, rows[i]);

    QFont font = NCoreApp::instance()->font(1);
    font.setBold(true);
    font.setPixelSize(40);
    m_product->setFont(font);
    m_product->setTextColor(QColor(QStringLiteral("#0d44a0")));
    m_product->setLabelBackground(QColor(255, 255, 255, 220));
    m_product->setAlignment(Qt::AlignCenter);
    m_product->setText(AppVersion::productAndVersion());
    grid->addItem(m_product, 1, 1);

    // The notice and contact labels share one style: white text, wrapped, centred across and held
    // to the top of their cells.
    for (NLabelWidget *label : {m_notice, m_contact}) {
        label->setFont(NCoreApp::instance()->font(4));
        label->setTextColor(Qt::white);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    grid->addItem(m_notice, 2, 1);
    grid->addItem(m_contact, 3, 1);
    setBody(grid);

    connect(this, &NTitledForm::closeRequested, this, &InfoForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &InfoForm::changedLocale);
    retranslate();
}

InfoForm::~InfoForm() = default;

void InfoForm::changedLocale(QString)
{
    retranslate();
}

void InfoForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // When the form does not accept the catalogue's language, the texts set earlier stay as they
    // are.
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61083));
    m_notice->setText(catalogue.text(61082));
    m_contact->setText(catalogue.text(61081) + QLatin1String(ContactPhone));
}
