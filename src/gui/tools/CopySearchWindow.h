#pragma once

#include "core/tools/CopySearchWalk.h"
#include "gui/platform/BackgroundWork.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BusyState;
class DesktopOpener;
class Dialogs;
class SearchProgress;
class StatusLine;
class BusyGuard;
class FolderListEditor;
class PathEdit;
class QButtonGroup;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QUrl;

// "Duplicate File Search Tool": the copies of one chosen file in the listed folders. The
// search runs on a thread of its own; the window hears of its progress, its copies and its
// end through queued calls.
class CopySearchWindow : public QDialog {
    Q_OBJECT

public:
    // Copies are checksummed by the worker of `crc`.
    CopySearchWindow(BusyState& busy, Dialogs& dialogs, DesktopOpener& desktop, StatusLine& status,
                     SearchProgress& progress, CrcSlot& crc, WorkThreads& threads, QWidget* parent);
    ~CopySearchWindow() override;

    // Where tests hold the search's thread: the walk's hooks, and before the checksum of the
    // chosen file or of a candidate is asked for (its path is given).
    struct TestHooks {
        WalkTestHooks walk;
        std::function<void(const std::string& path)> beforeChecksum;
    };
    TestHooks testHooks;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLabel* fileLabel;
    PathEdit* fileEdit; // the chosen file
    QToolButton* fileBrowseButton;
    QLabel* scopeLabel;
    FolderListEditor* folderView; // folders to search
    QPushButton* addFolderButton;
    QPushButton* deleteFolderButton;
    QPushButton* clearButton;
    QLabel* modeLabel;
    QButtonGroup* modeButtons; // the mode radio buttons; each one's id is its mode
    QPushButton* startButton;
    QTreeWidget* copyView; // hits; each row holds its file's path bytes
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QProgressBar* progressBar;

    void onStartClicked();
    void onFileBrowseClicked();
    // Files go to the file field, folders to the folder list, as `under` (the child under the
    // pointer, or null) decides.
    void takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under);
    void onCopyDoubleClicked();
    // Ends a running search at once with the copies found so far; its thread is let go.
    void stopSearch();

    struct Job;
    struct Unshown;
    class Relay;

    void buildFileRow();
    void buildFolderRows(StatusLine& status);
    void buildModeRow();
    void buildResultRows();
    CopySearchMode checkedMode() const;
    void setControlsEnabled(bool enabled);
    void startSearch(const std::string& target);
    void end(const std::optional<std::string>& failure);
    void say(const QString& text);

    // What the search's thread reports, on the GUI thread.
    void showUnshown(Job& from);
    void showWalkBegun();
    void showFile(const std::string& path);
    void showGettingCrc(const std::string& path);
    void addCopyRow(const CopyHit& hit);

    BusyState& busy;
    Dialogs& dialogs;
    DesktopOpener& desktop;
    SearchProgress& progress;
    CrcSlot& crc;
    BackgroundWork work;
    std::optional<CopySearchMode> searchMode; // of the current or last search
    std::shared_ptr<Job> job;
    std::unique_ptr<BusyGuard> operation;
};
