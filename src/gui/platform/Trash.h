#pragma once

#include "core/platform/FileOps.h"

#include <string>

// Moves a file to the freedesktop trash of its file system, with the information that
// restores it, after the re-check of FileOps. Never a permanent delete in its place: a file
// that cannot be trashed stays where it is. Done means the file has left its folder.
FileOpResult moveToTrash(const std::string& path, const ExpectedFile& expected);
