/*
 * Edits the controller's global scene records. The user picks a global scene, and the form shows
 * the fields of that scene's activator record from the latest scenes block the controller sent.
 * Save writes the edited record, its SMS text and the scene back through calls queued into the
 * link thread. onShown refills every chooser, asks the controller for the scenes room and starts
 * listening; onHidden stops listening and closes the room. Each edit is measured against the
 * snapshot taken by rememberShown, so bytes the form cannot show pass through unchanged, and Save
 * stays disabled until a fresh block has arrived and a record is shown.
 */
#include "sceneform.h"

#include "baseroomv1.h"
#include "controlerdata.h"
#include "mainstructv1.h"
#include "ncheckboxwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nflickabletextedit.h"
#include "ngridlayout.h"
#include "ngroupboxwidget.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "roomsv1.h"
#include "switchcontrolv1.h"

#include <QPainter>
#include <QTextCodec>
#include <algorithm>

namespace {

constexpr int FormFont = 4;
// The controller runs lighting and heating scenes 1 to 4; codes 100 and 101 switch everything on or off.
constexpr int ControllerScenes = 4;
constexpr int AllOnCode = 100;
constexpr int AllOffCode = 101;
// Written for a chooser index that maps neither to a scene nor to the two all codes; sceneIndex
// shows such codes as none.
constexpr int OtherCode = 255;

// Order matches labelTexts in retranslate and the scene grid's rows: LightLabel + row is the label
// of that row.
enum LabelIndex
{
    LightLabel,
    HeatLabel,
    IngLabel,
    MedLabel,
    HourLabel,
    MinuteLabel,
    SwitchLabel,
    LabelCount
};

// Indices into m_groups; SceneGroup is created last because its grid holds the SMS, timer, switch
// and advanced groups.
enum GroupIndex
{
    GlobalGroup,
    SceneGroup,
    SmsGroup,
    TimerGroup,
    SwitchGroup,
    AdvancedGroup,
    GroupCount
};

NLabelWidget *makeLabel()
{
    auto *label = new NLabelWidget;
    label->setTextColor(Qt::white);
    label->setFont(NCoreApp::instance()->font(FormFont));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

NComboTextWidget *makeChooser()
{
    auto *combo = new NComboTextWidget;
    combo->setFont(NCoreApp::instance()->font(FormFont));
    combo->setReadOnly(true);
    return combo;
}

// Whole-number spinner from 0 to maximum, used for the hour (0 to 23) and the minute (0 to 59).
NComboNumericWidget *makeNumber(int maximum)
{
    auto *spin = new NComboNumericWidget;
    spin->setMinimum(0);
    spin->setMaximum(maximum);
    spin->setStep(1);
    spin->setPrecision(0);
    spin->setFont(NCoreApp::instance()->font(FormFont));
    return spin;
}

NCheckboxWidget *makeBox()
{
    auto *box = new NCheckboxWidget;
    box->setTextColor(Qt::white);
    box->setFont(NCoreApp::instance()->font(FormFont));
    return box;
}

NIconWidget *makeButton(const QString &image)
{
    auto *button = new NIconWidget;
    button->setImage(NCoreApp::instance()->loadImage(NResources::path(image)));
    button->setMode(NIconWidget::IconWithText);
    button->setTextColor(Qt::white);
    button->setFont(NCoreApp::instance()->font(FormFont));
    button->setBackgroundColor(QColor(88, 96, 109));
    button->setCornerRadius(6);
    button->setElide(true);
    return button;
}

NGroupBoxWidget *makeGroup(NDeclarativeItem *content)
{
    auto *group = new NGroupBoxWidget;
    group->setTextColor(Qt::white);
    group->setBorderColor(QColor(150, 160, 175));
    group->setFont(NCoreApp::instance()->font(FormFont));
    group->setMargins(12, 28, 12, 8);
    group->setContentItem(content);
    return group;
}

QStringList withNone(const QStringList &names)
{
    return QStringList{NCoreApp::instance()->locale().text(61150)} + names;
}

// Entry k of a settings list sits at chooser index k + 1, and that index is the byte the record
// stores.
QStringList namesOf(const NAppSettings::SceneList &list)
{
    QStringList names;
    for (const auto &entry : list)
        names.append(entry.second);
    return names;
}

// Only the first ControllerScenes names of an overview page are offered; a null page offers none.
QStringList overviewScenes(const BaseRoomV1 *overview)
{
    return overview ? overview->scenes().mid(0, ControllerScenes) : QStringList();
}

} // namespace

SceneForm::SceneForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_global(makeChooser()), m_renameEdit(new NFlickableTextEdit),
      m_rename(makeButton(QStringLiteral("ic_action_edit.png"))), m_save(makeButton(QStringLiteral("check.png"))),
      m_light(makeChooser()), m_heat(makeChooser()), m_ing(makeChooser()), m_med(makeChooser()),
      m_sms(new NFlickableTextEdit), m_smsNote(makeLabel()), m_repeat(makeBox()), m_hour(makeNumber(23)),
      m_minute(makeNumber(59)), m_switch(makeChooser())
{
    for (int i = 0; i < LabelCount; ++i)
        m_labels.append(makeLabel());

    // The global scene: chooser and its rename editor share one cell.
    m_renameEdit->setSingleLine(true);
    m_renameEdit->setFont(NCoreApp::instance()->font(FormFont));
    m_renameEdit->setMaxLength(64);
    m_renameEdit->setVisible(false);
    m_rename->setCheckable(true);
    auto *globalGrid = new NGridLayout;
    globalGrid->setHorizontalPadding(4);
    globalGrid->setColumnWidth(0, 0);
    // Wider than 130: "Переименовать" and "Сохранить" with their pictures.
    globalGrid->setColumnWidth(1, 210);
    globalGrid->setColumnWidth(2, 180);
    globalGrid->setRowHeight(0, 44);
    // Chooser and rename editor share one cell; RenameControlData switches which one is visible.
    globalGrid->addItem(m_global, 0, 0);
    globalGrid->addItem(m_renameEdit, 0, 0);
    globalGrid->addItem(m_rename, 0, 1);
    globalGrid->addItem(m_save, 0, 2);

    // Lighting, heating, engineering and media scenes.
    auto *sceneGrid = m_sceneGrid = new NGridLayout;
    sceneGrid->setVerticalPadding(3);
    sceneGrid->setColumnWidth(0, 160);
    sceneGrid->setColumnWidth(1, 0);
    const QList<NComboTextWidget *> sceneCombos = {m_light, m_heat, m_ing, m_med};
    // Rows 0 to 3 are lighting, heating, engineering and media; fillLists hides rows 2 and 3 when
    // the settings turn those off.
    for (int row = 0; row < 4; ++row) {
        sceneGrid->setRowHeight(row, 44);
        sceneGrid->addItem(m_labels.at(LightLabel + row), row, 0);
        sceneGrid->addItem(sceneCombos.at(row), row, 1);
    }

    m_sms->setSingleLine(true);
    m_sms->setFont(NCoreApp::instance()->font(FormFont));
    // This limit counts characters; smsEdited then trims the text to SmsBytes encoded bytes.
    m_sms->setMaxLength(SmsBytes);
    auto *smsGrid = new NGridLayout;
    smsGrid->setColumnWidth(0, 250);
    smsGrid->setColumnWidth(1, 0);
    smsGrid->setRowHeight(0, 40);
    smsGrid->setRowHeight(1, 40);
    smsGrid->addItem(m_sms, 0, 0);
    smsGrid->addItem(m_smsNote, 1, 0, 1, 2);

    // Timer: repeat, the days in two rows, hour and minute.
    auto *timerGrid = new NGridLayout;
    for (int c = 0; c < 4; ++c)
        timerGrid->setColumnWidth(c, 0);
    const qreal timerRows[] = {32, 32, 32, 44};
    for (int r = 0; r < 4; ++r)
        timerGrid->setRowHeight(r, timerRows[r]);
    timerGrid->addItem(m_repeat, 0, 0, 1, 4);
    for (int day = 0; day < 7; ++day) {
        NCheckboxWidget *box = makeBox();
        box->setObjectName(QStringLiteral("bcbwDay%1").arg(day + 1));
        m_days.append(box);
        // Days 0 to 3 fill row 1 and days 4 to 6 fill row 2: day 5 lands in row 2, column 1.
        timerGrid->addItem(box, 1 + day / 4, day % 4);
    }
    auto *clockGrid = new NGridLayout;
    clockGrid->setHorizontalPadding(2);
    const qreal clockColumns[] = {70, 0, 10, 80, 0};
    for (int c = 0; c < 5; ++c)
        clockGrid->setColumnWidth(c, clockColumns[c]);
    clockGrid->setRowHeight(0, 44);
    clockGrid->addItem(m_labels.at(HourLabel), 0, 0);
    clockGrid->addItem(m_hour, 0, 1);
    clockGrid->addItem(m_labels.at(MinuteLabel), 0, 3);
    clockGrid->addItem(m_minute, 0, 4);
    timerGrid->addItem(clockGrid, 3, 0, 1, 4);

    auto *switchGrid = new NGridLayout;
    switchGrid->setColumnWidth(0, 160);
    switchGrid->setColumnWidth(1, 0);
    switchGrid->setRowHeight(0, 44);
    switchGrid->addItem(m_labels.at(SwitchLabel), 0, 0);
    switchGrid->addItem(m_switch, 0, 1);

    auto *advancedGrid = new NGridLayout;
    for (int c = 0; c < 4; ++c)
        advancedGrid->setColumnWidth(c, 0);
    advancedGrid->setRowHeight(0, 30);
    advancedGrid->setRowHeight(1, 30);
    for (int n = 0; n < AdvancedCount; ++n) {
        NCheckboxWidget *box = makeBox();
        box->setObjectName(QStringLiteral("bcbwParam%1").arg(n + 1));
        m_advanced.append(box);
        // Four boxes per row: box n goes to row n / 4, column n % 4.
        advancedGrid->addItem(box, n / 4, n % 4);
    }

    // SceneGroup is filled in once settingsGrid exists, because that grid takes the other groups
    // as its items.
    m_groups = {makeGroup(globalGrid),  nullptr, makeGroup(smsGrid), makeGroup(timerGrid), makeGroup(switchGrid),
                makeGroup(advancedGrid)};
    auto *settingsGrid = new NGridLayout;
    settingsGrid->setColumnWidth(0, 0);
    settingsGrid->setColumnWidth(1, 14);
    settingsGrid->setColumnWidth(2, 0);
    const qreal settingsRows[] = {180, 8, 112, 8, 100, 0};
    for (int r = 0; r < 6; ++r)
        settingsGrid->setRowHeight(r, settingsRows[r]);
    settingsGrid->addItem(sceneGrid, 0, 0);
    settingsGrid->addItem(m_groups.at(SmsGroup), 2, 0);
    settingsGrid->addItem(m_groups.at(TimerGroup), 0, 2);
    settingsGrid->addItem(m_groups.at(SwitchGroup), 2, 2);
    settingsGrid->addItem(m_groups.at(AdvancedGroup), 4, 0, 1, 3);
    m_groups[SceneGroup] = makeGroup(settingsGrid);

    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 10);
    grid->setColumnWidth(1, 0);
    grid->setColumnWidth(2, 10);
    grid->setRowHeight(0, 84);
    grid->setRowHeight(1, 6);
    grid->setRowHeight(2, 0);
    grid->setRowHeight(3, 8);
    grid->addItem(m_groups.at(GlobalGroup), 0, 1);
    grid->addItem(m_groups.at(SceneGroup), 2, 1);
    setBody(grid);

