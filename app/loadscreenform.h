#pragma once

// The loading page shown while a project opens: product name, logo and the progress of the page build.
// GUI thread only.

#include "ngraphicswidget.h"

class NProgressWidget;

class LoadScreenForm : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit LoadScreenForm(QGraphicsItem *parent = nullptr);

    void setProgress(int value);
    int progress() const;

private:
    NProgressWidget *m_progress;
};
