/*
 * Uses Google Benchmark to time two CRC-32 folds and the content hasher over one shared buffer of
 * pseudo-random bytes. Each iteration processes the whole buffer, and the bytes processed are
 * reported so the results read as throughput. The name returned by crc32Implementation is added to
 * the report's context.
 */
#include "core/scan/ContentHash.h"
#include "core/scan/Crc32.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// 1 << 30 bytes is 1 GiB.
constexpr size_t kBufferSize = size_t{1} << 30;

// One buffer for every benchmark, filled once, touched so its pages are resident.
const std::vector<unsigned char>& testBuffer() {
    // As a function-local static, the buffer is built on the first call only, and every later
    // benchmark reuses it.
    static const std::vector<unsigned char> buffer = [] {
        std::vector<unsigned char> b(kBufferSize);
        // The seed must not be zero, because a xorshift state of zero stays zero and would fill
        // the buffer with zero bytes.
        uint64_t x = 0x9E3779B97F4A7C15u;
        for (auto& byte : b) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            byte = static_cast<unsigned char>(x);
        }
        return b;
    }();
    return buffer;
}

void bmCrc32Fold(benchmark::State& state) {
    const auto& buffer = testBuffer();
    for (auto _ : state) {
        // The fold starts from the all-ones value. DoNotOptimize keeps the result alive so the
        // call cannot be dropped.
        benchmark::DoNotOptimize(crc32Fold(0xFFFFFFFFu, buffer.data(), buffer.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

void bmCrc32FoldBytewise(benchmark::State& state) {
    const auto& buffer = testBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32FoldBytewise(0xFFFFFFFFu, buffer.data(), buffer.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

void bmContentHasher(benchmark::State& state) {
    const auto& buffer = testBuffer();
    for (auto _ : state) {
        // A fresh hasher each iteration makes every pass hash from the start, and the timed pass
        // includes finish.
        ContentHasher hasher;
        hasher.update(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(hasher.finish());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}

BENCHMARK(bmCrc32Fold)->Unit(benchmark::kMillisecond);
BENCHMARK(bmCrc32FoldBytewise)->Unit(benchmark::kMillisecond);
BENCHMARK(bmContentHasher)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::AddCustomContext("crc32_implementation", crc32Implementation());
    benchmark::Initialize(&argc, argv);
    // Exits with 1 when arguments remain that the library did not consume.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
