#include "core/scan/FolderTree.h"

#include <algorithm>
#include <cerrno>

FolderTree::Handle::Handle(Handle&& other) noexcept
    : tree(other.tree), folder(other.folder), fd_(other.fd_), id_(other.id_) {
    other.fd_ = -1;
}

void FolderTree::Handle::release() {
    if (fd_ >= 0) {
        tree->release(folder);
        fd_ = -1;
    }
}

uint32_t FolderTree::addTop(const std::string& path) {
    std::lock_guard lock(mutex);
    nodes.emplace_back().name = path;
    return static_cast<uint32_t>(nodes.size() - 1);
}

uint32_t FolderTree::addChildren(uint32_t parent, const std::vector<std::string_view>& names,
                                 bool holdParent) {
    std::lock_guard lock(mutex);
    const auto first = static_cast<uint32_t>(nodes.size());
    for (const std::string_view name : names) {
        Node& node = nodes.emplace_back();
        node.parent = parent;
        node.name = name;
        node.holdsParent = holdParent;
    }
    if (holdParent) {
        nodes[parent].heldFor += static_cast<uint32_t>(names.size());
    }
    return first;
}

uint32_t FolderTree::parentOf(uint32_t folder) const {
    std::lock_guard lock(mutex);
    return nodes[folder].parent;
}

size_t FolderTree::topPathLength(uint32_t folder) const {
    std::lock_guard lock(mutex);
    while (nodes[folder].parent != kNoFolder) {
        folder = nodes[folder].parent;
    }
    return nodes[folder].name.size();
}

std::string FolderTree::name(uint32_t folder) const {
    std::lock_guard lock(mutex);
    return nodes[folder].name;
}

std::string FolderTree::path(uint32_t folder) const {
    std::lock_guard lock(mutex);
    std::vector<const std::string*> names;
    for (uint32_t f = folder; f != kNoFolder; f = nodes[f].parent) {
        names.push_back(&nodes[f].name);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += **it;
        if (it != names.rbegin()) {
            path += '/';
        }
    }
    return path;
}

bool FolderTree::identity(uint32_t folder, FileIdentity& id) const {
    std::lock_guard lock(mutex);
    id = nodes[folder].id;
    return nodes[folder].opened;
}

FolderTree::Handle FolderTree::open(uint32_t folder) {
    Spare spare;
    Lock lock(mutex);
    const int fd = acquire(folder, lock, spare);
    const FileIdentity id = nodes[folder].id;
    lock.unlock();
    spare.clear();
    return Handle(this, folder, fd, id);
}

void FolderTree::release(uint32_t folder) {
    std::lock_guard lock(mutex);
    releaseLocked(folder);
}

std::unique_ptr<ReadOnlyFile> FolderTree::openFile(const Handle& folder, const char* name,
                                                   const ListedFile& listed) {
    auto file = std::make_unique<ReadOnlyFile>(folder.fd(), name, listed);
    if (file->error() == EMFILE || file->error() == ENFILE) {
        freeDescriptors();
        file = std::make_unique<ReadOnlyFile>(folder.fd(), name, listed);
    }
    return file;
}

std::unique_ptr<ReadOnlyFile> FolderTree::openFile(uint32_t folder, const char* name,
                                                   const ListedFile& listed) {
    return openFile(open(folder), name, listed);
}

// Called with the lock held, which it lets go while the system is called; the descriptors it
// no longer needs go to `spare`.
int FolderTree::acquire(uint32_t folder, Lock& lock, Spare& spare) {
    Node& node = nodes[folder];
    if (!node.fd.valid()) {
        Opened opened;
        if (node.parent == kNoFolder) {
            const std::string& path = node.name;
            opened = openUnlocked(lock, [&](UniqueFd& fd) { return openTopFolder(path, fd); });
        } else {
            opened = node.opened ? reopen(folder, lock) : openFirst(folder, lock, spare);
        }
        if (!adopt(folder, std::move(opened), spare)) {
            return -1;
        }
    }
    ++node.users;
    const int fd = node.fd.get();
    sweepWhenDue();
    return fd;
}

