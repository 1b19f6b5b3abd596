#pragma once

#include <QDialog>
#include <array>

class Dialogs;
class Settings;
class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

// "Edit file types": one page per type list of the largest-files remover, where the user adds
// and deletes extensions.
class FileTypesDialog : public QDialog {
    Q_OBJECT

public:
    FileTypesDialog(Settings& settings, Dialogs& dialogs, QWidget* parent);
    ~FileTypesDialog() override;

private:
    QTabWidget* typeTabs;
    QWidget* documentsPage;
    QWidget* picturesPage;
    QWidget* compressedPage;
    QWidget* videosPage;
    QWidget* musicPage;
    QWidget* userDefinedPage;
    QListWidget* documentsList;
    QListWidget* picturesList;
    QListWidget* compressedList;
    QListWidget* videosList;
    QListWidget* musicList;
    QListWidget* userDefinedList;
    QPushButton* addTypeButton;
    QPushButton* deleteTypeButton;
    QPushButton* closeButton;
    QMenu* typeMenu;
    QAction* deleteTypeAction;
    // The six lists from the settings into the pages.
    void loadPages();
    // The pages back into the six lists and into the settings file.
    void savePages();
    std::array<QListWidget*, 6> pageLists() const;
    void onAddTypeClicked();
    void onDeleteTypeClicked();
    void onCloseClicked();
    // A right click on a page's list: the pop-up menu when an extension is selected.
    void onListContextMenuRequested(QListWidget* listView, const QPoint& globalPos);

    void buildPages();
    void buildButtons();
    QListWidget* activeList() const;
    void addType(QListWidget* listView, const QString& type);

    Settings& settings;
    Dialogs& dialogs;
};
