/*
 * Steps an index through a list of strings. The "<" and ">" buttons move it by one without
 * wrapping, commit emits both the index and the text, and typed text renames the current entry in
 * place and emits valueEdited().
 */
#include "ncombotextwidget.h"

#include <QRegularExpression>

NComboTextWidget::NComboTextWidget(QGraphicsItem *parent) : NAbstractComboWidget(parent)
{
    setButtonLabels(QStringLiteral("<"), QStringLiteral(">"));
}

void NComboTextWidget::setList(const QStringList &list)
{
    m_list = list;
    // A new list starts at its first entry; an empty list shows an empty text.
    m_index = 0;
    setText(m_list.value(0));
}

void NComboTextWidget::setValue(int index)
{
    if (buttonHeld() || index < 0 || index >= m_list.size())
        return;
    m_index = index;
    setText(m_list.at(index));
}

int NComboTextWidget::indexOf(const QString &pattern) const
{
    // The anchored pattern must match a whole entry; "Room.*" finds "Room 1", but "oom" does not.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    // Names with regex metacharacters that do not form a valid pattern are still found literally.
    if (!re.isValid())
        return m_list.indexOf(pattern);
    return m_list.indexOf(re);
}

void NComboTextWidget::stepUp()
{
    // Stepping stops at the last entry; it does not wrap.
    if (m_index + 1 >= m_list.size())
        return;
    ++m_index;
    showUserText(m_list.at(m_index));
}

void NComboTextWidget::stepDown()
{
    if (m_index <= 0 || m_index >= m_list.size() + 1)
        return;
    --m_index;
    showUserText(m_list.value(m_index));
}

void NComboTextWidget::commit()
{
    // With an empty list, commit shows and emits nothing.
    if (m_list.isEmpty())
        return;
    showUserText(m_list.value(m_index));
    emit indexChanged(m_index);
    emit valueChanged(m_list.value(m_index));
}

void NComboTextWidget::textEdited(const QString &text)
{
    if (m_index < 0 || m_index >= m_list.size())
        return;
    // The rename changes the stored list itself, so list() and currentText() return the new text.
    m_list[m_index] = text;
    emit valueEdited(text, m_index);
}
