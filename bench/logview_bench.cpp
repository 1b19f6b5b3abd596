// Opening a day of the action log as the viewer does: read and decode the file, find its
// actions, take the last action's detail lines.
// - bmOpenDay: one batch of n detail lines after a few single-file entries.
// - bmOpenLargeDay: the largest day the viewer loads (256 MiB) as single-file entries (a header
//   and a detail line each), and the worst such days: one action whose detail lines are nothing
//   but CR line ends, one whose detail lines are Latin-1 text (every byte but the line ends
//   decoded into two), and one line; reports the file's size and the peak of resident memory
//   while it is opened, over the file's size (peak_over_file).
// Then the worst days as the user sees them: the log viewer (offscreen) shown on each day as
// the latest, which it reads on a thread of its own; the time until the day's actions and the
// last action's details are in its lists, and the longest time the window's event loop took
// for one turn meanwhile (the gaps of a 1 ms timer). One line a day:
//   window day=.. file_MiB=.. shown_ms=.. longest_gap_ms=..
//   (shown_ms the best, longest_gap_ms the worst of a few showings, after a first one)

#include "BenchApplication.h"
#include "ProcessStatus.h"
#include "core/results/ActionLogFolder.h"
#include "core/results/ActionLogReader.h"
#include "gui/main/MainWindow.h"
#include "gui/results/LogViewerWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

enum class Names { Ascii, Latin1 };

std::string scratchDayPath() {
    return scratchFolder("/tmp/ferrowind-logbench-XXXXXX") + "/26-01-02.txt";
}

std::string dayFile(int64_t details, Names names) {
    const std::string path = scratchDayPath();
    const std::string name = names == Names::Latin1 ? "r\xE9sum\xE9" : "resume";
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 20; ++i) {
        out << "Sorrelwick Action:Delete File :  /home/user/music/copy (" << i << ")/" << name
            << ".mp3(10:15:" << 10 + i << ")\r\n1 Delete File: /home/user/music/copy (" << i << ")/"
            << name << ".mp3\r\n";
    }
    out << "Sorrelwick Action:Batch Delete (26-01-02)\r\n";
    for (int64_t k = 1; k <= details; ++k) {
        out << k << " Delete: /home/user/pictures/holiday 2024/" << name << "_" << k << ".jpg\r\n";
    }
    return path;
}

// Opens the day as the viewer does; false when it cannot be read.
bool openAsTheViewer(const std::string& path) {
    const std::filesystem::path file(path);
    LogDayLines day;
    if (loadLogDay(file.parent_path(), file.stem(), day) != 0) {
        return false;
    }
    const TextLines& lines = day.lines;
    const std::vector<LogAction> actions = parseActions(lines);
    if (!actions.empty()) {
        const auto [first, last] = detailLines(lines, actions.back().headerLine);
        benchmark::DoNotOptimize(lines.slice(first, last).size());
    }
    return true;
}

void bmOpenDay(benchmark::State& state, Names names) {
    const std::string path = dayFile(state.range(0), names);
    for (auto _ : state) {
        if (!openAsTheViewer(path)) {
            state.SkipWithError("the day file could not be read");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

BENCHMARK_CAPTURE(bmOpenDay, utf8, Names::Ascii)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(bmOpenDay, latin1, Names::Latin1)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

enum class LargeDay { Entries, Latin1Entries, CrLines, Latin1Text, OneLine };

// `bytes` of `block` repeated, the last one cut.
void writeRepeated(std::ofstream& out, const std::string& block, int64_t bytes) {
    for (int64_t written = 0; written < bytes; written += int64_t(block.size())) {
        out << std::string_view(block).substr(
            0, size_t(std::min<int64_t>(bytes - written, int64_t(block.size()))));
    }
}

// Writes a day of `bytes` of the given kind.
void writeLargeDay(const std::string& path, int64_t bytes, LargeDay kind) {
    std::ofstream out(path, std::ios::binary);
    const std::string batch = "Sorrelwick Action:Batch Delete (26-01-02)\r\n";
    if (kind == LargeDay::CrLines) {
        out << batch;
        writeRepeated(out, std::string(1 << 20, '\r'), bytes - int64_t(batch.size()));
        return;
    }
    if (kind == LargeDay::Latin1Text) {
        std::string line(78, '\xE9');
        line += "\r\n";
        std::string block;
        while (block.size() < (1 << 20)) {
            block += line;
        }
        out << batch;
        writeRepeated(out, block, bytes - int64_t(batch.size()));
        return;
    }
    if (kind == LargeDay::OneLine) {
        const std::string head = "Sorrelwick Action:Delete File :  /d/";
        const std::string tail = "(10:15:30)\r\n";
        out << head;
        writeRepeated(out, std::string(1 << 20, 'x'), bytes - int64_t(head.size() + tail.size()));
        out << tail;
        return;
    }
    const std::string name = kind == LargeDay::Latin1Entries ? "r\xE9sum\xE9" : "resume";
    std::ostringstream entries;
    for (int i = 0; i < 10'000; ++i) {
        const std::string full =
            "/home/user/music/copy (" + std::to_string(i) + ")/" + name + ".mp3";
        entries << "Sorrelwick Action:Delete File :  " << full
                << "(10:15:30)\r\n1 Delete File: " << full << "\r\n";
    }
    const std::string block = entries.str();
    for (int64_t written = 0; written + int64_t(block.size()) <= bytes; written += block.size()) {
        out << block;
    }
}

std::string largeDayFile(int64_t bytes, LargeDay kind) {
    const std::string path = scratchDayPath();
    writeLargeDay(path, bytes, kind);
    return path;
}

void bmOpenLargeDay(benchmark::State& state, LargeDay kind) {
    const std::string path = largeDayFile(state.range(0) << 20, kind);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    double peakOverFile = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = statusKib("VmRSS:");
        if (!openAsTheViewer(path)) {
            state.SkipWithError("the day file could not be read");
            break;
        }
        const auto peak = static_cast<double>(statusKib("VmHWM:") - before) * 1024;
        peakOverFile = std::max(peakOverFile, peak / fileBytes);
    }
    state.counters["file_MiB"] = fileBytes / (1 << 20);
    state.counters["peak_over_file"] = peakOverFile;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

BENCHMARK_CAPTURE(bmOpenLargeDay, entries, LargeDay::Entries)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOpenLargeDay, latin1_entries, LargeDay::Latin1Entries)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOpenLargeDay, cr_lines, LargeDay::CrLines)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOpenLargeDay, latin1_text, LargeDay::Latin1Text)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bmOpenLargeDay, one_line, LargeDay::OneLine)
    ->Arg(256)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- the worst days in the log viewer ----------------------------------------------------