    connect(m_global, &NComboTextWidget::indexChanged, this, &SceneForm::SelectGlobalScene);
    connect(m_rename, &NBaseWidget::clicked, this, &SceneForm::RenameControlData);
    connect(m_save, &NBaseWidget::clicked, this, &SceneForm::SaveCurrentGlobalScene);
    connect(m_sms, &NFlickableTextEdit::onDTextChanged, this, &SceneForm::smsEdited);
    connect(m_sms, &NFlickableTextEdit::focusTextChanged, this, &SceneForm::smsFocus);
    // A close request reaches both closeControls, which emits CloseClicked, and closeSignal.
    connect(this, &NTitledForm::closeRequested, this, &SceneForm::closeControls);
    connect(this, &NTitledForm::closeRequested, this, &SceneForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &SceneForm::changedLocale);
    // Gives the form texts, lists and a cleared record before it is first shown; onShown repeats
    // all three.
    retranslate();
    fillLists();
    resetWidgets();
}

SceneForm::~SceneForm() = default;

void SceneForm::changedLocale(QString)
{
    retranslate();
}

void SceneForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // A language the form does not accept leaves the current texts in place.
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61151));
    m_groups.at(GlobalGroup)->setTitle(catalogue.text(61152));
    m_groups.at(SceneGroup)->setTitle(catalogue.text(61153));
    m_groups.at(SmsGroup)->setTitle(catalogue.text(61158));
    m_groups.at(TimerGroup)->setTitle(catalogue.text(61160));
    m_groups.at(SwitchGroup)->setTitle(catalogue.text(61171));
    m_groups.at(AdvancedGroup)->setTitle(catalogue.text(61173));
    m_rename->setText(catalogue.text(61064));
    m_save->setText(catalogue.text(61062));
    const int labelTexts[LabelCount] = {61154, 61155, 61156, 61157, 61169, 61170, 61172};
    for (int i = 0; i < LabelCount; ++i)
        m_labels.at(i)->setText(catalogue.text(labelTexts[i]));
    m_smsNote->setText(catalogue.text(61159));
    m_repeat->setText(catalogue.text(61161));
    for (int day = 0; day < 7; ++day)
        m_days.at(day)->setText(catalogue.text(61162 + day));
}

