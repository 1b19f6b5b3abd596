#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

// A figure of this process's /proc/self/status in KiB, such as "VmHWM:" (its own peak, where
// getrusage would report the launcher's when that was larger) or "VmRSS:"; -1 without it.
inline long statusKib(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) {
            return std::atol(line.c_str() + key.size());
        }
    }
    return -1;
}
