#pragma once

#include "core/scan/ProgressListener.h"
#include "gui/platform/BackgroundWork.h"

#include <memory>

// The progress window as a search's own thread reports to it: only the latest texts are kept,
// and they reach the window on the GUI thread, one update waiting at a time however fast
// they come.
class ProgressRelay : public ProgressListener {
public:
    // `shown` is used on the GUI thread only.
    ProgressRelay(WorkReplies replies, ProgressListener& shown);

    void setStatusText(const std::string& text) override;
    void setCountsText(const std::string& text) override;
    void setProgress(int percent) override;
    void debugTrace(const std::string& text) override;

private:
    struct Latest;

    void postUnlessWaiting();

    WorkReplies replies;
    ProgressListener& shown;
    std::shared_ptr<Latest> latest;
};