QString SceneForm::placeholder() const
{
    return tr("пусто");
}

void SceneForm::fillLists()
{
    NCoreApp *core = NCoreApp::instance();
    const NAppSettings &settings = core->settings();
    // The controller keeps records for eight global scenes; names beyond them have nothing to show or save.
    m_global->setList(withNone(namesOf(settings.globalScenes()).mid(0, ControlerData::ActivatorRecords)));

    const RoomsV1 &rooms = core->rooms();
    const QStringList lightScenes = overviewScenes(rooms.lightProject());
    const QStringList heatScenes = overviewScenes(rooms.heatProject());
    // These counts fix where the two all entries sit in the lighting and heating choosers; see
    // sceneCode.
    m_lightScenes = lightScenes.size();
    m_heatScenes = heatScenes.size();
    const QStringList all = {core->locale().text(61141), core->locale().text(61142)};
    m_light->setList(withNone(lightScenes) + all);
    m_heat->setList(withNone(heatScenes) + all);
    m_ing->setList(withNone(namesOf(settings.ingScenes())));
    m_med->setList(withNone(namesOf(settings.medScenes())));

    m_switches.clear();
    // Switches are collected from every page, skipping null and removed ones. A number that was
    // seen before keeps the name from its first page, and only numbers 1 to 255 fit the record's
    // switch byte.
    for (const BaseRoomV1 *page : rooms.pages()) {
        if (!page)
            continue;
        for (const SwitchControlV1 *control : page->switches()) {
            if (!control || control->isRemoved())
                continue;
            const int number = control->swcNumber();
            const bool known = std::any_of(m_switches.cbegin(), m_switches.cend(),
                                           [number](const QPair<int, QString> &s) { return s.first == number; });
            // Switches are often all called "Wall switch": the room tells them apart.
            const QString name =
                page->textB().isEmpty() ? control->textB() : page->textB() + QStringLiteral(": ") + control->textB();
            if (!known && number > 0 && number <= 255)
                m_switches.append(qMakePair(number, name));
        }
    }
    // Sorted by number, so chooser index i + 1 is m_switches[i]; showRecord and currentRecord map
    // the record's switch number through this order.
    std::sort(m_switches.begin(), m_switches.end(),
              [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first < b.first; });
    QStringList switchNames;
    for (const auto &entry : qAsConst(m_switches))
        switchNames.append(entry.second.isEmpty() ? QString::number(entry.first)
                                                  : QStringLiteral("%1 (%2)").arg(entry.second).arg(entry.first));
    m_switch->setList(withNone(switchNames));

    const NAppSettings::SceneList advanced = settings.dopSettings();
    // Boxes beyond the configured names are hidden, and m_advancedNamed tells currentRecord to
    // leave their bits as received.
    for (int n = 0; n < AdvancedCount; ++n) {
        const bool named = n < advanced.size();
        m_advancedNamed = std::min<int>(advanced.size(), AdvancedCount);
        m_advanced.at(n)->setVisible(named);
        m_advanced.at(n)->setText(named ? advanced.at(n).second : QString());
    }

    const bool ing = settings.value(NAppSettings::ShwInGen).toBool();
    const bool med = settings.value(NAppSettings::ShwMedia).toBool();
    m_labels.at(IngLabel)->setVisible(ing);
    m_ing->setVisible(ing);
    m_labels.at(MedLabel)->setVisible(med);
    m_med->setVisible(med);
    m_sceneGrid->setRowHidden(2, !ing);
    m_sceneGrid->setRowHidden(3, !med);
}

