#pragma once

#include "core/platform/FolderReading.h"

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
