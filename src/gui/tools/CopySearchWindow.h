#pragma once

#include "core/tools/CopySearchWalk.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class Application;
class PathEdit;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QUrl;

// "Duplicate File Search Tool": the copies of one chosen file in the listed folders.
class CopySearchWindow : public QDialog, private CopySearchHost {
    Q_OBJECT

public:
    CopySearchWindow(Application& app, QWidget* parent);
    ~CopySearchWindow() override;

    QLabel* fileLabel;
    PathEdit* fileEdit; // the chosen file
    QToolButton* fileBrowseButton;
    QLabel* scopeLabel;
    QTreeWidget* folderView; // folders to search; each row holds its path's bytes
    QPushButton* addFolderButton;
    QPushButton* deleteFolderButton;
    QPushButton* clearButton;
    QLabel* modeLabel;
    QRadioButton* crcModeRadio;
    QRadioButton* nameCrcModeRadio;
    QRadioButton* nameModeRadio;
    QRadioButton* sizeModeRadio;
    QRadioButton* nameSizeModeRadio;
    QPushButton* startButton;
    QTreeWidget* copyView; // hits; each row holds its file's path bytes
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QProgressBar* progressBar;

    std::optional<CopySearchMode> searchMode; // of the current or last search

    // For tests: runs after each folder is listed; what it throws is an error in that folder.
    std::function<void(const std::string& folder)> afterListing;

    // The listed folders as the file system's bytes, in list order.
    std::vector<std::string> folderRows() const;

    void onStartClicked();
    void onAddFolderClicked();
    void addSearchFolder();
    void onDeleteFolderClicked();
    void onClearClicked();
    void onFileBrowseClicked();
    // Files go to the file field, folders to the folder list, as `under` (the child under the
    // pointer, or null) decides.
    void takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under);
    void onCopyDoubleClicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildFileRow();
    void buildFolderRows();
    void buildModeRow();
    void buildResultRows();
    CopySearchMode checkedMode() const;
    void appendFolderRow(const std::string& folder);
    void setControlsEnabled(bool enabled);
    void runSearch(const std::string& target);
    bool ask(const std::string& question);
    void say(const QString& text);

    void processMessages() override;
    void showFile(const std::string& path) override;
    void gettingCrc(const std::string& path) override;
    void setProgress(int percent) override;
    void hit(const CopyHit& hit) override;
    void folderError(const std::string& reason, const std::string& folder) override;

    Application& app;
};