// Clears every field and the shown record, so Save stays disabled until showRecord fills a record
// again; m_settingSms keeps smsEdited from reacting to the cleared text.
void SceneForm::resetWidgets()
{
    for (NComboTextWidget *combo : {m_light, m_heat, m_ing, m_med, m_switch})
        combo->setValue(0);
    m_settingSms = true;
    m_sms->setText(QString());
    m_settingSms = false;
    m_hour->setValue(0);
    m_minute->setValue(0);
    m_repeat->setValue(false);
    for (NCheckboxWidget *box : qAsConst(m_days))
        box->setValue(false);
    for (NCheckboxWidget *box : qAsConst(m_advanced))
        box->setValue(false);
    m_shownRecord.clear();
    m_shownValues = ShownValues();
    updateSaveEnabled();
}

void SceneForm::onShown()
{
    NTitledForm::onShown();
    retranslate();
    m_rename->setChecked(false);
    m_renameEdit->setVisible(false);
    m_global->setVisible(true);
    fillLists();
    // Whatever an earlier visit received may be stale by now: nothing is shown or saved before a fresh block.
    m_block = ScenesStruct();
    m_fresh = false;
    resetWidgets();
    const QString background = NCoreApp::instance()->settings().value(NAppSettings::ScenesBackground).toString();
    m_background = background.isEmpty() ? QImage() : NCoreApp::instance()->loadImage(background, true);

    // The controller runs in the link thread, so the request is queued and ReadyUpdateScenes comes
    // back queued; m_listening keeps repeated shows from connecting twice.
    ControlerData *controler = &NCoreApp::instance()->controler();
    QMetaObject::invokeMethod(controler, [controler] { controler->SetCurrentScenesRoom(); }, Qt::QueuedConnection);
    if (!m_listening) {
        connect(controler, &ControlerData::ReadyUpdateScenes, this, &SceneForm::readyToUpdateResVars,
                Qt::QueuedConnection);
        m_listening = true;
    }
}

