#pragma once

#include "core/platform/FolderReading.h"
#include "core/results/DuplicateList.h"
#include "core/results/FileActionRunner.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Rules of the file actions that need no window, most of them for the result rows.

// Where a row's file is moved, its name left to the caller: the chosen folder exactly as chosen;
// with the folder structure, the row's folder below it (the part of the row's path after its
// first "/").
MoveTarget moveTarget(std::string_view chosen, std::string_view rowPath, bool withStructure);

// Whether files lie in the folder a move would put them in: the two folders are one (device and
// inode), however their paths are written. A target folder that does not exist yet is another
// one; nothing is made to find out. A batch asks of all its files before the first question:
// each folder is looked at once.
class TargetFolderCheck {
public:
    bool isInTargetFolder(const FileRecord& file, const MoveTarget& target);

private:
    std::optional<FileIdentity> folderIdentity(const std::string& top, std::string_view below);

    std::map<std::pair<std::string, std::string>, std::optional<FileIdentity>> seen;
};

// A prefix typed for the batch rename: no "/" or NUL, so that prefix and name stay one name.
bool isUsablePrefix(std::string_view prefix);

// The batch actions take checked rows that no action has touched and that the filter shows.
bool takesPartInBatch(const DuplicateRow& duplicate);

// What the list holds of a row's file, for the re-check before acting on it.
FileRecord fileRecordOf(const DuplicateList& list, const DuplicateRow& duplicate);
