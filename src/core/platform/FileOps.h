#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Operations on the user's files. None of them ever replaces an existing entry, and none acts
// on a file that is no longer what the caller last saw. Paths are the file system's bytes.

// What the caller last saw of a file.
struct ExpectedFile {
    int64_t size = 0;
    std::optional<int32_t> dosModified; // MS-DOS date-time, when the caller has one
};

// How an operation ended; `reason` says in plain words why it was not done.
struct FileOpResult {
    enum class Outcome { Done, Changed, Failed };
    Outcome outcome = Outcome::Done;
    std::string reason;

    bool done() const { return outcome == Outcome::Done; }
};

// Looks at the path again without following a link: Done while it names a regular file of the
// expected size and time; Changed when it is gone or differs.
FileOpResult recheckFile(const std::string& path, const ExpectedFile& expected);

// Removes the file for good, after the re-check.
FileOpResult deleteFilePermanently(const std::string& path, const ExpectedFile& expected);

// Gives the file another path; fails rather than replace whatever is at `to`.
FileOpResult renameFileNoReplace(const std::string& from, const std::string& to);

// Moves the file to the path `to` after the re-check, creating missing folders above it; fails
// rather than replace whatever is at `to`. Across file systems the file is copied beside the
// target, checked, given its mode, owner and times, put in place and only then removed from
// its old place; on any failure the source stays and no copy is left.
FileOpResult moveFileNoReplace(const std::string& from, const std::string& to,
                               const ExpectedFile& expected);

// Any entry at all is at the path: a file, a folder, a link, a dangling link.
bool entryExists(const std::string& path);

// The first path of folder + name, folder + "1" + name, folder + "2" + name, ... at which no
// entry exists; the folder ends with "/".
std::string freeTarget(const std::string& folder, std::string_view name);

// The path lies on a network file system (NFS, SMB/CIFS and the like), which has no trash.
bool isOnRemoteFileSystem(const std::string& path);
