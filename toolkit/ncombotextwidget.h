#pragma once

#include "nabstractcombowidget.h"

#include <QStringList>

// Step editor choosing one entry of a list of texts; the user may also rename the current entry by typing.
// GUI thread only.
class NComboTextWidget : public NAbstractComboWidget
{
    Q_OBJECT

public:
    explicit NComboTextWidget(QGraphicsItem *parent = nullptr);

    QStringList list() const { return m_list; }
    // Replaces the list and shows its first entry, without emitting.
    void setList(const QStringList &list);
    int currentIndex() const { return m_index; }
    QString currentText() const { return m_list.value(m_index); }
    // From the program: an index outside the list is ignored; nothing is emitted.
    void setValue(int index);
    // Index of the first entry the pattern matches as a whole, -1 for none.
    int indexOf(const QString &pattern) const;

signals:
    void valueChanged(QString value);
    void indexChanged(int index);
    void valueEdited(QString value, int index);

protected:
    void stepUp() override;
    void stepDown() override;
    void commit() override;
    void textEdited(const QString &text) override;

private:
    QStringList m_list;
    int m_index = 0;
};
