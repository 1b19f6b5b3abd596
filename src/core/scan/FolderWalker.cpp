#include "core/scan/FolderWalker.h"

#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"
#include "core/scan/OperationFailure.h"

namespace {

// The user's trash, when there is one.
std::optional<FileIdentity> userTrashIdentity() {
    FileIdentity id;
    if (identityOfPath(dataHome() + "/Trash", id) != 0) {
        return std::nullopt;
    }
    return id;
}

} // namespace

void FolderWalker::Visitor::folderFailed(uint32_t /*folder*/, const std::exception& error) {
    if (endsTheOperation(error)) {
        throw;
    }
}

FolderWalker::FolderWalker(Rules rules, const std::atomic<bool>& stop)
    : userTrash(rules.skipUserTrash ? userTrashIdentity() : std::nullopt),
      beforeEntering(std::move(rules.hooks.beforeEntering)),
      prefetch(tree,
               {std::move(rules.skipName),
                [this](uint32_t folder, const FolderTree::Handle& handle) {
                    return skippedOnceOpen(folder, handle);
                },
                std::move(rules.hooks.afterListing)},
               stop) {}

void FolderWalker::walk(const std::string& top, Visitor& visitor) {
    const uint32_t topFolder = tree.addTop(withTrailingSlash(top));
    prefetch.start(topFolder);
    std::vector<Frame> stack;
    enter(topFolder, visitor, stack);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.listing.entries.size()) {
            stack.pop_back();
            continue;
        }
        const FolderEntry& entry = frame.listing.entries[frame.next++];
        if (!entry.isFolder) {
            handleFile(stack, entry, visitor);
            continue;
        }
        const uint32_t sub = frame.listing.subfolders[frame.nextSubfolder++];
        if (sub != FolderTree::kNoFolder) {
            enter(sub, visitor, stack);
        }
    }
}

void FolderWalker::enter(uint32_t folder, Visitor& visitor, std::vector<Frame>& stack) {
    try {
        if (beforeEntering) {
            beforeEntering();
        }
        if (!visitor.enterFolder()) {
            return;
        }
        FolderPrefetch::Listing listing = prefetch.take(folder);
        if (listing.error) {
            std::rethrow_exception(listing.error);
        }
        if (listing.ok && walkedFolders.insert(listing.self).second) {
            stack.push_back({folder, std::move(listing)});
        }
    } catch (const std::exception& error) {
        visitor.folderFailed(folder, error);
    }
}

void FolderWalker::handleFile(std::vector<Frame>& stack, const FolderEntry& entry,
                              Visitor& visitor) {
    if (metBefore(entry)) {
        return;
    }
    const uint32_t folder = stack.back().folder;
    try {
        visitor.file(folder, entry);
    } catch (const std::exception& error) {
        stack.pop_back();
        visitor.folderFailed(folder, error);
    }
}

// Runs on the reading threads. Below a named folder: the user's trash, and any folder of a
// pseudo file system (one whose device is not its parent's, where a mount begins).
bool FolderWalker::skippedOnceOpen(uint32_t folder, const FolderTree::Handle& handle) const {
    const uint32_t parent = tree.parentOf(folder);
    FileIdentity above;
    if (parent == FolderTree::kNoFolder || !tree.identity(parent, above)) {
        return false;
    }
    return userTrash == handle.id() ||
           (above.device != handle.id().device && onPseudoFileSystem(handle.fd(), mounts));
}

// Hard links are files of their own: each is a directory entry the user can remove. A file
// with one link met a second time was mounted onto the other path.
bool FolderWalker::metBefore(const FolderEntry& file) {
    const FileIdentity id{file.device, file.inode};
    return file.singleLink && mounts.mountedFiles.count(id) && !mountedFilesTaken.insert(id).second;
}
