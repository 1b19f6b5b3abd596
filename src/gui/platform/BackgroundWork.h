#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The threads of the program's long work. Each ends on its own, also one that the windows have
// let go while it was inside a slow system call; the program's end waits a while for them.
class WorkThreads {
public:
    WorkThreads() = default;
    // Waits for every thread to end, a thread that still hangs no longer than a bound; that one
    // is left to the end of the process.
    ~WorkThreads();
    WorkThreads(const WorkThreads&) = delete;
    WorkThreads& operator=(const WorkThreads&) = delete;

    // `work` must not throw.
    void run(std::function<void()> work);
    // Every thread has ended.
    bool allEnded();

private:
    struct Ended {
        std::mutex lock;
        std::condition_variable changed;
        bool ended = false;
    };
    struct Thread {
        std::thread thread;
        std::shared_ptr<Ended> ended;
    };

    void joinEnded();

    std::vector<Thread> threads;
};

// The way back from a piece of long work to the window that started it. What the work posts
// runs on the GUI thread, in order, unless the window has let the work go in the meantime.
// Copies may be used from any thread.
class WorkReplies {
public:
    void post(std::function<void()> onGuiThread) const;

private:
    friend class BackgroundWork;
    struct Channel;
    std::shared_ptr<Channel> channel;
};

// One window's long work, on a thread of its own, so that a slow or hung disk never holds up
// the windows. The window may let a running work go at any time: nothing it posts afterwards
// runs. Whatever the thread uses must be its own (shared with it, or copied into it), never
// the window's.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    BackgroundWork(WorkThreads& threads, QObject* parent = nullptr);
    ~BackgroundWork() override; // lets a running work go
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Starts `work` on a new thread; when it returns, `finished` follows all it posted. A work
    // running before is let go.
    void start(std::function<void(const WorkReplies& replies)> work);
    void letGo();
    // A work has started and has neither finished nor been let go.
    bool running() const { return current != nullptr; }

signals:
    void finished();

private:
    WorkThreads& threads;
    std::shared_ptr<WorkReplies::Channel> current;
};
