#pragma once

#include <QDialog>

class Application;

// The "Select Folders to Scan Duplicates" dialog: a frame around the folder page.
class ScanFoldersDialog : public QDialog {
    Q_OBJECT

public:
    explicit ScanFoldersDialog(Application& app);
    ~ScanFoldersDialog() override;

    QWidget* pagePanel;

private:
    void createFolderPage();

    Application& app;
};
