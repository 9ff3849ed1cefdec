/*
 * Lets the user choose whether a switch drives its lamps or a scene, and maps the scene chooser's
 * rows to and from the codes the caller stores. setData fills both choosers and selects the row
 * for a stored code. switchType and sceneCode read the choice back. The two buttons only emit
 * signals, leaving saving and closing to the listener. The controls sit on a centred panel over a
 * dimmed full-page backdrop.
 */
#include "switchtypedialog.h"

#include "dialogparts.h"
#include "exttoolwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nlabelwidget.h"

#include <QGraphicsSceneMouseEvent>

namespace {

constexpr qreal PanelWidth = 560;
constexpr qreal PanelHeight = 250;
constexpr qreal RowHeight = 56;
constexpr qreal LabelWidth = 220;
constexpr int AllOnCode = 100;
constexpr int AllOffCode = 101;

} // namespace

SwitchTypeDialog::SwitchTypeDialog(QGraphicsItem *parent) : BaseForm(parent)
{
    setBackgroundColorName(QStringLiteral("#a0000000"));
    m_panel = new NGraphicsWidget(this);
    m_panel->setBackgroundColor(QColor(0x2b, 0x31, 0x3a, 240));
    m_panel->setCornerRadius(12);
    m_typeLabel = DialogParts::label(m_panel);
    m_sceneLabel = DialogParts::label(m_panel);
    m_type = DialogParts::chooser(m_panel);
    m_type->setObjectName(QStringLiteral("switchType"));
    m_scene = DialogParts::chooser(m_panel);
    m_scene->setObjectName(QStringLiteral("switchScene"));
    m_save = DialogParts::button(DialogParts::text(61062), QStringLiteral("check.png"), m_panel);
    m_save->setObjectName(QStringLiteral("save"));
    m_close = DialogParts::button(DialogParts::text(61063), QStringLiteral("no.png"), m_panel);
    m_close->setObjectName(QStringLiteral("cancel"));
    connect(m_type, &NComboTextWidget::indexChanged, this, &SwitchTypeDialog::changeType);
    connect(m_save, &NBaseWidget::clicked, this, &SwitchTypeDialog::saveControls);
    connect(m_close, &NBaseWidget::clicked, this, &SwitchTypeDialog::closeControls);
    // Fills the texts and lists once with no scenes, so the dialog is complete before the caller's
    // first setData.
    setData(QStringList(), 0, 0);
}

SwitchTypeDialog::~SwitchTypeDialog() = default;

void SwitchTypeDialog::setData(const QStringList &names, int type, int code)
{
    m_typeLabel->setText(DialogParts::text(61210));
    m_sceneLabel->setText(DialogParts::text(61213));
    m_save->setCaption(DialogParts::text(61062));
    m_close->setCaption(DialogParts::text(61063));
    // The scene list is one leading entry, then the room's names, then the all-on and all-off
    // entries; with names {A, B} the rows are 0 leading, 1 A, 2 B, 3 all on, 4 all off.
    m_scene->setList(QStringList(DialogParts::text(61150)) + names +
                     QStringList{DialogParts::text(61141), DialogParts::text(61142)});
    m_type->setList(QStringList{DialogParts::text(61211), DialogParts::text(61212)});
    // Any nonzero type is shown as the scene type.
    m_type->setValue(type == 0 ? 0 : 1);
    if (type == 0) {
        m_scene->setValue(0);
        // Called directly so that the scene chooser is enabled or disabled whether or not setValue
        // emits indexChanged.
        changeType(0);
        return;
    }
    changeType(1);
    const int count = m_scene->list().size();
    // With names {A, B} the count is 5: code 100 selects row 3, code 101 row 4, and code 2 row 2
    // (B); code 3 or -1 is out of range and selects row 0.
    if (code == AllOnCode)
        m_scene->setValue(count - 2);
    else if (code == AllOffCode)
        m_scene->setValue(count - 1);
    else if (code >= 0 && code < count - 2)
        m_scene->setValue(code);
    else
        m_scene->setValue(0);
}

int SwitchTypeDialog::switchType() const
{
    // A chooser with no current row (-1) reads as type 0.
    return qMax(0, m_type->currentIndex());
}

int SwitchTypeDialog::sceneCode() const
{
    const int index = m_scene->currentIndex();
    const int count = m_scene->list().size();
    // The last two rows map back to 101 and 100; every other row returns its index, and -1 returns
    // 0. With no names, row 1 is already the all-on row.
    if (index == count - 1)
        return AllOffCode;
    if (index == count - 2)
        return AllOnCode;
    return qMax(0, index);
}

void SwitchTypeDialog::closeControls()
{
    emit CloseClicked();
}

void SwitchTypeDialog::saveControls()
{
    emit SaveClicked();
}

void SwitchTypeDialog::changeType(int index)
{
    // Row 0 (lamps) disables the scene chooser and half-fades its label.
    const bool enable = index != 0;
    m_scene->setEnabled(enable);
    m_sceneLabel->setOpacity(enable ? 1.0 : 0.5);
}

void SwitchTypeDialog::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    BaseForm::geometryChanged(newGeometry, oldGeometry);
    // The panel is at most 560 wide, centred in the page, with a fixed height of 250.
    const qreal w = qMin(PanelWidth, newGeometry.width());
    m_panel->setGeometry((newGeometry.width() - w) / 2, (newGeometry.height() - PanelHeight) / 2, w, PanelHeight);
    // Labels start at x 10 and choosers at LabelWidth + 20, leaving 20 on the right: at width 560
    // the chooser is 300 wide and ends at 540.
    const qreal comboWidth = w - LabelWidth - 40;
    m_typeLabel->setGeometry(10, 20, LabelWidth, RowHeight);
    m_type->setGeometry(LabelWidth + 20, 20, comboWidth, RowHeight);
    m_sceneLabel->setGeometry(10, 30 + RowHeight, LabelWidth, RowHeight);
    m_scene->setGeometry(LabelWidth + 20, 30 + RowHeight, comboWidth, RowHeight);
    const qreal buttonWidth = 150;
    // Both buttons sit 70 above the panel's bottom edge, 10 apart, with the cancel button 20 from
    // the right edge; at width 560 save spans 230 to 380 and cancel 390 to 540.
    m_save->setGeometry(w - 2 * buttonWidth - 30, PanelHeight - 70, buttonWidth, 50);
    m_close->setGeometry(w - buttonWidth - 20, PanelHeight - 70, buttonWidth, 50);
}

void SwitchTypeDialog::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The dimmed page behind the dialog takes no touches.
    event->accept();
}
