// Opening a day of the action log as the viewer does: read and decode the file, find its
// actions, take the last action's detail lines. The day holds one batch of n detail lines
// after a few single-file entries.

#include "core/results/ActionLogReader.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum class Names { Ascii, Latin1 };

std::string dayFile(int64_t details, Names names) {
    const std::string folder = [] {
        std::string pattern = "/tmp/ferrowind-logbench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern;
    }();
    const std::string path = folder + "/26-01-02.txt";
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

void bmOpenDay(benchmark::State& state, Names names) {
    const std::string path = dayFile(state.range(0), names);
    for (auto _ : state) {
        TextLines lines;
        if (loadLogLines(path, lines) != 0) {
            state.SkipWithError("the day file could not be read");
            break;
        }
        const std::vector<LogAction> actions = parseActions(lines);
        const auto [first, last] = detailLines(lines, actions.back().headerLine);
        const TextLines details = lines.slice(first, last);
        benchmark::DoNotOptimize(details.size());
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

} // namespace

BENCHMARK_MAIN();
