#pragma once

// Base of the fixed system pages: a title row with a close button at its right over the page's body.
// GUI thread only.

#include "baseform.h"

class NGridLayout;
class NIconWidget;
class NLabelWidget;

class NTitledForm : public BaseForm
{
    Q_OBJECT

public:
    explicit NTitledForm(QGraphicsItem *parent = nullptr);
    ~NTitledForm() override;

    NLabelWidget *titleLabel() const { return m_title; }
    NIconWidget *closeButton() const { return m_close; }
    // Takes ownership of the body shown below the title row.
    void setBody(NDeclarativeItem *body);
    NDeclarativeItem *body() const { return m_body; }

    void setTitle(const QString &title);
    QString title() const;

signals:
    void closeRequested();

private:
    NGridLayout *m_grid;
    NLabelWidget *m_title;
    NIconWidget *m_close;
    NDeclarativeItem *m_body = nullptr;
};
