#pragma once

#include "core/platform/UniqueFd.h"

#include <string>

// The action-log folder, without a trailing "/": every writer and the viewer use it.
std::string actionLogFolder();

// The file of one day ("yy-mm-dd") in the log folder, and its name there.
std::string dayFilePath(const std::string& folder, const std::string& day);
std::string dayFileName(const std::string& day);

// Opens the log folder for reading and writing day files relative to it. Only a real folder of
// the effective user is used: a link in its place could lead the writers and "Delete" into a
// folder the user did not choose, and a folder of another user is another user's log. 0, or the
// errno when it cannot be used (EACCES for a folder of another user).
int openLogFolder(const std::string& folder, UniqueFd& fd);
