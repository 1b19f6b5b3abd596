#include "scan/FolderPrefetch.h"

#include <algorithm>

namespace {

// Listings waiting for the walk are bounded, so memory stays small however far ahead the
// threads could read.
constexpr size_t kMaxReadyEntries = 8 * 1024;

} // namespace

FolderPrefetch::FolderPrefetch(SkipFolder skipFolder, const MountFacts& mountFacts,
                               const std::atomic<bool>& stopFlag)
    : skip(std::move(skipFolder)), mounts(mountFacts), stop(stopFlag) {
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

void FolderPrefetch::start(const std::string& top) {
    std::lock_guard lock(mutex);
    Key key{tops++};
    if (!queued.count(top) && !reading.count(top) && !ready.count(top)) {
        queued.emplace(top, key);
        queue.emplace(std::move(key), top);
    }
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
        Key key = first->first;
        std::string path = std::move(first->second);
        queue.erase(first);
        queued.erase(path);
        reading.insert(path);
        lock.unlock();
        Listing listing = read(path, key);
        lock.lock();
        reading.erase(path);
        readyEntries += listing.entries.size();
        ready.emplace(std::move(path), std::move(listing));
        listingIn.notify_one();
    }
}

FolderPrefetch::Listing FolderPrefetch::read(const std::string& path, const Key& key) {
    Listing listing;
    listing.ok = ReadFolder(path, key.size() == 1, mounts, listing.self, listing.entries);
    if (listing.ok && !key.empty()) {
        expand(path, key, listing);
    }
    return listing;
}

// Queues the subfolders of a folder read for the first time; a folder met again (a bind
// mount, say) is not expanded twice, so a loop cannot keep the threads busy.
void FolderPrefetch::expand(const std::string& path, const Key& key, const Listing& listing) {
    std::lock_guard lock(mutex);
    if (!expanded.insert(listing.self).second) {
        return;
    }
    uint32_t index = 0;
    size_t added = 0;
    for (const FolderEntry& e : listing.entries) {
        ++index;
        if (!e.isFolder) {
            continue;
        }
        std::string sub = path + e.name + "/";
        if (skip(e.name, sub) || queued.count(sub) || reading.count(sub) || ready.count(sub)) {
            continue;
        }
        Key subKey = key;
        subKey.push_back(index);
        queued.emplace(sub, subKey);
        queue.emplace(std::move(subKey), std::move(sub));
        ++added;
    }
    // The thread that read this folder goes on with one of them itself.
    for (size_t i = 1; i < added; ++i) {
        workToDo.notify_one();
    }
}

bool FolderPrefetch::take(const std::string& path, FileIdentity& self,
                          std::vector<FolderEntry>& entries) {
    std::unique_lock lock(mutex);
    listingIn.wait(lock, [&] { return !reading.count(path); });
    Listing listing;
    if (auto it = ready.find(path); it != ready.end()) {
        listing = std::move(it->second);
        ready.erase(it);
        const bool wasFull = readyEntries >= kMaxReadyEntries;
        readyEntries -= listing.entries.size();
        if (wasFull) {
            workToDo.notify_all();
        }
    } else {
        // Not started yet: read it here rather than wait for a thread. A folder no thread
        // knew of has no key and is not read ahead below.
        Key key;
        if (auto q = queued.find(path); q != queued.end()) {
            key = q->second;
            queue.erase(key);
            queued.erase(q);
        }
        lock.unlock();
        listing = read(path, key);
    }
    self = listing.self;
    entries = std::move(listing.entries);
    return listing.ok;
}
