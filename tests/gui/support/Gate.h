#pragma once

#include <condition_variable>
#include <mutex>

// Holds a long operation's thread at a point of the test's choosing until the test opens it:
// the stand-in for a system call that hangs. The hook that passes it shares it with the test.
class Gate {
public:
    // On the operation's thread: marks the point reached, then waits until the gate opens.
    void pass() {
        std::unique_lock lock(mutex);
        reached_ = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open_; });
    }
    bool reached() {
        const std::lock_guard guard(mutex);
        return reached_;
    }
    void open() {
        const std::lock_guard guard(mutex);
        open_ = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool reached_ = false;
    bool open_ = false;
};
