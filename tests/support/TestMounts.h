#pragma once

// Mounts for the tests that need them (root only): unmounted when the object goes.

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

class TestMount {
public:
    // Mounts a file system of the given type with its options, or with type "bind" the path
    // `source`.
    TestMount(const std::string& type, const std::string& source, const std::string& target,
              const std::string& options = {})
        : at(target) {
        const bool bind = type == "bind";
        const int r = bind ? mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr)
                           : mount(source.c_str(), target.c_str(), type.c_str(), 0,
                                   options.empty() ? nullptr : options.c_str());
        error = r == 0 ? 0 : errno;
    }
    ~TestMount() {
        if (error == 0) {
            umount2(at.c_str(), MNT_DETACH);
        }
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool mounted() const { return error == 0; }
    std::string why() const { return "cannot mount on " + at + ": " + std::strerror(error); }

private:
    std::string at;
    int error = 0;
};
