#pragma once

#include "core/platform/FileRead.h"
#include "core/platform/FolderReading.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The folders of one walk as a tree of names. A folder is first opened relative to its
// parent's open descriptor, never following a symbolic link, so that no path is resolved again
// from the root: a folder swapped for a link after it was listed leads nowhere, and a path may
// be as long as the tree is deep. The walk, the threads that read ahead and those that read
// files all open folders here, and no lock is held while the system is called, but to close
// descriptors.
//
// Invariant: once a node has been opened, it only ever opens that same folder again (device
// and inode); anything else found under its name counts as not opened.
//
// Descriptors: a top folder's stays open. A folder's stays open while it is used, and while
// subfolders that are to be opened from it have not been; beyond those, a few that nobody uses
// are kept for reuse. A folder needed again once closed is opened from its nearest open
// ancestor, a few thousand bytes of path in one call, and must be the folder first opened.
class FolderTree {
public:
    static constexpr uint32_t kNoFolder = UINT32_MAX;

    // An open folder's descriptor, which the tree owns and keeps open while the handle lives;
    // -1 when it cannot be opened.
    class Handle {
    public:
        Handle() = default;
        Handle(FolderTree* tree, uint32_t folder, int fd, FileIdentity id)
            : tree(tree), folder(folder), fd_(fd), id_(id) {}
        ~Handle() { release(); }
        Handle(Handle&& other) noexcept;
        Handle& operator=(Handle&&) = delete;
        int fd() const { return fd_; }
        // The folder's device and inode.
        const FileIdentity& id() const { return id_; }
        explicit operator bool() const { return fd_ >= 0; }

    private:
        void release();
        FolderTree* tree = nullptr;
        uint32_t folder = 0;
        int fd_ = -1;
        FileIdentity id_;
    };

    FolderTree() = default;
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // A folder the user named (it may be a symbolic link).
    uint32_t addTop(const std::string& path);
    // Subfolders of a folder by name, numbered on from the one returned. With `holdParent` the
    // parent's descriptor stays open until each of them has been opened once.
    uint32_t addChildren(uint32_t parent, const std::vector<std::string_view>& names,
                         bool holdParent);

    uint32_t parentOf(uint32_t folder) const;
    // How much of the folder's path is the path of the top folder it lies in.
    size_t topPathLength(uint32_t folder) const;
    // The folder's name in its parent; a top folder's path as named.
    std::string name(uint32_t folder) const;
    // The folder's path, ending with "/".
    std::string path(uint32_t folder) const;
    // What the folder was when first opened; false while it has not been.
    bool identity(uint32_t folder, FileIdentity& id) const;

    Handle open(uint32_t folder);

    // The file `name` of an open folder as its listing saw it (see ReadOnlyFile); when the
    // process has run out of descriptors, once more after closing those nobody uses.
    std::unique_ptr<ReadOnlyFile> openFile(const Handle& folder, const char* name,
                                           const ListedFile& listed);
    // The same, the folder opened for it.
    std::unique_ptr<ReadOnlyFile> openFile(uint32_t folder, const char* name,
                                           const ListedFile& listed);

    // Descriptors kept open while nobody uses them, at least.
    static constexpr size_t kKeptOpen = 256;

private:
    struct Node {
        uint32_t parent = kNoFolder;
        uint32_t users = 0;
        uint32_t heldFor = 0;  // subfolders still to be opened from this descriptor
        uint32_t openSlot = 0; // in openNodes, while open
        UniqueFd fd;
        FileIdentity id;
        bool opened = false;
        bool holdsParent = false; // its parent's descriptor waits for its first open
        std::string name;         // a top folder: its path as named
    };

    struct Opened {
        UniqueFd fd;
        FileIdentity id;
    };

    using Lock = std::unique_lock<std::mutex>;
    // Descriptors that turned out not to be needed, closed once the lock is let go.
    using Spare = std::vector<UniqueFd>;

    int acquire(uint32_t folder, Lock& lock, Spare& spare);
    Opened openFirst(uint32_t folder, Lock& lock, Spare& spare);
    Opened reopen(uint32_t folder, Lock& lock);
    template <typename Open> Opened openUnlocked(Lock& lock, Open open);
    bool adopt(uint32_t folder, Opened opened, Spare& spare);
    void releaseLocked(uint32_t folder);
    void sweepWhenDue();
    void closeNode(uint32_t folder);
    void closeUnused(bool keepHeld);
    void release(uint32_t folder);
    void freeDescriptors();

    mutable std::mutex mutex;
    std::deque<Node> nodes; // its references stay valid while nodes are added
    std::vector<uint32_t> openNodes;
    size_t sweepAbove = kKeptOpen;
};
