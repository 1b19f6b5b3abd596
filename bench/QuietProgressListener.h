#pragma once

#include "core/scan/ProgressListener.h"

#include <cstdlib>
#include <fstream>
#include <string>

// A scan host for runs without windows: the scan's texts cost nothing.
class QuietProgressListener : public ProgressListener {
public:
    void setStatusText(const std::string&) override {}
    void setCountsText(const std::string&) override {}
    void setProgress(int) override {}
};

// This process's own peak memory: getrusage would report the launcher's when that was larger.
inline long peakRssKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}
