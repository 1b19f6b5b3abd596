#pragma once

#include <cerrno>
#include <unistd.h>

// An open file descriptor, closed when the object goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    int release() {
        const int open = fd;
        fd = -1;
        return open;
    }
    void reset(int other = -1) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other;
    }
    // Takes what a call that opens returned: 0, or the errno when it failed (-1). The errno is
    // read before the descriptor held so far is closed.
    int adopt(int opened) {
        const int error = opened < 0 ? errno : 0;
        reset(opened);
        return error;
    }
    // Closes now, so that a failing close is seen: 0 or the errno.
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd = -1;
};