void SceneForm::onHidden()
{
    NTitledForm::onHidden();
    ControlerData *controler = &NCoreApp::instance()->controler();
    if (m_listening) {
        disconnect(controler, &ControlerData::ReadyUpdateScenes, this, &SceneForm::readyToUpdateResVars);
        m_listening = false;
    }
    // Any thread; it queues itself, so it stays ahead of the next page's room.
    controler->closeRoom();
}

void SceneForm::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NTitledForm::paint(painter, option, widget);
    // The configured background, when one is set, is drawn over the base painting across the whole
    // form.
    if (!m_background.isNull())
        painter->drawImage(boundingRect(), m_background);
}

void SceneForm::readyToUpdateResVars(ScenesStruct value)
{
    const bool first = !m_fresh;
    m_block = value;
    m_fresh = true;
    // A scene chosen before the first block came shows its record now; later blocks never overwrite edits.
    if (first && m_global->currentIndex() > 0)
        showRecord(m_global->currentIndex() - 1);
    updateSaveEnabled();
}

// Save is clickable only with a block received since showing, a global scene other than none
// chosen and its record shown; otherwise it is dimmed.
void SceneForm::updateSaveEnabled()
{
    const bool enabled = m_fresh && m_global->currentIndex() > 0 && !m_shownRecord.isEmpty();
    m_save->setClickEnabled(enabled);
    m_save->setOpacity(enabled ? 1.0 : 0.45);
}

