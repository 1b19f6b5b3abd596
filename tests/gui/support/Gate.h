#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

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
    // Waits without running the event loop; false when the point was not reached in time.
    bool waitUntilReached(std::chrono::milliseconds within) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, within, [this] { return reached_; });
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

// A hook given paths (a walk's afterListing, for one) that passes the gate when given `path`.
inline std::function<void(const std::string&)> passAt(std::shared_ptr<Gate> gate,
                                                      std::string path) {
    return [gate = std::move(gate), path = std::move(path)](const std::string& given) {
        if (given == path) {
            gate->pass();
        }
    };
}

// A walk's beforeEntering that passes the gate before the walk enters its `n`th folder, the
// first being the one it was given.
inline std::function<void()> passBeforeNthFolder(std::shared_ptr<Gate> gate, int n) {
    return [gate = std::move(gate), n, entered = 0]() mutable {
        if (++entered == n) {
            gate->pass();
        }
    };
}
