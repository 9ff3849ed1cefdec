#pragma once

// The menu page of the main window: the main menu (open project, exit) and the project list.
// GUI thread only.

#include "ngraphicswidget.h"

class NIconWidget;
class NStackWidget;
class OpenMenuForm;

class MenuForm : public NGraphicsWidget
{
    Q_OBJECT

public:
    enum Page
    {
        MainPage = 0,
        ProjectListPage = 1
    };

    explicit MenuForm(QGraphicsItem *parent = nullptr);
    ~MenuForm() override;

    NIconWidget *backButton() const { return m_back; }
    NIconWidget *openProjectButton() const { return m_openProject; }
    NIconWidget *exitButton() const { return m_exit; }
    OpenMenuForm *projectList() const { return m_projectList; }
    NStackWidget *pages() const { return m_pages; }

signals:
    void backSignal();
    void createNewProject();
    void openProject(QString path);

public slots:
    void showMainPage();
    void showProjectList();
    void exitApplication();

private:
    NStackWidget *m_pages;
    NIconWidget *m_back;
    NIconWidget *m_openProject;
    NIconWidget *m_exit;
    OpenMenuForm *m_projectList;
};