// Maps a lighting or heating chooser index to its record byte: with 3 scenes, indices 0 to 3 stay
// as they are, 4 gives 100, 5 gives 101, and anything else gives 255.
int SceneForm::sceneCode(int index, int sceneCount)
{
    if (index >= 0 && index <= sceneCount)
        return index;
    if (index == sceneCount + 1)
        return AllOnCode;
    if (index == sceneCount + 2)
        return AllOffCode;
    return OtherCode;
}

// Inverse of sceneCode: with 3 scenes, code 101 shows index 5, and code 7 shows index 0 with
// *shown set false.
int SceneForm::sceneIndex(int code, int sceneCount, bool *shown)
{
    *shown = true;
    if (code >= 0 && code <= sceneCount)
        return code;
    if (code == AllOnCode)
        return sceneCount + 1;
    if (code == AllOffCode)
        return sceneCount + 2;
    *shown = false;
    return 0;
}

QString SceneForm::fitSms(const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    // Each character takes at least one byte, so no more than SmsBytes characters can ever fit.
    QString fitted = text.left(SmsBytes);
    // Whole characters only: a character of several bytes that does not fit is left out, never cut in two.
    while (!fitted.isEmpty() && codec->fromUnicode(fitted).size() > SmsBytes) {
        fitted.chop(1);
        // Dropping the low half of a surrogate pair also drops its high half, so no lone high
        // surrogate is left.
        if (!fitted.isEmpty() && fitted.at(fitted.size() - 1).isHighSurrogate())
            fitted.chop(1);
    }
    return fitted;
}

void SceneForm::smsEdited(const QString &text)
{
    // Skips the texts this form sets itself, including the trimmed text set below, which would
    // otherwise re-enter here.
    if (m_settingSms)
        return;
    const QString fitted = fitSms(text);
    if (fitted == text)
        return;
    m_settingSms = true;
    m_sms->setText(fitted);
    m_settingSms = false;
}

void SceneForm::smsFocus(bool focused)
{
    // The placeholder is a hint: typing starts from an empty text.
    if (focused && m_shownValues.smsPlaceholder && m_sms->text() == placeholder()) {
        m_settingSms = true;
        m_sms->setText(QString());
        m_settingSms = false;
    }
}

void SceneForm::SelectGlobalScene(int index)
{
    // Index 0 is none and shows nothing; any other index clears the fields, then shows record
    // index - 1.
    if (index <= 0) {
        updateSaveEnabled();
        return;
    }
    resetWidgets();
    showRecord(index - 1);
}

