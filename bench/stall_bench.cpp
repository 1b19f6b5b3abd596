// The three walks through their windows (offscreen) while the reading of one folder stalls for
// 2 s, as on a hung network mount or a sleeping disk: the duplicate scan, the largest-files
// walk and the copy search. For each:
// - left to its end: the longest gap between the ticks of a 10 ms timer on the GUI thread;
// - stopped in the middle of the stall: the longest gap until then, and how long the Stop
//   click takes until the windows show the walk ended (progress window closed, commands back,
//   what was found so far listed).
// Prints a line for each walk:
//   walk=.. stall_ms=2000 gap_ms=.. stop_gap_ms=.. stop_ms=.. listed=..
#include "BenchApplication.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/PathEdit.h"
#include "gui/scan/FolderPage.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/scan/ScanDriver.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/LargestFilesWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr auto kStall = std::chrono::milliseconds(2000);

// A window's widget by its object name; the bench cannot go on without it.
template <class Widget> Widget& named(const QObject& window, const char* name) {
    auto* found = window.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "no widget %s\n", name);
        std::exit(2);
    }
    return *found;
}

void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The longest gap between the ticks of a 10 ms timer while the event loop runs until `done`.
qint64 longestGapUntil(const std::function<bool()>& done) {
    const TickGaps gaps(std::chrono::milliseconds(10));
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return static_cast<qint64>(gaps.longestMs());
}

// One walk as the bench drives it; `stalled` is the folder that stalls once listed.
struct Walk {
    const char* name;
    std::string stalled;
    std::function<void(std::function<void(const std::string&)> afterListing)> hook;
    std::function<void()> start;
    std::function<int()> listed;
};

struct Figures {
    qint64 gap = 0;
    qint64 stopGap = 0;
    qint64 stopMs = 0;
    int listed = 0;
};

bool measure(Application& app, ProgressWindow& progress, const Walk& walk, Figures& figures) {
    std::atomic<bool> reached = false;
    walk.hook([&](const std::string& folder) {
        if (folder == walk.stalled) {
            reached = true;
            std::this_thread::sleep_for(kStall);
        }
    });
    walk.start();
    figures.gap = longestGapUntil([&] { return !app.busyState().busy(); });

    reached = false;
    walk.start();
    QElapsedTimer sinceStall;
    figures.stopGap = longestGapUntil([&] {
        if (reached && !sinceStall.isValid()) {
            sinceStall.start();
        }
        return sinceStall.isValid() && sinceStall.elapsed() >= kStall.count() / 2;
    });
    QElapsedTimer click;
    click.start();
    named<QPushButton>(progress, "stopButton").click();
    figures.stopMs = click.elapsed();
    if (app.busyState().busy() || progress.isVisible()) {
        std::fprintf(stderr, "%s did not end on Stop\n", walk.name);
        return false;
    }
    figures.listed = walk.listed();
    longestGapUntil([&] { return app.workThreads().allEnded(); });
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string root = scratchHome("/tmp/ferrowind-stall-XXXXXX");
    const std::string tree = root + "/tree";
    write(tree + "/target.bin", "copy");
    write(tree + "/a/copy1", "copy");
    write(tree + "/a/copy2", "copy");
    write(tree + "/b/copy3", "copy");

    int failed = 0;
    {
        QApplication qt(argc, argv);
        auto dialogs = std::make_unique<BenchDialogs>(Dialogs::Button::Yes);
        BenchDialogs& boxes = *dialogs;
        Application app(std::move(dialogs), std::make_unique<NoDesktop>());
        app.createWindows();
        MainWindow& main = *app.mainWindow();
        auto& progress = *main.findChild<ProgressWindow*>("progressWindow");
        auto& page = *main.findChild<FolderPage*>("folderPage");
        auto& largest = *main.findChild<LargestFilesWindow*>("largestFilesWindow");
        auto& search = *main.findChild<CopySearchWindow*>("copySearchWindow");
        for (const char* folder : {"/a", "/b"}) {
            boxes.folders.push_back(QString::fromStdString(tree + folder));
            named<QPushButton>(page, "addButton").click();
            boxes.folders.push_back(QString::fromStdString(tree + folder));
            named<QPushButton>(search, "addFolderButton").click();
        }
        named<QComboBox>(page, "compareModeCombo").setCurrentIndex(3); // "CRC(Same Content)"
        named<QAction>(main, "largestFilesAction").trigger(); // its showing loads the file types
        named<QComboBox>(largest, "fileTypeCombo").setCurrentIndex(0); // every type
        named<PathEdit>(search, "fileEdit").setPath(tree + "/target.bin");
        named<QRadioButton>(search, "crcModeRadio").setChecked(true);
        const auto rowsOf = [](const QAbstractItemView* view) { return view->model()->rowCount(); };
        // The largest-files walk takes the tree's folders in the order the system lists them:
        // the one it takes last stalls.
        std::string lastListed;
        for (const auto& entry : std::filesystem::directory_iterator(tree)) {
            if (entry.is_directory()) {
                lastListed = entry.path().string() + "/";
            }
        }

        const Walk walks[] = {
            {"scan", tree + "/b/",
             [&](auto hook) { app.scanDriver().testHooks.afterListing = std::move(hook); },
             [&] { named<QPushButton>(page, "scanButton").click(); },
             [&] { return rowsOf(main.findChild<QAbstractItemView*>("resultView")); }},
            {"largest", lastListed,
             [&](auto hook) { largest.testHooks.afterListing = std::move(hook); },
             [&] {
                 boxes.folders.push_back(QString::fromStdString(tree));
                 named<QPushButton>(largest, "scanButton").click();
             },
             [&] { return named<QTreeWidget>(largest, "fileView").topLevelItemCount(); }},
            {"copysearch", tree + "/b/",
             [&](auto hook) { search.testHooks.walk.afterListing = std::move(hook); },
             [&] { named<QPushButton>(search, "startButton").click(); },
             [&] { return named<QTreeWidget>(search, "copyView").topLevelItemCount(); }},
        };
        for (const Walk& walk : walks) {
            Figures figures;
            if (!measure(app, progress, walk, figures)) {
                ++failed;
                continue;
            }
            std::printf("walk=%s stall_ms=%lld gap_ms=%lld stop_gap_ms=%lld stop_ms=%lld "
                        "listed=%d\n",
                        walk.name, static_cast<long long>(kStall.count()),
                        static_cast<long long>(figures.gap),
                        static_cast<long long>(figures.stopGap),
                        static_cast<long long>(figures.stopMs), figures.listed);
        }
    }
    std::filesystem::remove_all(root);
    return failed == 0 ? 0 : 1;
}
