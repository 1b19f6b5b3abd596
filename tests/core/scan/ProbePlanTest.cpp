/*
 * Checks which probes a file of a given size gets, stage by stage, under each compare mode, and
 * whether its work needs a worker.
 */
#include "core/scan/ProbePlan.h"

#include "support/EnumPrinting.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Plan = std::vector<Probe>;

// The probes of a file, stage by stage, until the first stage without one; no stage after
// that has one either.
Plan planOf(CompareMode mode, int64_t size) {
    Plan plan;
    int stage = 0;
    for (; probeAt(mode, size, stage) != Probe::None; ++stage) {
        plan.push_back(probeAt(mode, size, stage));
    }
    // Four stages past the first None must stay None, so a caller may stop at the first gap.
    for (int later = stage; later < stage + 4; ++later) {
        EXPECT_EQ(probeAt(mode, size, later), Probe::None) << mode << " " << size << " " << later;
    }
    return plan;
}

TEST(ProbePlan, CheapProbesFirstAndWholeFilesOnlyInMemory) {
    const struct {
        CompareMode mode;
        int64_t size;
        Plan plan;
        bool worker;
    } cases[] = {
        {CompareMode::Crc, 0, {Probe::Whole}, false},
        {CompareMode::Crc, 65536, {Probe::Whole}, false},
        {CompareMode::Crc, 65537, {Probe::Prefix, Probe::Whole}, false},
        {CompareMode::Crc, 1000000, {Probe::Prefix, Probe::Whole}, false},
        {CompareMode::Crc, 1000001, {Probe::Prefix}, true},
        {CompareMode::NameCrc, 10000000, {Probe::Prefix}, true},
        {CompareMode::Crc, 10000001, {Probe::Head, Probe::Tail}, true},
        {CompareMode::CrcSampling, 1000001, {Probe::Prefix, Probe::Whole}, false},
        {CompareMode::CrcSampling, 10000000, {Probe::Prefix, Probe::Whole}, false},
        {CompareMode::CrcSampling, 10000001, {Probe::Head, Probe::Middle, Probe::Tail}, false},
    };
    // Under Crc a file up to 65536 bytes is hashed whole, up to 1000000 a prefix comes first, up
    // to 10000000 the prefix alone in a worker, and beyond that head and tail; CrcSampling keeps
    // prefix and whole up to 10000000 and then adds a middle probe, in none of these cases needing
    // a worker.
    for (const auto& c : cases) {
        EXPECT_EQ(planOf(c.mode, c.size), c.plan) << c.mode << " " << c.size;
        EXPECT_EQ(needsWorker(c.mode, c.size), c.worker) << c.mode << " " << c.size;
    }
}

} // namespace