void SceneForm::showRecord(int number)
{
    // A record beyond the block or beyond the controller's record count leaves the fields cleared.
    if (number < 0 || number >= m_block.activators.size() || number >= ControlerData::ActivatorRecords) {
        updateSaveEnabled();
        return;
    }
    const QByteArray record = m_block.activators.at(number).valueBytes();
    if (record.size() < RecordSize)
        return;
    // Record layout as read here: 0 lighting, 1 heating, 2 engineering, 3 media, 5 hour, 6 minute,
    // 7 switch number, 8 advanced flag bits, 9 day bits 0 to 6 with repeat in 0x80; byte 4 has no
    // widget.
    const auto byte = [&record](int i) { return int(quint8(record.at(i))); };
    bool shown = false;
    m_light->setValue(sceneIndex(byte(0), m_lightScenes, &shown));
    m_heat->setValue(sceneIndex(byte(1), m_heatScenes, &shown));
    // Indices beyond the configured names cannot be shown; the chooser says "no" and the byte is kept.
    m_ing->setValue(byte(2) < m_ing->list().size() ? byte(2) : 0);
    m_med->setValue(byte(3) < m_med->list().size() ? byte(3) : 0);
    m_hour->setValue(byte(5));
    m_minute->setValue(byte(6));
    int switchIndex = 0;
    // Switch number 0, and any number missing from m_switches, shows as none.
    for (int i = 0; i < m_switches.size(); ++i) {
        if (m_switches.at(i).first == byte(7) && byte(7) != 0)
            switchIndex = i + 1;
    }
    m_switch->setValue(switchIndex);
    for (int n = 0; n < AdvancedCount; ++n)
        m_advanced.at(n)->setValue(byte(8) & (1 << n));
    for (int day = 0; day < 7; ++day)
        m_days.at(day)->setValue(byte(9) & (1 << day));
    m_repeat->setValue(byte(9) & 0x80);

    // An empty or missing SMS shows the placeholder, and rememberShown records this so the
    // placeholder is never saved as text.
    const QString sms = number < m_block.names.size() ? m_block.names.at(number).name : QString();
    m_settingSms = true;
    m_sms->setText(sms.isEmpty() ? placeholder() : sms);
    m_settingSms = false;

    rememberShown(record, sms, sms.isEmpty());
    updateSaveEnabled();
}

QByteArray SceneForm::currentRecord() const
{
    // Starts from the shown record, so bytes without a widget, such as byte 4, go back unchanged;
    // with no shown record it starts from zeros and every field is written.
    QByteArray record = m_shownRecord.size() == RecordSize ? m_shownRecord : QByteArray(RecordSize, '\0');
    const bool fresh = m_shownRecord.size() == RecordSize;
    // A field is written only when its widget differs from what was shown. Example: media byte 9
    // with 5 names shows as none, and unless the user picks an entry the byte stays 9.
    const auto changed = [fresh](int now, int shown) { return !fresh || now != shown; };
    if (changed(m_light->currentIndex(), m_shownValues.light))
        record[0] = char(sceneCode(m_light->currentIndex(), m_lightScenes));
    if (changed(m_heat->currentIndex(), m_shownValues.heat))
        record[1] = char(sceneCode(m_heat->currentIndex(), m_heatScenes));
    if (changed(m_ing->currentIndex(), m_shownValues.ing))
        record[2] = char(m_ing->currentIndex());
    if (changed(m_med->currentIndex(), m_shownValues.med))
        record[3] = char(m_med->currentIndex());
    if (changed(int(m_hour->value()), m_shownValues.hour))
        record[5] = char(int(m_hour->value()));
    if (changed(int(m_minute->value()), m_shownValues.minute))
        record[6] = char(int(m_minute->value()));
    const int switchIndex = m_switch->currentIndex();
    if (changed(switchIndex, m_shownValues.switchIndex))
        record[7] =
            char(switchIndex >= 1 && switchIndex <= m_switches.size() ? m_switches.at(switchIndex - 1).first : 0);
    quint8 advanced = quint8(record.at(8));
    // Example: m_advancedNamed 2, received 0x0D, box 0 cleared and box 1 checked: bit 0 is
    // cleared, bit 1 set, and bits 2 and 3 are kept, giving 0x0E.
    for (int n = 0; n < AdvancedCount; ++n) {
        // A flag without a name has no box to show it: its bit stays as received.
        if (n < m_advancedNamed || !fresh)
            advanced = m_advanced.at(n)->value() ? quint8(advanced | (1 << n)) : quint8(advanced & ~(1 << n));
    }
    record[8] = char(advanced);
    // The day bits and the repeat bit are always rebuilt from the boxes.
    quint8 days = m_repeat->value() ? 0x80 : 0;
    for (int day = 0; day < 7; ++day)
        days |= m_days.at(day)->value() ? quint8(1 << day) : 0;
    record[9] = char(days);
    return record;
}

