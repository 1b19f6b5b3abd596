#include "core/scan/FolderTree.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Runs an open once more after closing what is idle, when the process has run out of
// descriptors.
template <typename Open, typename CloseIdle> int withDescriptors(Open open, CloseIdle closeIdle) {
    const int fd = open();
    if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) {
        return fd;
    }
    closeIdle();
    return open();
}

} // namespace

FolderTree::Handle::Handle(Handle&& other) noexcept
    : tree(other.tree), folder(other.folder), fd_(other.fd_) {
    other.fd_ = -1;
}

void FolderTree::Handle::release() {
    if (fd_ < 0) {
        return;
    }
    std::lock_guard lock(tree->mutex);
    --tree->nodes[folder].users;
    fd_ = -1;
}

FolderTree::~FolderTree() {
    for (uint32_t f : openNodes) {
        close(nodes[f].fd);
    }
}

uint32_t FolderTree::add(uint32_t parent, const std::string& name) {
    std::lock_guard lock(mutex);
    Node& node = nodes.emplace_back();
    node.parent = parent;
    node.name = name;
    return static_cast<uint32_t>(nodes.size() - 1);
}

uint32_t FolderTree::addTop(const std::string& path) {
    return add(kNoFolder, path);
}

uint32_t FolderTree::addChild(uint32_t parent, const std::string& name) {
    return add(parent, name);
}

uint32_t FolderTree::parentOf(uint32_t folder) const {
    std::lock_guard lock(mutex);
    return nodes[folder].parent;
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
    std::lock_guard lock(mutex);
    const int fd = openLocked(folder);
    if (fd >= 0) {
        ++nodes[folder].users;
        nodes[folder].lastUse = ++clock;
    }
    if (openNodes.size() > kKeptOpen) {
        closeIdle(kKeptOpen / 2);
    }
    return Handle(this, folder, fd);
}

std::unique_ptr<ReadOnlyFile> FolderTree::openFile(const Handle& folder, const char* name,
                                                   const ListedFile& listed) {
    auto file = std::make_unique<ReadOnlyFile>(folder.fd(), name, listed);
    if (file->error() == EMFILE || file->error() == ENFILE) {
        {
            std::lock_guard lock(mutex);
            closeIdle(0);
        }
        file = std::make_unique<ReadOnlyFile>(folder.fd(), name, listed);
    }
    return file;
}

// Opens the folders from the nearest open ancestor down; each one in use while its child
// is opened.
int FolderTree::openLocked(uint32_t folder) {
    std::vector<uint32_t> chain;
    uint32_t f = folder;
    for (; nodes[f].fd < 0 && nodes[f].parent != kNoFolder; f = nodes[f].parent) {
        chain.push_back(f);
    }
    auto closeAllIdle = [this] { closeIdle(0); };
    if (nodes[f].fd < 0 &&
        !adopt(f, withDescriptors([&] { return openTopFolder(nodes[f].name); }, closeAllIdle))) {
        return -1;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Node& parent = nodes[nodes[*it].parent];
        ++parent.users;
        parent.lastUse = ++clock;
        const int fd = withDescriptors([&] { return openSubfolder(parent.fd, nodes[*it].name); },
                                       closeAllIdle);
        --parent.users;
        if (!adopt(*it, fd)) {
            return -1;
        }
    }
    return nodes[folder].fd;
}

bool FolderTree::adopt(uint32_t folder, int fd) {
    Node& n = nodes[folder];
    FileIdentity id;
    if (fd < 0) {
        return false;
    }
    if (!identityOf(fd, id) || (n.opened && id != n.id)) {
        close(fd);
        return false;
    }
    n.id = id;
    n.opened = true;
    n.fd = fd;
    n.lastUse = ++clock;
    openNodes.push_back(folder);
    return true;
}

// Closes the least recently used descriptors that nobody uses until at most `keep` are open.
// A top folder stays open: it is never looked up by its path again.
void FolderTree::closeIdle(size_t keep) {
    if (openNodes.size() <= keep) {
        return;
    }
    std::vector<uint32_t> idle;
    for (uint32_t f : openNodes) {
        if (nodes[f].users == 0 && nodes[f].parent != kNoFolder) {
            idle.push_back(f);
        }
    }
    std::sort(idle.begin(), idle.end(),
              [&](uint32_t a, uint32_t b) { return nodes[a].lastUse < nodes[b].lastUse; });
    const size_t excess = openNodes.size() - keep;
    idle.resize(std::min(idle.size(), excess));
    for (uint32_t f : idle) {
        close(nodes[f].fd);
        nodes[f].fd = -1;
    }
    std::erase_if(openNodes, [&](uint32_t f) { return nodes[f].fd < 0; });
}
