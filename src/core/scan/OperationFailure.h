#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

// A long operation (the scan, the largest-files walk, the copy search) ends where its work
// throws and keeps what it found: nothing thrown may reach the windows' event loop, which
// would end the program.

// Runs the operation's work; what it throws comes back in words for the user.
std::optional<std::string> runCatching(const std::function<void()>& work);

// Out of memory, or one of the program's own limits reached: no other folder would fare
// better, so the whole operation ends, not only the folder it happened in.
bool endsTheOperation(const std::exception& error);