void SceneForm::SaveCurrentGlobalScene()
{
    const int index = m_global->currentIndex();
    if (!m_fresh || index <= 0 || m_shownRecord.size() != RecordSize)
        return;
    const QByteArray record = currentRecord();
    QString sms = m_sms->text();
    // A placeholder the user never replaced saves the received SMS, which was empty.
    if (m_shownValues.smsPlaceholder && sms == placeholder())
        sms = m_shownValues.sms;
    sms = fitSms(sms);
    const int number = index - 1;

    // Queued, in this order, into the link thread: the GUI never waits for a tick to finish.
    ControlerData *controler = &NCoreApp::instance()->controler();
    const GActivators activators = GActivators::fromValueBytes(record);
    // The lambdas capture copies, so later edits in the form do not change what is sent.
    QMetaObject::invokeMethod(
        controler, [controler, activators] { controler->SetActivators(activators); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        controler, [controler, sms, number] { controler->WriteSMS(sms, number); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        controler, [controler, number] { controler->WriteGlobalScene(number); }, Qt::QueuedConnection);

    // What was written is the new starting point for the next change.
    rememberShown(record, sms, sms.isEmpty() && m_sms->text() == placeholder());
}

// Snapshots the widgets' current values as the baseline that currentRecord compares against, so it
// must run after the widgets show the record.
void SceneForm::rememberShown(const QByteArray &record, const QString &sms, bool smsPlaceholder)
{
    m_shownRecord = record;
    m_shownValues.light = m_light->currentIndex();
    m_shownValues.heat = m_heat->currentIndex();
    m_shownValues.ing = m_ing->currentIndex();
    m_shownValues.med = m_med->currentIndex();
    m_shownValues.hour = int(m_hour->value());
    m_shownValues.minute = int(m_minute->value());
    m_shownValues.switchIndex = m_switch->currentIndex();
    m_shownValues.sms = sms;
    m_shownValues.smsPlaceholder = smsPlaceholder;
}

// Runs on each click of the checkable rename button: checking opens the editor with the current
// name, and unchecking commits it. With none selected, the button is unchecked and the chooser is
// shown again.
void SceneForm::RenameControlData()
{
    const int index = m_global->currentIndex();
    if (index <= 0) {
        m_rename->setChecked(false);
        m_renameEdit->setVisible(false);
        m_global->setVisible(true);
        return;
    }
    if (m_rename->isChecked()) {
        m_renameEdit->setText(m_global->currentText());
        m_global->setVisible(false);
        m_renameEdit->setVisible(true);
        return;
    }
    const QString name = m_renameEdit->text().trimmed();
    m_renameEdit->setVisible(false);
    m_global->setVisible(true);
    // An empty or unchanged name, or one the settings refuse, changes nothing.
    if (name.isEmpty() || name == m_global->currentText())
        return;
    NCoreApp *core = NCoreApp::instance();
    if (!core->settings().setGlobalSceneName(index - 1, name))
        return;
    // Written at once: a name the user typed survives a crash or a power cut of the panel.
    if (!core->configurationPath().isEmpty())
        core->settings().save(core->configurationPath());
    // names[index] is the renamed scene because entry 0 is the none entry; after the list is
    // replaced, the same scene is selected again.
    QStringList names = m_global->list();
    names[index] = name;
    m_global->setList(names);
    m_global->setValue(index);
}

void SceneForm::closeControls()
{
    emit CloseClicked();
}
