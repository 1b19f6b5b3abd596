/*
 * Records what a walk reports: status, counts and trace texts are each appended to their own
 * vector in arrival order, progress values are dropped, and a test can hook each status as it
 * arrives.
 */
#pragma once

#include "core/scan/ProgressListener.h"

#include <functional>
#include <string>
#include <vector>

// Keeps every text a walk shows, in order.
class RecordingProgressListener : public ProgressListener {
public:
    std::vector<std::string> statusTexts;
    std::vector<std::string> countsTexts;
    std::vector<std::string> traces;
    std::function<void(const std::string&)> onStatus; // called with each status text

    void setStatusText(const std::string& text) override {
        statusTexts.push_back(text);
        if (onStatus) {
            // Runs after the push, so the hook already finds its text as the last entry of
            // statusTexts.
            onStatus(text);
        }
    }
    void setCountsText(const std::string& text) override { countsTexts.push_back(text); }
    void setProgress(int) override {}
    void debugTrace(const std::string& text) override { traces.push_back(text); }
};
