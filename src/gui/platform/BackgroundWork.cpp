#include "gui/platform/BackgroundWork.h"

#include <chrono>

namespace {

// How long the end of the program waits for a thread let go while inside a system call.
constexpr auto kLastWait = std::chrono::seconds(10);

} // namespace

// One bound for all: threads that hang together hold the end no longer than one.
WorkThreads::~WorkThreads() {
    const auto deadline = std::chrono::steady_clock::now() + kLastWait;
    for (Thread& t : threads) {
        std::unique_lock lock(t.ended->lock);
        const bool ended =
            t.ended->changed.wait_until(lock, deadline, [&] { return t.ended->ended; });
        lock.unlock();
        if (ended) {
            t.thread.join();
        } else {
            t.thread.detach();
        }
    }
}

void WorkThreads::run(std::function<void()> work) {
    joinEnded();
    auto ended = std::make_shared<Ended>();
    std::thread thread([ended, work = std::move(work)] {
        work();
        const std::lock_guard guard(ended->lock);
        ended->ended = true;
        ended->changed.notify_all();
    });
    threads.push_back({std::move(thread), std::move(ended)});
}

bool WorkThreads::allEnded() {
    joinEnded();
    return threads.empty();
}

void WorkThreads::joinEnded() {
    std::erase_if(threads, [](Thread& t) {
        bool ended = false;
        {
            const std::lock_guard guard(t.ended->lock);
            ended = t.ended->ended;
        }
        if (ended) {
            t.thread.join();
        }
        return ended;
    });
}

struct WorkReplies::Channel {
    std::mutex lock;
    QObject* receiver = nullptr; // null once let go
};

void WorkReplies::post(std::function<void()> onGuiThread) const {
    const std::lock_guard guard(channel->lock);
    if (!channel->receiver) {
        return;
    }
    // Looked at again on the GUI thread: the window may let go before the call is delivered.
    QMetaObject::invokeMethod(
        channel->receiver,
        [channel = channel, call = std::move(onGuiThread)] {
            bool listened = false;
            {
                const std::lock_guard guard(channel->lock);
                listened = channel->receiver != nullptr;
            }
            if (listened) {
                call();
            }
        },
        Qt::QueuedConnection);
}

BackgroundWork::BackgroundWork(WorkThreads& threads, QObject* parent)
    : QObject(parent), threads(threads) {}

BackgroundWork::~BackgroundWork() {
    letGo();
}

void BackgroundWork::start(std::function<void(const WorkReplies&)> work) {
    letGo();
    current = std::make_shared<WorkReplies::Channel>();
    current->receiver = this;
    WorkReplies replies;
    replies.channel = current;
    // A posted call runs only while its work is listened to, so `this` is still there then.
    threads.run([this, replies, work = std::move(work)] {
        // A work says its own failures; anything else it throws ends it, not the program.
        try {
            work(replies);
        } catch (...) {
        }
        replies.post([this] {
            current = nullptr;
            emit finished();
        });
    });
}

void BackgroundWork::letGo() {
    if (!current) {
        return;
    }
    {
        const std::lock_guard guard(current->lock);
        current->receiver = nullptr;
    }
    current = nullptr;
}
