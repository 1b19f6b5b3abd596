#pragma once

#include "core/platform/FolderReading.h"

#include <cstdint>
#include <string>

// What a folder listing said of a file: a file opened as listed must still be that file.
struct ListedFile {
    FileIdentity id;
    int64_t size = 0;
};

// What a folder's listing saw of one of its files.
inline ListedFile listedFile(const FolderEntry& entry) {
    return {{entry.device, entry.inode}, entry.size};
}

// A regular file open for reading. Opening never waits: a FIFO put in the place of a file
// would otherwise block its reader for ever. Anything that is not a regular file is closed
// again at once and counts as not opened.
class ReadOnlyFile {
public:
    // A path the user gave, whose symbolic link is followed to its target.
    explicit ReadOnlyFile(const std::string& path);
    // The file `name` of an open folder, which the program keeps where a user may put a link:
    // a symbolic link is refused (ELOOP).
    ReadOnlyFile(int folderFd, const char* name);
    // The file `name` of an open folder, as a listing saw it: a symbolic link is not followed,
    // and a file that is no longer the listed one (device, inode or size) is not opened.
    ReadOnlyFile(int folderFd, const char* name, const ListedFile& listed);
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd.valid(); }
    // 0 when open; else the errno of the failed open, or what reading would have answered:
    // EISDIR for a folder, EINVAL for a FIFO, socket or device; ESTALE for a file that is not
    // the one listed.
    int error() const { return failure; }
    // The size when opened. Whoever reads the whole file reads at most one byte more: a file
    // that turns out longer or shorter has changed (or, like some files of /proc, lies about
    // its size).
    int64_t size() const { return bytes; }

    // Reads n bytes at offset; `got` tells how many, fewer when the file ends first.
    friend int readAt(const ReadOnlyFile& file, void* buffer, int64_t n, int64_t offset,
                      int64_t& got);

private:
    void check(int opened, const ListedFile* listed);

    UniqueFd fd;
    int failure = 0;
    int64_t bytes = 0;
};
