#pragma once

#include "core/platform/FolderListing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the copy search and the CRC compare tool share about the files they are given.

// A regular file the user named, a symbolic link followed to it.
struct ChosenFile {
    int64_t size = 0;
    FileIdentity identity;
};

// None when no regular file is at the path.
std::optional<ChosenFile> statChosenFile(const std::string& path);

// A checksum's progress in percent of the file's size (> 0), kept within 0..100: until a job
// has read its first block, the worker's count is still the previous job's.
int crcProgress(int64_t bytesDone, int64_t size);
