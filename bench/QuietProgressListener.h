#pragma once

#include "core/scan/ProgressListener.h"

#include <string>

// A scan host for runs without windows: the scan's texts cost nothing.
class QuietProgressListener : public ProgressListener {
public:
    void setStatusText(const std::string&) override {}
    void setCountsText(const std::string&) override {}
    void setProgress(int) override {}
};
