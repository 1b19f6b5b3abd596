#include "gui/scan/ProgressRelay.h"

#include <QLoggingCategory>
#include <QString>
#include <mutex>
#include <optional>

// The scan's debug channel: silent unless enabled, e.g.
// QT_LOGGING_RULES="ferrowind.scan.debug=true".
Q_LOGGING_CATEGORY(scanTrace, "ferrowind.scan", QtInfoMsg)

struct ProgressRelay::Latest {
    std::mutex lock;
    std::optional<std::string> status;
    std::optional<std::string> counts;
    std::optional<int> progress;
    bool waiting = false; // an update is posted and has not run yet
};

ProgressRelay::ProgressRelay(WorkReplies replies, ProgressListener& shown)
    : replies(std::move(replies)), shown(shown), latest(std::make_shared<Latest>()) {}

void ProgressRelay::setStatusText(const std::string& text) {
    {
        const std::lock_guard guard(latest->lock);
        latest->status = text;
    }
    postUnlessWaiting();
}

void ProgressRelay::setCountsText(const std::string& text) {
    {
        const std::lock_guard guard(latest->lock);
        latest->counts = text;
    }
    postUnlessWaiting();
}

void ProgressRelay::setProgress(int percent) {
    {
        const std::lock_guard guard(latest->lock);
        latest->progress = percent;
    }
    postUnlessWaiting();
}

// Written from the search's thread: the channel takes any thread, and nothing of the window is
// touched by a thread that may have been let go.
void ProgressRelay::debugTrace(const std::string& text) {
    qCDebug(scanTrace).noquote() << QString::fromUtf8(text);
}

void ProgressRelay::postUnlessWaiting() {
    {
        const std::lock_guard guard(latest->lock);
        if (latest->waiting) {
            return;
        }
        latest->waiting = true;
    }
    replies.post([latest = latest, &shown = shown] {
        Latest now;
        {
            const std::lock_guard guard(latest->lock);
            now.status = std::exchange(latest->status, std::nullopt);
            now.counts = std::exchange(latest->counts, std::nullopt);
            now.progress = std::exchange(latest->progress, std::nullopt);
            latest->waiting = false;
        }
        if (now.status) {
            shown.setStatusText(*now.status);
        }
        if (now.counts) {
            shown.setCountsText(*now.counts);
        }
        if (now.progress) {
            shown.setProgress(*now.progress);
        }
    });
}
