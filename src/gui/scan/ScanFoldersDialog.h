#pragma once

#include <QDialog>
#include <string>
#include <vector>

class BusyState;
class Dialogs;
class FolderPage;
class Settings;
class StatusLine;

// The "Select Folders to Scan Duplicates" dialog: a frame around the folder page.
class ScanFoldersDialog : public QDialog {
    Q_OBJECT

public:
    ScanFoldersDialog(Settings& settings, BusyState& busy, Dialogs& dialogs, StatusLine& status,
                      QWidget* parent);
    ~ScanFoldersDialog() override;

signals:
    // The page's "Scan": the listed folders are to be scanned.
    void scanRequested(const std::vector<std::string>& folders);

private:
    QWidget* pagePanel;
    FolderPage* folderPage;
};
