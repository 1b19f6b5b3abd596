#include "core/scan/FolderPrefetch.h"

#include <algorithm>

namespace {

// Listings waiting for the walk are bounded, so memory stays small however far ahead the
// threads could read.
constexpr size_t kMaxReadyEntries = 8 * 1024;

} // namespace

FolderPrefetch::FolderPrefetch(FolderTree& folders, Rules folderRules,
                               const std::atomic<bool>& stopFlag)
    : tree(folders), rules(std::move(folderRules)), stop(stopFlag) {
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    for (unsigned i = 0; i < count; ++i) {
        threads.emplace_back([this] { run(); });
    }
}

FolderPrefetch::~FolderPrefetch() {
    {
        std::lock_guard lock(mutex);
        closing = true;
    }
    workToDo.notify_all();
    for (std::thread& t : threads) {
        t.join();
    }
}

void FolderPrefetch::start(uint32_t top) {
    std::lock_guard lock(mutex);
    Key key{tops++};
    queued.emplace(top, key);
    queue.emplace(std::move(key), top);
    workToDo.notify_one();
}

void FolderPrefetch::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        workToDo.wait(lock, [this] {
            return closing || (!queue.empty() && readyEntries < kMaxReadyEntries && !stop);
        });
        if (closing) {
            return;
        }
        auto first = queue.begin();
        const Key key = first->first;
        const uint32_t folder = first->second;
        queue.erase(first);
        queued.erase(folder);
        reading.insert(folder);
        lock.unlock();
        Listing listing = read(folder, key);
        lock.lock();
        reading.erase(folder);
        readyEntries += listing.entries.size();
        ready.emplace(folder, std::move(listing));
        listingIn.notify_one();
    }
}

FolderPrefetch::Listing FolderPrefetch::read(uint32_t folder, const Key& key) {
    Listing listing;
    {
        const FolderTree::Handle handle = tree.open(folder);
        listing.ok = handle && tree.identity(folder, listing.self) &&
                     !rules.skipOpened(folder, handle.fd()) &&
                     listFolder(handle.fd(), listing.entries);
    }
    if (!listing.ok) {
        listing.entries.clear();
        return listing;
    }
    for (const FolderEntry& e : listing.entries) {
        if (e.isFolder) {
            listing.subfolders.push_back(rules.skipName(e.name) ? FolderTree::kNoFolder
                                                                : tree.addChild(folder, e.name));
        }
    }
    if (rules.afterListing) {
        rules.afterListing(tree.path(folder));
    }
    if (!key.empty()) {
        expand(key, listing);
    }
    return listing;
}

// Queues the subfolders of a folder read for the first time; a folder met again (a bind
// mount, say) is not expanded twice, so a loop cannot keep the threads busy.
void FolderPrefetch::expand(const Key& key, const Listing& listing) {
    std::lock_guard lock(mutex);
    if (!expanded.insert(listing.self).second) {
        return;
    }
    uint32_t index = 0;
    for (const uint32_t sub : listing.subfolders) {
        ++index;
        if (sub == FolderTree::kNoFolder) {
            continue;
        }
        Key subKey = key;
        subKey.push_back(index);
        queued.emplace(sub, subKey);
        queue.emplace(std::move(subKey), sub);
    }
    // The thread that read this folder goes on with one of them itself.
    for (size_t i = 1; i < listing.subfolders.size(); ++i) {
        workToDo.notify_one();
    }
}

FolderPrefetch::Listing FolderPrefetch::take(uint32_t folder) {
    std::unique_lock lock(mutex);
    listingIn.wait(lock, [&] { return !reading.count(folder); });
    if (auto it = ready.find(folder); it != ready.end()) {
        Listing listing = std::move(it->second);
        ready.erase(it);
        const bool wasFull = readyEntries >= kMaxReadyEntries;
        readyEntries -= listing.entries.size();
        if (wasFull) {
            workToDo.notify_all();
        }
        return listing;
    }
    // Not started yet: read it here rather than wait for a thread. A folder no thread
    // knew of has no key and is not read ahead below.
    Key key;
    if (auto q = queued.find(folder); q != queued.end()) {
        key = q->second;
        queue.erase(key);
        queued.erase(q);
    }
    lock.unlock();
    return read(folder, key);
}
