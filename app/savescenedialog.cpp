/*
 * Builds the dimmed save-scene overlay: a centred panel with two labelled scene choosers and save
 * and cancel buttons, which only emit SaveClicked or CloseClicked and leave the saving to the
 * page. setRoom must run before the dialog is shown: it refills both choosers from the room's
 * scenes and from the matching overview page, and sets both to index 0. miniScene and globalScene
 * then read the choices back. On a lighting page the global chooser stays disabled until a
 * miniscene is picked.
 */
#include "savescenedialog.h"

#include "baseroomv1.h"
#include "dialogparts.h"
#include "exttoolwidget.h"
#include "mainstructv1.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nlabelwidget.h"
#include "roomsv1.h"

#include <QGraphicsSceneMouseEvent>

namespace {

// Panel geometry in scene units: the panel narrows to the form's width but always keeps its
// height.
constexpr qreal PanelWidth = 520;
constexpr qreal PanelHeight = 250;
constexpr qreal RowHeight = 56;
constexpr qreal LabelWidth = 190;

// The rooms' scene names with "no" in front.
QStringList withNone(const QStringList &names)
{
    // Index 0 of every chooser is this entry, which is why 0 means none and a room's first scene
    // is index 1.
    return QStringList(DialogParts::text(61150)) + names;
}

} // namespace

SaveSceneDialog::SaveSceneDialog(QGraphicsItem *parent) : BaseForm(parent)
{
    setBackgroundColorName(QStringLiteral("#a0000000"));
    m_panel = new NGraphicsWidget(this);
    m_panel->setBackgroundColor(QColor(0x2b, 0x31, 0x3a, 240));
    m_panel->setCornerRadius(12);
    m_miniLabel = DialogParts::label(m_panel);
    m_globalLabel = DialogParts::label(m_panel);
    m_mini = DialogParts::chooser(m_panel);
    m_mini->setObjectName(QStringLiteral("miniScene"));
    m_global = DialogParts::chooser(m_panel);
    m_global->setObjectName(QStringLiteral("globalScene"));
    m_save = DialogParts::button(DialogParts::text(61062), QStringLiteral("check.png"), m_panel);
    m_save->setObjectName(QStringLiteral("save"));
    m_close = DialogParts::button(DialogParts::text(61063), QStringLiteral("no.png"), m_panel);
    m_close->setObjectName(QStringLiteral("cancel"));
    m_miniLabel->setText(DialogParts::text(61190));
    m_globalLabel->setText(DialogParts::text(61191));
    connect(m_mini, &NComboTextWidget::indexChanged, this, &SaveSceneDialog::scenesMiniChanged);
    connect(m_save, &NBaseWidget::clicked, this, &SaveSceneDialog::saveControls);
    connect(m_close, &NBaseWidget::clicked, this, &SaveSceneDialog::closeControls);
}

SaveSceneDialog::~SaveSceneDialog() = default;

void SaveSceneDialog::setRoom(const BaseRoomV1 *room)
{
    // A null room leaves the choosers as they were; the texts are set again on every call, so a
    // language change since construction shows up.
    if (!room)
        return;
    m_miniLabel->setText(DialogParts::text(61190));
    m_globalLabel->setText(DialogParts::text(61191));
    m_save->setCaption(DialogParts::text(61062));
    m_close->setCaption(DialogParts::text(61063));
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    // Only a lighting page offers its own miniscenes; any other page gets a disabled chooser
    // holding just the first entry.
    const bool light = room->projectKind() == BaseRoomV1::LIGHT;
    if (light) {
        m_mini->setList(withNone(room->scenes()));
        m_mini->setEnabled(true);
    } else {
        m_mini->setList(QStringList(DialogParts::text(61150)));
        m_mini->setEnabled(false);
    }
    // Global scenes come from the overview page of the same kind: lighting uses the light project,
    // heating the heat project, and any other kind gets only the first entry.
    const BaseRoomV1 *overview = light ? static_cast<BaseRoomV1 *>(rooms.lightProject())
                                 : room->projectKind() == BaseRoomV1::HEAT
                                     ? static_cast<BaseRoomV1 *>(rooms.heatProject())
                                     : nullptr;
    m_global->setList(withNone(overview ? overview->scenes() : QStringList()));
    m_mini->setValue(0);
    m_global->setValue(0);
    // Applied at once through scenesMiniChanged(0): on a lighting page the global chooser starts
    // disabled, while elsewhere it is enabled.
    m_globalFollowsMini = light;
    scenesMiniChanged(0);
}

int SaveSceneDialog::miniScene() const
{
    // A disabled chooser reads as 0 whatever it shows, and a negative index (nothing selected) is
    // clamped to 0.
    return m_mini->isEnabled() ? qMax(0, m_mini->currentIndex()) : 0;
}

int SaveSceneDialog::globalScene() const
{
    return m_global->isEnabled() ? qMax(0, m_global->currentIndex()) : 0;
}

void SaveSceneDialog::closeControls()
{
    emit CloseClicked();
}

void SaveSceneDialog::saveControls()
{
    emit SaveClicked();
}

void SaveSceneDialog::scenesMiniChanged(int index)
{
    const bool enable = !m_globalFollowsMini || index != 0;
    m_global->setEnabled(enable);
    m_globalLabel->setEnabled(enable);
    m_globalLabel->setOpacity(enable ? 1.0 : 0.5);
}

void SaveSceneDialog::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    BaseForm::geometryChanged(newGeometry, oldGeometry);
    // Example: a 400-wide form gives a 400-wide panel with 170-wide choosers (400 - 190 - 40); an
    // 800-wide form centres the 520 panel at x 140 with 290-wide choosers.
    const qreal w = qMin(PanelWidth, newGeometry.width());
    m_panel->setGeometry((newGeometry.width() - w) / 2, (newGeometry.height() - PanelHeight) / 2, w, PanelHeight);
    const qreal comboWidth = w - LabelWidth - 40;
    m_miniLabel->setGeometry(10, 20, LabelWidth, RowHeight);
    m_mini->setGeometry(LabelWidth + 20, 20, comboWidth, RowHeight);
    m_globalLabel->setGeometry(10, 30 + RowHeight, LabelWidth, RowHeight);
    m_global->setGeometry(LabelWidth + 20, 30 + RowHeight, comboWidth, RowHeight);
    const qreal buttonWidth = 150;
    // Both buttons sit 70 above the panel's bottom: cancel ends 20 from the right edge and save
    // ends 10 to the left of cancel.
    m_save->setGeometry(w - 2 * buttonWidth - 30, PanelHeight - 70, buttonWidth, 50);
    m_close->setGeometry(w - buttonWidth - 20, PanelHeight - 70, buttonWidth, 50);
}

void SaveSceneDialog::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The dimmed page behind the dialog takes no touches.
    event->accept();
}
