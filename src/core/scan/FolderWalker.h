#pragma once

#include "core/platform/FolderReading.h"
#include "core/platform/Mounts.h"
#include "core/scan/FolderPrefetch.h"
#include "core/scan/FolderTree.h"

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// Where tests act in the middle of a walk.
struct WalkTestHooks {
    // On a reading thread right after a folder was listed (its path is given), before anything
    // in it is opened; what it throws is an error of that folder.
    std::function<void(const std::string& path)> afterListing;
    // On the walking thread before each folder is entered.
    std::function<void()> beforeEntering;
};

// The walk of folder trees that the duplicate scan, the largest-files list and the copy search
// share: depth first, each folder's entries in the order the system lists them, read ahead on
// several threads. Folders are opened relative to their parent without following links
// (FolderTree), so paths may be of any length; only regular files and folders are entries.
// Below a named folder it leaves out what no walk wants: folders skipped by name, pseudo file
// systems, and with `skipUserTrash` the user's trash. A folder (device and inode) is walked
// once however many paths lead to it, and so is a file mounted onto a second path. Which of
// the files it meets a walk takes is the visitor's rule.
class FolderWalker {
public:
    struct Rules {
        // Subfolders not entered, by name.
        std::function<bool(const std::string& name)> skipName;
        // The user's trash is known by what it is, not by how the path to it is written.
        bool skipUserTrash = false;
        WalkTestHooks hooks;
    };

    // What the walk reports to, on the walking thread, in walk order.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // Before each folder is entered (the stop and the pacing): false leaves it out.
        virtual bool enterFolder() = 0;
        virtual void file(uint32_t folder, const FolderEntry& entry) = 0;
        // Something thrown while a folder was read or its entries handled ends that folder; the
        // walk goes on in the folder above it. Unless a visitor says otherwise, that is silent,
        // and out of memory or a limit of the program (see endsTheOperation) ends the walk.
        virtual void folderFailed(uint32_t folder, const std::exception& error);
    };

    // `stop` also keeps the threads from reading further ahead.
    FolderWalker(Rules rules, const std::atomic<bool>& stop);

    // Walks one folder tree, named with or without a trailing "/".
    void walk(const std::string& top, Visitor& visitor);

    FolderTree& folders() { return tree; }

private:
    struct Frame {
        uint32_t folder;
        FolderPrefetch::Listing listing;
        size_t next = 0;
        size_t nextSubfolder = 0;
    };

    void enter(uint32_t folder, Visitor& visitor, std::vector<Frame>& stack);
    void handleFile(std::vector<Frame>& stack, const FolderEntry& entry, Visitor& visitor);
    bool skippedOnceOpen(uint32_t folder, const FolderTree::Handle& handle) const;
    bool metBefore(const FolderEntry& file);

    const std::optional<FileIdentity> userTrash;
    const std::function<void()> beforeEntering;
    const MountFacts mounts = readMounts();
    FolderTree tree;
    FolderPrefetch prefetch;
    std::unordered_set<FileIdentity, FileIdentityHash> walkedFolders;
    std::unordered_set<FileIdentity, FileIdentityHash> mountedFilesTaken;
};
