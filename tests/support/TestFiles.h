#pragma once

// Files and folders for the tests: random contents, a scratch folder, whole-file reads, and a
// limit on the size of the files a test writes.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <system_error>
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

// A new empty folder under /tmp, removed with all it holds when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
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
