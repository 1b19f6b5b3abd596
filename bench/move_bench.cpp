// A move of a 64 MiB file to another file system (/dev/shm) through the result window
// (offscreen), its copy slowed to about 2 s by the copy's test hook (a pause after each piece):
// - the longest gap between two events of the GUI thread while the copy runs, seen as the
//   ticks of a 1 ms timer, the copy left to end;
// - the time from Stop, pressed in the middle of such a copy while the copy's thread hangs
//   inside a piece (as in a system call that does not return), to the operation's end as the
//   user sees it: the progress window gone and the commands back.
// The worst of three runs of each. Last line: copy_s=.. longest_gap_ms=.. stop_to_end_ms=..
#include "BenchApplication.h"
#include "gui/main/MainWindow.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultModel.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/Gate.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kFileSize = int64_t(64) << 20;
constexpr int64_t kPiece = int64_t(1) << 20;
constexpr auto kCopyTime = std::chrono::milliseconds(2000);
constexpr int kRepeats = 3;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void makeFile(const std::string& path) {
    std::string piece(size_t(kPiece), '\0');
    for (size_t i = 0; i < piece.size(); ++i) {
        piece[i] = static_cast<char>(i * 7919 % 251);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int64_t at = 0; at < kFileSize; at += kPiece) {
        if (fd < 0 || ::write(fd, piece.data(), piece.size()) != ssize_t(piece.size())) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
    ::close(fd);
}

// Lists the file as the one row of a scan.
DuplicateRow& listFile(Application& app, const std::string& folder, const std::string& name) {
    app.results().beginScan();
    DuplicateRow& duplicate = listRow(app.results().rows(), folder, name, folder.size());
    app.results().showNewScanResult();
    return duplicate;
}

struct Figures {
    double copySeconds = 0;
    double longestGapMs = 0;
    double stopToEndMs = 0;
};

void slowEachPiece(Application& app, Gate* hang) {
    const auto pause = kCopyTime / (kFileSize / kPiece);
    app.resultActions().host.afterCopyPiece = [pause, hang](int64_t done, int64_t size) {
        std::this_thread::sleep_for(pause);
        if (hang && done >= size / 2) {
            hang->pass();
        }
    };
}

// The whole slowed copy, the loop's ticks watched meanwhile.
void measureGap(Application& app, const std::string& source, const std::string& target,
                Figures& figures) {
    makeFile(source + "big.bin");
    DuplicateRow& duplicate = listFile(app, source, "big.bin");
    slowEachPiece(app, nullptr);
    const TickGaps gaps(std::chrono::milliseconds(1));
    const Clock::time_point start = Clock::now();
    app.resultActions().moveRow(&duplicate, false);
    const double seconds = millisecondsBetween(start, Clock::now()) / 1000;
    if (duplicate.state != RowState::MovedToFolder) {
        std::fprintf(stderr, "the move did not end\n");
        std::exit(1);
    }
    std::filesystem::remove(target + "/big.bin");
    figures.copySeconds = std::max(figures.copySeconds, seconds);
    figures.longestGapMs = std::max(figures.longestGapMs, gaps.longestMs());
}

// Stop in the middle of the copy while its thread hangs.
void measureStop(Application& app, ProgressWindow& progress, const std::string& source,
                 Figures& figures) {
    makeFile(source + "big.bin");
    DuplicateRow& duplicate = listFile(app, source, "big.bin");
    Gate hang;
    slowEachPiece(app, &hang);
    Clock::time_point stopped{};
    Clock::time_point ended{};
    const QMetaObject::Connection end =
        QObject::connect(&app.busyState(), &BusyState::busyChanged, [&](bool busy) {
            if (!busy) {
                ended = Clock::now();
            }
        });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (hang.reached() && progress.isVisible()) {
            poll.stop();
            stopped = Clock::now();
            progress.findChild<QPushButton*>("stopButton")->click();
        }
    });
    poll.start();
    app.resultActions().moveRow(&duplicate, false);
    QObject::disconnect(end);
    if (duplicate.state != RowState::Unchecked || progress.isVisible() || app.busyState().busy() ||
        stopped == Clock::time_point{}) {
        std::fprintf(stderr, "the stopped move did not end as it should\n");
        std::exit(1);
    }
    figures.stopToEndMs = std::max(figures.stopToEndMs, millisecondsBetween(stopped, ended));
    hang.open();
    while (!app.workThreads().allEnded()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace

int main(int argc, char** argv) {
    struct stat tmp {
    }, shm{};
    if (::stat("/tmp", &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev) {
        std::fprintf(stderr, "needs /dev/shm on another file system than /tmp\n");
        return 1;
    }
    const std::string root = scratchHome("/tmp/ferrowind-move-bench-XXXXXX");
    const std::string target = scratchFolder("/dev/shm/ferrowind-move-bench-XXXXXX");
    std::filesystem::create_directories(root + "/files");
    const std::string source = root + "/files/";

    Figures figures;
    {
        QApplication qt(argc, argv);
        auto dialogs = std::make_unique<BenchDialogs>(Dialogs::Button::Yes);
        // Each repeat moves twice.
        dialogs->folders.assign(2 * kRepeats, QString::fromStdString(target));
        Application app(std::move(dialogs), std::make_unique<NoDesktop>());
        app.createWindows();
        auto* progress = app.mainWindow()->findChild<ProgressWindow*>("progressWindow");
        for (int k = 0; k < kRepeats; ++k) {
            measureGap(app, source, target, figures);
            measureStop(app, *progress, source, figures);
        }
        app.results().beginScan();
    }
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(target);
    std::printf("copy_s=%.2f longest_gap_ms=%.1f stop_to_end_ms=%.2f\n", figures.copySeconds,
                figures.longestGapMs, figures.stopToEndMs);
    return 0;
}