constexpr auto kShowingWait = std::chrono::minutes(2);

bool processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(kShowingWait);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

struct Showing {
    double shownMs = 0;
    double longestGapMs = 0;
};

// Shows the viewer from another active window, as its command does, and times it until the
// day it reads is in its lists; false when that does not come.
bool showViewer(Application& app, LogViewerWindow& viewer, Showing& showing) {
    app.mainWindow()->activateWindow();
    if (!processUntil([&app] { return app.mainWindow()->isActiveWindow(); })) {
        return false;
    }
    QElapsedTimer clock;
    QEventLoop loop;
    bool loading = false;
    bool shown = false;
    const TickGaps gaps(std::chrono::milliseconds(1));
    // The command runs in a tick, as a click runs in a turn of the loop: its time is a gap too.
    QObject::connect(&gaps.ticks(), &QTimer::timeout, [&] {
        if (!clock.isValid()) {
            clock.start();
            app.mainWindow()->findChild<QAction*>("logAction")->trigger();
            return;
        }
        loading = loading || viewer.loadingDay();
        if (loading && !viewer.loadingDay()) {
            showing.shownMs = double(clock.nsecsElapsed()) / 1e6;
            shown = true;
            loop.quit();
        }
    });
    QTimer::singleShot(kShowingWait, &loop, &QEventLoop::quit);
    loop.exec();
    showing.longestGapMs = gaps.longestMs();
    return shown && viewer.findChild<QTableView*>("actionView")->model()->rowCount() > 0;
}

constexpr int kShowings = 3;

// Each worst day as the only one of a fresh program's log folder.
void showLargeDays(int argc, char** argv) {
    const std::string root = scratchHome("/tmp/ferrowind-logbench-XXXXXX");
    std::filesystem::create_directories(root + "/config");
    std::filesystem::create_directories(actionLogFolder());
    QApplication qt(argc, argv);
    const std::pair<const char*, LargeDay> days[] = {{"cr_lines", LargeDay::CrLines},
                                                     {"latin1_text", LargeDay::Latin1Text},
                                                     {"one_line", LargeDay::OneLine}};
    for (const auto& [name, kind] : days) {
        const std::string path = dayFilePath(actionLogFolder(), "26-01-02");
        writeLargeDay(path, int64_t(256) << 20, kind);
        Application app(std::make_unique<BenchDialogs>(Dialogs::Button::Ok),
                        std::make_unique<NoDesktop>());
        app.createWindows();
        app.mainWindow()->show();
        auto* viewer = app.mainWindow()->findChild<LogViewerWindow*>("logViewerWindow");
        // The first showing builds the window too.
        Showing firstShowing;
        bool shown = showViewer(app, *viewer, firstShowing);
        Showing figures{1e9, 0};
        for (int k = 0; shown && k < kShowings; ++k) {
            Showing showing;
            shown = showViewer(app, *viewer, showing);
            figures.shownMs = std::min(figures.shownMs, showing.shownMs);
            figures.longestGapMs = std::max(figures.longestGapMs, showing.longestGapMs);
        }
        if (!shown) {
            std::fprintf(stderr, "%s: the day was not shown\n", name);
            std::exit(1);
        }
        std::printf("window day=%s file_MiB=%.0f shown_ms=%.0f longest_gap_ms=%.1f\n", name,
                    double(std::filesystem::file_size(path)) / (1 << 20), figures.shownMs,
                    figures.longestGapMs);
    }
    std::filesystem::remove_all(root);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    showLargeDays(argc, argv);
    return 0;
}