// Through the parent's descriptor, which stays in use meanwhile.
FolderTree::Opened FolderTree::openFirst(uint32_t folder, Lock& lock, Spare& spare) {
    Node& node = nodes[folder];
    Node& parent = nodes[node.parent];
    const int parentFd = acquire(node.parent, lock, spare);
    Opened opened;
    if (parentFd >= 0) {
        opened = openUnlocked(lock,
                              [&](UniqueFd& fd) { return openSubfolder(parentFd, node.name, fd); });
        releaseLocked(node.parent);
    }
    if (node.holdsParent) {
        node.holdsParent = false;
        --parent.heldFor;
    }
    return opened;
}

// From the nearest open ancestor, which stays in use meanwhile; a top folder is never closed.
FolderTree::Opened FolderTree::reopen(uint32_t folder, Lock& lock) {
    std::vector<const std::string*> names;
    uint32_t above = folder;
    for (; !nodes[above].fd.valid(); above = nodes[above].parent) {
        if (nodes[above].parent == kNoFolder) {
            return {};
        }
        names.push_back(&nodes[above].name);
    }
    std::reverse(names.begin(), names.end());
    const int aboveFd = nodes[above].fd.get();
    ++nodes[above].users;
    Opened opened = openUnlocked(lock, [&](UniqueFd& fd) { return openBelow(aboveFd, names, fd); });
    releaseLocked(above);
    return opened;
}

// Runs `open` and reads the identity of what it opened without the lock; when the process has
// run out of descriptors, once more after closing those nobody uses.
template <typename Open> FolderTree::Opened FolderTree::openUnlocked(Lock& lock, Open open) {
    lock.unlock();
    Opened opened;
    int error = open(opened.fd);
    if (error == EMFILE || error == ENFILE) {
        freeDescriptors();
        error = open(opened.fd);
    }
    if (error == 0 && identityOf(opened.fd.get(), opened.id) != 0) {
        opened.fd.reset();
    }
    lock.lock();
    return opened;
}

// Another thread may have opened the folder meanwhile: then its descriptor serves.
bool FolderTree::adopt(uint32_t folder, Opened opened, Spare& spare) {
    Node& node = nodes[folder];
    if (!opened.fd.valid()) {
        return node.fd.valid();
    }
    if ((node.opened && opened.id != node.id) || node.fd.valid()) {
        const bool serves = node.fd.valid() && opened.id == node.id;
        spare.push_back(std::move(opened.fd));
        return serves;
    }
    openNodes.push_back(folder);
    node.id = opened.id;
    node.opened = true;
    node.fd = std::move(opened.fd);
    node.openSlot = static_cast<uint32_t>(openNodes.size() - 1);
    return true;
}

void FolderTree::freeDescriptors() {
    std::lock_guard lock(mutex);
    closeUnused(false);
}

void FolderTree::releaseLocked(uint32_t folder) {
    --nodes[folder].users;
    sweepWhenDue();
}

void FolderTree::sweepWhenDue() {
    if (openNodes.size() > sweepAbove) {
        closeUnused(true);
    }
}

void FolderTree::closeNode(uint32_t folder) {
    Node& node = nodes[folder];
    node.fd.reset();
    const uint32_t moved = openNodes.back();
    openNodes[node.openSlot] = moved;
    nodes[moved].openSlot = node.openSlot;
    openNodes.pop_back();
}

// Closes the descriptors of folders below the tops that nobody uses; with `keepHeld`, not those
// that subfolders are still to be opened from. The next sweep comes when twice as many are open.
// They are closed before the lock is let go: a thread that ran out of descriptors meanwhile
// finds none left to close and must find them closed when it tries again, and the process
// never holds much more than the tree counts.
void FolderTree::closeUnused(bool keepHeld) {
    for (size_t i = openNodes.size(); i-- > 0;) {
        const Node& node = nodes[openNodes[i]];
        if (node.users == 0 && node.parent != kNoFolder && !(keepHeld && node.heldFor > 0)) {
            closeNode(openNodes[i]);
        }
    }
    sweepAbove = std::max(kKeptOpen, 2 * openNodes.size());
}
