/*
 * Builds the settings page as a grid holding a language chooser and three framed groups, and keeps
 * the page in step with the application settings. Showing the page clears the change mark,
 * retranslates, and loads the controls from the settings while m_reading is set, so signals raised
 * during loading are not taken as user edits. A picked language is stored and loaded at once. The
 * two logging switches are written back only when the page is hidden after a change. The
 * background and mode buttons store their settings on each click.
 */
#include "settingsform.h"

#include "ncheckboxwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "ngroupboxwidget.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nverticallayout.h"

#include <QDir>

namespace {

// Wraps content in a group box with the page's white-on-dark look; the top margin of 30 leaves
// room for the group title above the content.
NGroupBoxWidget *makeGroup(NDeclarativeItem *content)
{
    auto *group = new NGroupBoxWidget;
    group->setTextColor(Qt::white);
    group->setBorderColor(QColor(150, 160, 175));
    group->setFont(NCoreApp::instance()->font(4));
    group->setMargins(14, 30, 14, 10);
    group->setContentItem(content);
    return group;
}

NIconWidget *makeButton(const QString &image)
{
    auto *button = new NIconWidget;
    button->setImage(NCoreApp::instance()->loadImage(NResources::path(image)));
    button->setMode(NIconWidget::IconWithText);
    button->setTextColor(Qt::white);
    button->setFont(NCoreApp::instance()->font(4));
    button->setBackgroundColor(QColor(88, 96, 109));
    button->setCornerRadius(6);
    return button;
}

} // namespace

SettingsForm::SettingsForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_languageLabel(new NLabelWidget), m_language(new NComboTextWidget),
      m_archive(new NCheckboxWidget), m_alarm(new NCheckboxWidget), m_fone(makeButton(QStringLiteral("graphics.png"))),
      m_mode(makeButton(QStringLiteral("options.png")))
{
    // Column 0 and the even rows are empty spacers; the controls sit in rows 1, 3, 5 and 7, and
    // the groups span columns 1 and 2.
    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 200);
    grid->setColumnWidth(2, 460);
    grid->setColumnWidth(3, 0);
    const qreal rows[] = {20, 50, 20, 110, 20, 90, 20, 90, 0};
    // The loop bound 9 must stay equal to the number of entries in rows.
    for (int i = 0; i < 9; ++i)
        grid->setRowHeight(i, rows[i]);

    m_languageLabel->setTextColor(Qt::white);
    m_languageLabel->setFont(NCoreApp::instance()->font(4));
    m_languageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addItem(m_languageLabel, 1, 1);
    // The order of these entries is the index mapping that readValues and languageChanged share: 0
    // for the system language, 1 for en_US, 2 for ru_RU.
    m_language->setList({QStringLiteral("<System>"), QStringLiteral("English"), QStringLiteral("Russian (Russia)")});
    m_language->setFont(NCoreApp::instance()->font(4));
    grid->addItem(m_language, 1, 2);

    auto *boxes = new NVerticalLayout;
    boxes->setSpacing(10);
    for (NCheckboxWidget *box : {m_archive, m_alarm}) {
        box->setTextColor(Qt::white);
        box->setFont(NCoreApp::instance()->font(4));
        box->setHeight(28);
        boxes->addItem(box);
    }
    m_logGroup = makeGroup(boxes);
    grid->addItem(m_logGroup, 3, 1, 1, 2);

    m_fone->setWidth(320);
    m_foneGroup = makeGroup(m_fone);
    grid->addItem(m_foneGroup, 5, 1, 1, 2);
    m_mode->setWidth(320);
    m_modeGroup = makeGroup(m_mode);
    grid->addItem(m_modeGroup, 7, 1, 1, 2);
    setBody(grid);

    connect(m_language, &NComboTextWidget::indexChanged, this, &SettingsForm::languageChanged);
    connect(m_archive, &NCheckboxWidget::valueChanged, this, &SettingsForm::ChackControls);
    connect(m_alarm, &NCheckboxWidget::valueChanged, this, &SettingsForm::ChackControls);
    connect(m_fone, &NBaseWidget::clicked, this, &SettingsForm::ChangeFoneImage);
    connect(m_mode, &NBaseWidget::clicked, this, &SettingsForm::ChangeRegim);
    connect(this, &NTitledForm::closeRequested, this, &SettingsForm::closeSignal);
    // Retranslates whenever the application locale changes; the direct call below sets the texts
    // before the first show.
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &SettingsForm::changedLocale);
    retranslate();
}

SettingsForm::~SettingsForm() = default;

void SettingsForm::changedLocale(QString)
{
    retranslate();
}

void SettingsForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // Leaves all texts as they are when acceptLanguage turns down the catalogue's language.
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61020));
    m_languageLabel->setText(catalogue.text(61021));
    m_logGroup->setTitle(catalogue.text(61022));
    m_archive->setText(catalogue.text(61023));
    m_alarm->setText(catalogue.text(61024));
    m_foneGroup->setTitle(catalogue.text(61025));
    m_fone->setText(catalogue.text(61026));
    m_modeGroup->setTitle(catalogue.text(61027));
    updateModeText();
}

void SettingsForm::updateModeText()
{
    NCoreApp *core = NCoreApp::instance();
    // The mode button's text follows the stored ShowSettings flag, so after ChangeRegim flips it
    // the button names the current mode.
    const bool admin = core->settings().value(NAppSettings::ShowSettings).toBool();
    m_mode->setText(core->locale().text(admin ? 61028 : 61029));
}

void SettingsForm::readValues()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // While m_reading is set, languageChanged and ChackControls ignore change signals, so loading
    // the stored values neither stores the language again nor marks the page changed.
    m_reading = true;
    m_alarm->setValue(settings.value(NAppSettings::WriteAlarm).toBool());
    m_archive->setValue(settings.value(NAppSettings::WriteArchive).toBool());
    const QString language = settings.value(NAppSettings::Language).toString();
    // Any stored language other than en_US or ru_RU, including "system" or an empty value, selects
    // entry 0.
    m_language->setValue(language == QLatin1String("en_US") ? 1 : language == QLatin1String("ru_RU") ? 2 : 0);
    updateModeText();
    m_reading = false;
}

void SettingsForm::onShown()
{
    NTitledForm::onShown();
    // The mark is cleared before readValues, so only edits made during this showing are saved on
    // hide.
    m_changed = false;
    retranslate();
    readValues();
}

void SettingsForm::onHidden()
{
    NTitledForm::onHidden();
    // Language, background and mode are stored as soon as they change, so only the two logging
    // switches wait for the hide.
    if (!m_changed)
        return;
    NAppSettings &settings = NCoreApp::instance()->settings();
    settings.setValue(NAppSettings::WriteAlarm, m_alarm->value());
    settings.setValue(NAppSettings::WriteArchive, m_archive->value());
}

void SettingsForm::languageChanged(int index)
{
    if (m_reading)
        return;
    static const char *const names[] = {"system", "en_US", "ru_RU"};
    // qBound keeps the table lookup in range: an index of -1, as from a cleared selection, maps to
    // "system", and anything above 2 maps to "ru_RU".
    const QString name = QLatin1String(names[qBound(0, index, 2)]);
    NCoreApp *core = NCoreApp::instance();
    core->settings().setValue(NAppSettings::Language, name);
    // Loading the language before retranslate lets the page show the texts of the new language
    // straight away.
    core->loadLanguage(name);
    retranslate();
}

void SettingsForm::ChackControls(bool)
{
    if (!m_reading)
        m_changed = true;
}

void SettingsForm::ChangerValue(double)
{
    if (!m_reading)
        m_changed = true;
}

void SettingsForm::ChangeFoneImage()
{
    // The page is marked changed even when the folder holds no picture and nothing is stored.
    m_changed = true;
    NCoreApp *core = NCoreApp::instance();
    // projectDir is joined to "fone" with no separator added, so it has to end in one.
    const QDir folder(core->projectDir() + QStringLiteral("fone"));
    // QDir::Unsorted leaves the order to the file system, and that order decides the cycle below.
    const QStringList files = folder.entryList(
        {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.PNG"), QStringLiteral("*.JPG")},
        QDir::Files, QDir::Unsorted);
    if (files.isEmpty())
        return;
    const QString current = core->settings().value(NAppSettings::FoneImage).toString();
    // Cycles through the pictures: with files a.png, b.jpg, c.png and b.jpg stored, c.png is
    // chosen; with c.png stored, or with a name no longer in the folder, the choice wraps to
    // a.png.
    QString choice = files.first();
    if (!current.isEmpty()) {
        const int match = files.lastIndexOf(current);
        if (match >= 0 && match + 1 < files.size())
            choice = files.at(match + 1);
    }
    core->settings().setValue(NAppSettings::FoneImage, choice);
    // ChangeFone is emitted only after the new name is stored, so a handler that reads FoneImage
    // sees the new picture.
    emit ChangeFone();
}

void SettingsForm::ChangeRegim()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // Flips the mode flag, then reloads the controls so the mode button's text shows the new mode.
    settings.setValue(NAppSettings::ShowSettings, !settings.value(NAppSettings::ShowSettings).toBool());
    readValues();
}
