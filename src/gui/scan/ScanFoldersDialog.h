#pragma once

#include <QDialog>

class Application;
class FolderPage;

// The "Select Folders to Scan Duplicates" dialog: a frame around the folder page.
class ScanFoldersDialog : public QDialog {
    Q_OBJECT

public:
    ScanFoldersDialog(Application& app, QWidget* parent);
    ~ScanFoldersDialog() override;

    QWidget* pagePanel;
    FolderPage* folderPage;

private:
    void createFolderPage(Application& app);
};
