#pragma once

#include <string>

// The action-log folder, without a trailing "/": every writer and the viewer use it.
std::string getLogPath();
