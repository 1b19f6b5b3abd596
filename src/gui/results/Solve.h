#pragma once

#include <QDialog>

class Application;
class QAction;
class QMenu;

// Never shown: the owner of the two menus behind the main window's "Batch Select" and
// "Batch Resolve Selected". Every item acts on the result window in use.
class TSolveForm : public QDialog {
    Q_OBJECT

public:
    explicit TSolveForm(Application& app);
    ~TSolveForm() override;

    QMenu* PopupMenu1; // batch select
    QAction* AllExcept1stOneofEachGroup1;
    QAction* OldestOneofEachGroup1;
    QAction* NewestOneofEachGroup1;
    QAction* Inverse1;
    QAction* All1;
    QAction* Unselect1;

    QMenu* PopupMenu2; // batch resolve
    QAction* Moveto1;
    QAction* Delete1;
    QAction* MovetoFolder1;
    QAction* MovetoFolderwithFileDirectoryStructure1;
    QAction* Rename1;

    void AllExcept1stOneofEachGroup1Click();
    void OldestOneofEachGroup1Click();
    void NewestOneofEachGroup1Click();
    void Inverse1Click();
    void All1Click();
    void Unselect1Click();
    void Moveto1Click();
    void Delete1Click();
    void MovetoFolder1Click();
    void MovetoFolderwithFileDirectoryStructure1Click();
    void Rename1Click();
    void PopupMenu2Popup();

private:
    void moveChecked(bool withStructure);

    Application& app;
};
