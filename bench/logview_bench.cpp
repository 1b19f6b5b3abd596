// Opening a day of the action log as the viewer does: read and decode the file, find its
// actions, take the last action's detail lines.
// - bmOpenDay: one batch of n detail lines after a few single-file entries.
// - bmOpenLargeDay: the largest day the viewer loads (256 MiB) as single-file entries (a header
//   and a detail line each), and the worst such days: nothing but CR line ends, Latin-1 text
//   (every byte but the line ends decoded into two), and one line; reports the file's size and
//   the peak of resident memory while it is opened, over the file's size (peak_over_file).

#include "core/results/ActionLogReader.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

enum class Names { Ascii, Latin1 };

std::string scratchDayPath() {
    std::string pattern = "/tmp/ferrowind-logbench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern + "/26-01-02.txt";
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

// A day of `bytes` of the given kind.
std::string largeDayFile(int64_t bytes, LargeDay kind) {
    const std::string path = scratchDayPath();
    std::ofstream out(path, std::ios::binary);
    if (kind == LargeDay::CrLines) {
        writeRepeated(out, std::string(1 << 20, '\r'), bytes);
        return path;
    }
    if (kind == LargeDay::Latin1Text) {
        std::string line(78, '\xE9');
        line += "\r\n";
        std::string block;
        while (block.size() < (1 << 20)) {
            block += line;
        }
        writeRepeated(out, block, bytes);
        return path;
    }
    if (kind == LargeDay::OneLine) {
        const std::string head = "Sorrelwick Action:Delete File :  /d/";
        const std::string tail = "(10:15:30)\r\n";
        out << head;
        writeRepeated(out, std::string(1 << 20, 'x'), bytes - int64_t(head.size() + tail.size()));
        out << tail;
        return path;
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
    return path;
}

// A line of /proc/self/status in KiB.
int64_t statusKib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) {
            return std::stoll(line.substr(key.size()));
        }
    }
    return 0;
}

void bmOpenLargeDay(benchmark::State& state, LargeDay kind) {
    const std::string path = largeDayFile(state.range(0) << 20, kind);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    double peakOverFile = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const int64_t before = statusKib("VmRSS:");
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

} // namespace

BENCHMARK_MAIN();
