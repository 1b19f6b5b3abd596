#pragma once

#include <string>

// What a long search reports to while it runs, on the search's own thread; the progress
// window shows it. Texts are UTF-8, except that paths inside them are the file system's own
// bytes.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void setStatusText(const std::string& text) = 0; // the status bar
    virtual void setCountsText(const std::string& text) = 0; // the counts line
    virtual void setProgress(int percent) = 0;               // the progress bar, 0..100
    // The debug channel: silent unless the user enables it.
    virtual void debugTrace(const std::string& /*text*/) {}
};
