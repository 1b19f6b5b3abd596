#pragma once

#include <string>

// The action-log folder, without a trailing "/": every writer and the viewer use it.
std::string actionLogFolder();

// The file of one day ("yy-mm-dd") in the log folder.
std::string dayFilePath(const std::string& folder, const std::string& day);
