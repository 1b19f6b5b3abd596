#pragma once

#include <QDialog>
#include <array>

class Application;
class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

// "Edit file types": one page per type list of the largest-files remover, where the user adds
// and deletes extensions.
class TF100SetForm : public QDialog {
    Q_OBJECT

public:
    explicit TF100SetForm(Application& app);
    ~TF100SetForm() override;

    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QWidget* TabSheet5;
    QWidget* TabSheet6;
    QListWidget* ListView1;
    QListWidget* ListView2;
    QListWidget* ListView3;
    QListWidget* ListView4;
    QListWidget* ListView5;
    QListWidget* ListView6;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4;
    QMenu* PopupMenu1;
    QAction* DeleteType1;

    // The six lists from the settings file into the pages; sets logFileResolve.
    void loadSetting();
    // The pages back into the six lists and into the settings file.
    void SaveTypeLists();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    // A right click on a page's list: the pop-up menu when an extension is selected.
    void ListViewMouseDown(QListWidget* listView, const QPoint& globalPos);

    std::array<QListWidget*, 6> listViews() const;

private:
    QListWidget* activeList() const;
    void addType(QListWidget* listView, const QString& type);

    Application& app;
};
