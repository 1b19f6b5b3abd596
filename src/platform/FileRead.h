#pragma once

#include <cstdint>
#include <string>

// A regular file open for reading; a symbolic link is followed to its target. Opening never
// waits: a FIFO put in the place of a listed file would otherwise block its reader for ever.
// Anything that is not a regular file is closed again at once and counts as not opened.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    // 0 when open; else the errno of the failed open, or what reading would have answered:
    // EISDIR for a folder, EINVAL for a FIFO, socket or device.
    int error() const { return failure; }
    // The size when opened.
    int64_t size() const { return bytes; }

    // Reads n bytes at offset, fewer when the file ends first: the count, or -errno.
    friend int64_t ReadAt(const ReadOnlyFile& file, void* buffer, int64_t n, int64_t offset);

private:
    int fd = -1;
    int failure = 0;
    int64_t bytes = 0;
};
