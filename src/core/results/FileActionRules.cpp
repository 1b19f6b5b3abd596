/*
 * Decides which rows join a batch and where a move sends a file. It also checks whether a file
 * already sits in its target folder by comparing the two folders' device and inode rather than
 * their paths.
 */
#include "core/results/FileActionRules.h"

#include "core/platform/FolderReading.h"
#include "core/platform/PathText.h"
#include "core/platform/UniqueFd.h"

#include <optional>
#include <vector>

// The folder that the folders of `below` lead to from `top`: `top` opened as given, as a move
// opens its folders, never through a link below it.
std::optional<FileIdentity> TargetFolderCheck::folderIdentity(const std::string& top,
                                                              std::string_view below) {
    // Each top and below pair is opened only once. A failed lookup is stored as an empty result
    // too, so it is not retried.
    const auto key = std::make_pair(top, std::string(below));
    if (const auto known = seen.find(key); known != seen.end()) {
        return known->second;
    }
    std::optional<FileIdentity>& id = seen[key];
    const std::vector<std::string> names = namesOf(below);
    UniqueFd folder;
    int error = openTopFolder(top, folder);
    // An empty below means the top folder itself is the one identified.
    if (error == 0 && !names.empty()) {
        std::vector<const std::string*> levels;
        for (const std::string& name : names) {
            levels.push_back(&name);
        }
        UniqueFd below;
        error = openBelow(folder.get(), levels, below);
        folder = std::move(below);
    }
    FileIdentity found;
    if (error == 0 && identityOf(folder.get(), found) == 0) {
        id = found;
    }
    return id;
}

MoveTarget moveTarget(std::string_view chosen, std::string_view rowPath, bool withStructure) {
    MoveTarget target;
    target.folder = chosen;
    if (withStructure) {
        // The first folder of rowPath is dropped, so "photos/2020/" gives "2020/", and a path
        // without "/" is kept whole. Without structure, below stays empty.
        const size_t first = rowPath.find('/');
        target.below = first == std::string_view::npos ? rowPath : rowPath.substr(first + 1);
    }
    return target;
}

bool TargetFolderCheck::isInTargetFolder(const FileRecord& file, const MoveTarget& target) {
    const std::optional<FileIdentity> from =
        folderIdentity(file.listedFolder, folderPart(file.below));
    // A source folder that cannot be identified never counts as the target, and neither does a
    // target that cannot be identified.
    return from && from == folderIdentity(target.folder, target.below);
}

bool isUsablePrefix(std::string_view prefix) {
    // The prefix goes into a single file name, where neither "/" nor a NUL byte can appear.
    return prefix.find('/') == std::string_view::npos &&
           prefix.find('\0') == std::string_view::npos;
}

bool takesPartInBatch(const DuplicateRow& duplicate) {
    return duplicate.state == RowState::Checked && duplicate.listRow != -1;
}

FileRecord fileRecordOf(const DuplicateList& list, const DuplicateRow& duplicate) {
    return {std::string(duplicate.listedFolder()),
            duplicate.below(),
            list.identity(duplicate),
            duplicate.size,
            duplicate.modified,
            duplicate.changed};
}
