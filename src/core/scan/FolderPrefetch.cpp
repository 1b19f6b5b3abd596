#include "core/scan/FolderPrefetch.h"

#include <algorithm>

namespace {

// Listings waiting for the walk are bounded, so memory stays small however far ahead the
// threads could read.
constexpr size_t kMaxReadyEntries = 8 * 1024;
// A large folder is examined on more threads than its reader's: the walk waits for it.
constexpr unsigned kExamineHelpers = 3;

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

// The folder stays open until its subfolders are queued, so that their first opens need no
// more than it; what is thrown on the way goes to the walk with the listing.
FolderPrefetch::Listing FolderPrefetch::read(uint32_t folder, const Key& key) {
    Listing listing;
    try {
        const FolderTree::Handle handle = tree.open(folder);
        listing.self = handle.id();
        listing.ok = handle && !rules.skipOpened(folder, handle) &&
                     readEntries(handle.fd(), listing.entries, kExamineHelpers) == 0;
        if (!listing.ok) {
            listing.entries.clear();
            return listing;
        }
        const bool expanding = !key.empty() && firstExpansion(listing.self);
        addSubfolders(folder, listing, expanding);
        if (rules.afterListing) {
            rules.afterListing(tree.path(folder));
        }
        if (expanding) {
            expand(key, listing);
        }
    } catch (...) {
        listing = Listing{};
        listing.error = std::current_exception();
    }
    return listing;
}

// A folder met again (a bind mount, say) is not expanded twice, so a loop cannot keep the
// threads busy.
bool FolderPrefetch::firstExpansion(const FileIdentity& folder) {
    std::lock_guard lock(mutex);
    return expanded.insert(folder).second;
}

void FolderPrefetch::addSubfolders(uint32_t folder, Listing& listing, bool expanding) {
    std::vector<std::string_view> names;
    for (const FolderEntry& e : listing.entries) {
        if (!e.isFolder) {
            continue;
        }
        const bool skipped = rules.skipName(e.name);
        listing.subfolders.push_back(skipped ? FolderTree::kNoFolder : 0);
        if (!skipped) {
            names.push_back(e.name);
        }
    }
    uint32_t next = tree.addChildren(folder, names, expanding);
    for (uint32_t& sub : listing.subfolders) {
        if (sub != FolderTree::kNoFolder) {
            sub = next++;
        }
    }
}

// Queues the subfolders of a folder read for the first time.
void FolderPrefetch::expand(const Key& key, const Listing& listing) {
    std::lock_guard lock(mutex);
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
