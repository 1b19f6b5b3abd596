#pragma once

#include "core/platform/FolderReading.h"
#include "core/platform/UniqueFd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// Operations on the user's files. None of them ever replaces an existing entry, and none acts
// on a file that is no longer what the caller last saw. Paths are the file system's bytes.
// Errors are reported as FolderReading.h says: the actions on a listed file return a
// FileOpResult, the calls below them 0 or the errno.

// A status-change time that matches no file's: a record that carries it is acted on no more.
inline constexpr int64_t kChangeUnknown = INT64_MIN;

// A file as a listing recorded it. Its folder is opened from the listed folder one folder at a
// time, never through a symbolic link: a folder swapped for a link after the listing cannot
// lead an action out of the listed tree. Only the listed folder itself is opened as given.
struct FileRecord {
    std::string listedFolder; // the folder the user listed, as given
    std::string below;        // the file's path below it, folders and name: "d/v.txt"
    FileIdentity id;          // device and inode
    int64_t size = 0;
    int32_t dosModified = 0; // MS-DOS date-time of the modification time
    int64_t changed = 0;     // status-change time (changeTimeOf): any write since moves it on
};

// The record's path as the lists show it: the listed folder, a "/" unless it ends with one, the
// path below it.
std::string listedPath(const FileRecord& record);

// How an operation ended; `reason` says in plain words why it was not done.
struct FileOpResult {
    enum class Outcome { Done, Changed, Failed, Stopped };
    Outcome outcome = Outcome::Done;
    std::string reason;

    bool done() const { return outcome == Outcome::Done; }

    static FileOpResult failed(std::string reason) { return {Outcome::Failed, std::move(reason)}; }
    static FileOpResult failedWith(int error); // the system's text for the errno
    static FileOpResult changed(std::string reason) {
        return {Outcome::Changed, std::move(reason)};
    }
    static FileOpResult stopped() { return {Outcome::Stopped, "it was stopped"}; }
};

// How whoever started an operation on a user's file follows it and stops it; both are called
// on the thread that runs the operation. Empty ones report nowhere and stop nothing.
struct FileOpControl {
    // After each piece of a copy across file systems: the bytes of the file done so far.
    std::function<void(int64_t done, int64_t size)> progress;
    // True once the operation is to stop. Asked between the pieces of a copy, and a last time
    // just before the point of no return (the file leaves its place, or the copy takes it):
    // stopped before it, the operation leaves everything as it was; past it, nothing asks again.
    std::function<bool()> stopped;

    bool stopRequested() const { return stopped && stopped(); }
};

// A file found and checked: the folder that holds it, open, its name there, and what the
// check saw of it. Every action works relative to the folder's descriptor.
struct CheckedEntry {
    UniqueFd folder;
    std::string name;
    struct stat seen {};
};

// Finds a record's file: Done, with `entry` filled, while it is the regular file the listing
// saw (device and inode, size, modification and status-change time); Changed when it, or a folder
// on its way, is gone or is another entry now.
FileOpResult findListedFile(const FileRecord& record, CheckedEntry& entry);

// Where a move puts a file.
struct MoveTarget {
    std::string folder;           // the chosen folder, as given; made with its parents if missing
    std::string below;            // folders below it, made if missing, never through a link
    std::string name;             // the file's name there
    bool numberWhenTaken = false; // a taken name becomes "1" + name, "2" + name, ...
};

// The folder a move puts the file in, as the lists show it: the chosen folder, a "/" unless it
// ends with one, the folders below it. Ends with "/".
std::string targetFolderPath(const MoveTarget& target);

// A move's end: the name the file got and what it is now (a copy across file systems is
// another inode, and a move changes the status-change time).
struct MoveResult : FileOpResult {
    std::string name;
    FileIdentity id;
    int64_t changed = kChangeUnknown;
};

// The actions on a listed file, each after finding it with findListedFile; each obeys `control`.
FileOpResult deleteListedFile(const FileRecord& record, const FileOpControl& control = {});
// Another name in the same folder; fails rather than replace whatever has that name.
FileOpResult renameListedFile(const FileRecord& record, const std::string& newName,
                              const FileOpControl& control = {});
// Moves the file; fails rather than replace anything, and refuses to move a file onto its own
// path. Across file systems the file is copied beside the target with its mode, owner, times,
// extended attributes, ACLs and holes, put in place and only then removed from its old place;
// on any failure, and when stopped, the source stays, no copy is left, and the folders the move
// made go again.
MoveResult moveListedFile(const FileRecord& record, const MoveTarget& target,
                          const FileOpControl& control = {});

// A name for a file in its folder: not empty, not "." or "..", no "/" or NUL.
bool isUsableFileName(std::string_view name);

// Renames without replacing: renameat2 with RENAME_NOREPLACE, or where the file system does not
// offer it a hard link and an unlink, which cannot replace either. 0 or the errno.
int renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to);

// Opens the subfolder `name` of an open folder without following a link (O_PATH), making it
// with `mode` first when it is missing; `made` tells whether it was.
int openOrMakeSubfolder(int folderFd, const std::string& name, mode_t mode, UniqueFd& subfolder,
                        bool& made);

// Any entry at all is at the path: a file, a folder, a link, a dangling link.
bool entryExists(const std::string& path);

// The path lies on a network file system (NFS, SMB/CIFS and the like), which has no trash.
bool isOnRemoteFileSystem(const std::string& path);
