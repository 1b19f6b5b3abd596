#pragma once

#include "core/platform/FileRead.h"
#include "core/platform/FolderListing.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The folders of one scan as a tree of names. A folder is opened relative to its parent's
// open descriptor, never following a symbolic link, so that no path is resolved again from
// the root: a folder swapped for a link after it was listed leads nowhere, and a path may be
// as long as the tree is deep. The walk, the threads that read ahead and those that read
// files all open folders here.
//
// Invariant: once a node has been opened, it only ever opens that same folder again (device
// and inode); anything else found under its name counts as not opened. Descriptors are kept
// for reuse, at most kKeptOpen of them while nobody uses them besides those of the top
// folders, which stay open.
class FolderTree {
public:
    static constexpr uint32_t kNoFolder = UINT32_MAX;

    // An open folder's descriptor, kept open while the handle lives; -1 when it cannot be
    // opened.
    class Handle {
    public:
        Handle() = default;
        Handle(FolderTree* tree, uint32_t folder, int fd) : tree(tree), folder(folder), fd_(fd) {}
        ~Handle() { release(); }
        Handle(Handle&& other) noexcept;
        Handle& operator=(Handle&&) = delete;
        int fd() const { return fd_; }
        explicit operator bool() const { return fd_ >= 0; }

    private:
        void release();
        FolderTree* tree = nullptr;
        uint32_t folder = 0;
        int fd_ = -1;
    };

    FolderTree() = default;
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // A folder the user named (it may be a symbolic link), and a subfolder by its name.
    uint32_t addTop(const std::string& path);
    uint32_t addChild(uint32_t parent, const std::string& name);

    uint32_t parentOf(uint32_t folder) const;
    // The folder's path, ending with "/".
    std::string path(uint32_t folder) const;
    // What the folder was when first opened; false while it has not been.
    bool identity(uint32_t folder, FileIdentity& id) const;

    Handle open(uint32_t folder);

    // The file `name` of an open folder as its listing saw it (see ReadOnlyFile); when the
    // process has run out of descriptors, once more after closing those nobody uses.
    std::unique_ptr<ReadOnlyFile> openFile(const Handle& folder, const char* name,
                                           const ListedFile& listed);

    // Descriptors kept open while nobody uses them, at most.
    static constexpr size_t kKeptOpen = 256;

private:
    struct Node {
        uint32_t parent = kNoFolder;
        std::string name; // a top folder: its path as named
        FileIdentity id;
        bool opened = false;
        int fd = -1;
        uint32_t users = 0;
        uint64_t lastUse = 0;
    };

    uint32_t add(uint32_t parent, const std::string& name);
    int openLocked(uint32_t folder);
    bool adopt(uint32_t folder, int fd);
    void closeIdle(size_t keep);

    mutable std::mutex mutex;
    std::deque<Node> nodes;
    std::vector<uint32_t> openNodes;
    uint64_t clock = 0;
};
