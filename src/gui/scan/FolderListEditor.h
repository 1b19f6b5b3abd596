#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

class Dialogs;
class QAction;
class QMenu;
class QUrl;
class StatusLine;

// The folder page and the copy search list their folders alike; they differ only in these.
struct FolderListOptions {
    QString browserTitle;
    // The question asked before a listed folder R gives way to the browsed folder N inside it.
    std::string (*insideFolderQuestion)(const std::string& n, const std::string& r) = nullptr;
    // A removed row leaves no row selected, so a second "Delete" removes nothing; otherwise the
    // selection passes to its neighbour, as the list does by itself.
    bool removalClearsSelection = false;
    // The right button on a row opens a menu with "Delete Folder".
    bool deleteFolderMenu = false;
};

// A list of folders, one row per folder, each row holding its path's bytes. A browsed folder is
// listed after the questions about listed folders inside it or around it; dropped folders are
// listed as they are.
class FolderListEditor : public QTreeWidget {
    Q_OBJECT

public:
    FolderListEditor(FolderListOptions options, Dialogs& dialogs, StatusLine& status,
                     QWidget* parent);

    // The listed folders as the file system's bytes, in list order.
    std::vector<std::string> folderRows() const;

    // Asks for a folder in the folder browser; true when it was listed.
    bool addBrowsedFolder();
    // False when no row is selected.
    bool removeSelectedRow();
    // Lists each dropped folder that is not listed yet; anything else is passed over.
    void addDroppedFolders(const QList<QUrl>& urls);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void removeRow(QTreeWidgetItem* row);
    bool ask(const std::string& question);
    void openRowMenu(const QPoint& pos, const QPoint& globalPos);

    const FolderListOptions options;
    Dialogs& dialogs;
    StatusLine& status;
    QMenu* rowMenu = nullptr;
    QAction* deleteFolderAction = nullptr;
};
