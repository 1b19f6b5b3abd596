#pragma once

// Files and folders for the tests: random contents, a scratch folder, folders deeper than a
// path can name, whole-file reads, and limits on the size of the files a test writes and on the
// descriptors it may open.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

// n pseudo-random bytes, the same for the same seed.
inline std::string randomBytes(size_t n, uint64_t seed) {
    std::mt19937_64 random(seed);
    std::string bytes(n + sizeof(uint64_t), '\0'); // room for the last whole word
    for (size_t i = 0; i < n; i += sizeof(uint64_t)) {
        const uint64_t word = random();
        std::memcpy(&bytes[i], &word, sizeof word);
    }
    bytes.resize(n);
    return bytes;
}

// The content with a multiple of the CRC-32 polynomial xored in at `at`: the same CRC-32,
// other bytes, so only a digest tells the two apart.
inline std::string crcTwin(std::string content, size_t at) {
    const unsigned char multipleOfPoly[] = {0x01, 0x96, 0x30, 0x07, 0x77};
    for (size_t i = 0; i < sizeof multipleOfPoly; ++i) {
        content[at + i] = char(content[at + i] ^ multipleOfPoly[i]);
    }
    return content;
}

// A new empty folder under /tmp (or `base`), removed with all it holds when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix, const std::string& base = "/tmp") {
        std::string pattern = base + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        folder = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};

// Sets an environment variable for its lifetime, as the per-user folders are found through
// them; the old value (or its absence) comes back at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) {
            before = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (before) {
            setenv(name, before->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> before;
};

// A chain of `levels` folders named "d" below `base`, made and removed through descriptors,
// since their paths may be longer than the system takes: base/d/d/.../d/. A file at the bottom
// is written with `write`.
class DeepFolder {
public:
    DeepFolder(const std::string& base, int levels) : levels(levels) {
        fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < levels && fd >= 0; ++i) {
            mkdirat(fd, "d", 0755);
            const int sub = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = sub;
        }
    }
    ~DeepFolder() {
        for (const std::string& name : names) {
            unlinkat(fd, name.c_str(), 0);
        }
        for (int i = 0; i < levels && fd >= 0; ++i) {
            const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = up;
            unlinkat(fd, "d", AT_REMOVEDIR);
        }
        close(fd);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // False when the chain or the file could not be made.
    bool write(const std::string& name, const std::string& content) {
        const int file = openat(fd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = file >= 0 && ::write(file, content.data(), content.size()) ==
                                              static_cast<ssize_t>(content.size());
        close(file);
        names.push_back(name);
        return written;
    }

    // The path of the bottom folder below `base`: "d/d/.../d/".
    std::string below() const {
        std::string path;
        for (int i = 0; i < levels; ++i) {
            path += "d/";
        }
        return path;
    }

private:
    int levels;
    int fd = -1;
    std::vector<std::string> names;
};

// The names in a folder, sorted; none when it cannot be read.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The whole content of a file; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A scratch folder on another file system than /tmp's (in /dev/shm); none where there is none.
inline std::unique_ptr<TempFolder> otherFileSystemFolder(const std::string& prefix) {
    struct stat here {
    }, there{};
    if (stat("/tmp", &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        return nullptr;
    }
    return std::make_unique<TempFolder>(prefix, "/dev/shm");
}

// Other bytes of the same length.
inline std::string otherBytes(std::string content) {
    for (char& c : content) {
        c = static_cast<char>(c ^ 0x55);
    }
    return content;
}

// Gives `path` the access and modification times of `model`, to the nanosecond.
inline void copyTimes(const std::string& model, const std::string& path) {
    struct stat st {};
    if (stat(model.c_str(), &st) != 0) {
        throw std::system_error(errno, std::generic_category(), "stat " + model);
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::system_error(errno, std::generic_category(), "utimensat " + path);
    }
}

// Another file takes the place of `path`: other bytes of the same size and time, a new inode, as
// a save through a temporary file and a rename leaves it.
inline void replaceWithLookAlike(const std::string& path) {
    const std::string temp = path + ".new";
    std::ofstream(temp, std::ios::binary) << otherBytes(readWholeFile(path));
    copyTimes(path, temp);
    std::filesystem::rename(temp, path);
}

// Makes `change` to the file at `path` until it shows in the file's status-change time: a
// change made within the same tick of the system's clock as the last one leaves that time as it
// was.
inline void changeUntilSeen(const std::string& path, const std::function<void()>& change) {
    struct stat before {};
    struct stat after {};
    if (lstat(path.c_str(), &before) != 0) {
        throw std::system_error(errno, std::generic_category(), "lstat " + path);
    }
    do {
        change();
        if (lstat(path.c_str(), &after) != 0) {
            throw std::system_error(errno, std::generic_category(), "lstat " + path);
        }
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
             after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
}

// The file itself (same inode) gets other bytes of the same size and its times back, as an
// editor that keeps the modification time leaves it.
inline void rewriteInPlace(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        throw std::system_error(errno, std::generic_category(), "lstat " + path);
    }
    const std::string other = otherBytes(readWholeFile(path));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    changeUntilSeen(path, [&] {
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << other;
        if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            throw std::system_error(errno, std::generic_category(), "utimensat " + path);
        }
    });
}

// The folder goes to `folder + ".listed"` and a link to `elsewhere` takes its place, where the
// file `name` is a look-alike of the one the folder holds.
inline void swapFolderForLink(const std::string& folder, const std::string& elsewhere,
                              const std::string& name) {
    std::filesystem::create_directories(elsewhere);
    const std::string file = folder + "/" + name;
    const std::string lookAlike = elsewhere + "/" + name;
    std::ofstream(lookAlike, std::ios::binary) << otherBytes(readWholeFile(file));
    copyTimes(file, lookAlike);
    std::filesystem::rename(folder, folder + ".listed");
    std::filesystem::create_directory_symlink(elsewhere, folder);
}

// Makes every write past `bytes` fail with EFBIG, which works for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    void (*oldHandler)(int);
};

// Leaves the process exactly `free` descriptors to open: the limit goes just past the `free`-th
// unused descriptor number.
class FewDescriptors {
public:
    explicit FewDescriptors(int free) {
        getrlimit(RLIMIT_NOFILE, &old);
        int end = 0;
        for (int unused = 0; unused < free; ++end) {
            unused += fcntl(end, F_GETFD) == -1 ? 1 : 0;
        }
        rlimit limit = old;
        limit.rlim_cur = static_cast<rlim_t>(end);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~FewDescriptors() { setrlimit(RLIMIT_NOFILE, &old); }
    FewDescriptors(const FewDescriptors&) = delete;
    FewDescriptors& operator=(const FewDescriptors&) = delete;

private:
    rlimit old{};
};
