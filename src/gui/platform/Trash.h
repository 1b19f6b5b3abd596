#pragma once

#include "core/platform/FileOps.h"

#include <string>

// The trash of the core platform layer for the windows that name files by their paths: the
// file's folder is opened by its path and the file re-checked first.
FileOpResult moveToTrash(const std::string& path, const ExpectedFile& expected);
