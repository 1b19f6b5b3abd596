// The copy search through its window (offscreen) while the reading of one folder stalls for
// 2 s, as on a hung network mount or a sleeping disk:
// - left to its end: the longest gap between the ticks of a 10 ms timer on the GUI thread;
// - stopped in the middle of the stall: how long the Stop click takes until the windows show
//   the search ended (progress window closed, commands back, the copies found so far listed).
// Prints as its last line: stall_ms=2000 gap_ms=.. stop_gap_ms=.. stop_ms=.. listed=..
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/PathEdit.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/tools/CopySearchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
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

// Answers every box with its first button and hands out the folders it is given.
class BenchDialogs : public Dialogs {
public:
    std::deque<QString> folders;

    Button message(QWidget*, const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Button::Ok : Button::Yes;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> browseFolder(QWidget*, const QString&) override {
        if (folders.empty()) {
            return std::nullopt;
        }
        QString folder = folders.front();
        folders.pop_front();
        return folder;
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override {
        return std::nullopt;
    }
};

class NoDesktop : public DesktopServices {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool openPath(const std::string&) override { return true; }
    void revealFile(const std::string&, std::function<void()>) override {}
};

void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The longest gap between the ticks of a 10 ms timer while the event loop runs until `done`.
qint64 longestGapUntil(const std::function<bool()>& done) {
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    bool ticked = false;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (ticked) {
            longest = std::max(longest, sinceLast.elapsed());
        }
        ticked = true;
        sinceLast.start();
    });
    ticker.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/ferrowind-copysearch-stall-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string root = pattern;
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    write(root + "/tree/target.bin", "copy");
    write(root + "/tree/a/copy1", "copy");
    write(root + "/tree/a/copy2", "copy");
    write(root + "/tree/b/copy3", "copy");

    qint64 gap = 0;
    qint64 stopGap = 0;
    qint64 stopMs = 0;
    int listed = 0;
    {
        QApplication qt(argc, argv);
        auto dialogs = std::make_unique<BenchDialogs>();
        BenchDialogs& boxes = *dialogs;
        Application app(std::move(dialogs), std::make_unique<NoDesktop>());
        app.createWindows();
        auto& search = *app.mainWindow()->findChild<CopySearchWindow*>("copySearchWindow");
        auto& progress = *app.mainWindow()->findChild<ProgressWindow*>("progressWindow");
        search.fileEdit->setPath(root + "/tree/target.bin");
        for (const char* folder : {"/tree/a", "/tree/b"}) {
            boxes.folders.push_back(QString::fromStdString(root + folder));
            search.addFolderButton->click();
        }
        search.crcModeRadio->setChecked(true);
        std::atomic<bool> stalled = false;
        search.testHooks.walk.afterListing = [&](const std::string& folder) {
            if (folder == root + "/tree/b/") {
                stalled = true;
                std::this_thread::sleep_for(kStall);
            }
        };

        search.startButton->click();
        gap = longestGapUntil([&] { return !app.busy(); });

        stalled = false;
        search.startButton->click();
        QElapsedTimer sinceStall;
        stopGap = longestGapUntil([&] {
            if (stalled && !sinceStall.isValid()) {
                sinceStall.start();
            }
            return sinceStall.isValid() && sinceStall.elapsed() >= kStall.count() / 2;
        });
        QElapsedTimer click;
        click.start();
        progress.stopButton->click();
        stopMs = click.elapsed();
        if (app.busy() || progress.isVisible()) {
            std::fprintf(stderr, "the search did not end on Stop\n");
            return 1;
        }
        listed = search.copyView->topLevelItemCount();
        longestGapUntil([&] { return app.workThreads().allEnded(); });
    }
    std::filesystem::remove_all(root);
    std::printf("stall_ms=%lld gap_ms=%lld stop_gap_ms=%lld stop_ms=%lld listed=%d\n",
                static_cast<long long>(kStall.count()), static_cast<long long>(gap),
                static_cast<long long>(stopGap), static_cast<long long>(stopMs), listed);
    return 0;
}
