#pragma once

#include "platform/FolderListing.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Reads the folders of a tree on several threads ahead of the walk, earliest in walk order
// first, so that the walk finds most listings ready instead of waiting for one system call
// per entry. The walk still decides everything: it takes the listings in its own order, and
// reads a folder itself when no thread has started on it yet.
class FolderPrefetch {
public:
    // `skip` tells which subfolders the walk will not enter (name, full path with "/").
    using SkipFolder = std::function<bool(const std::string& name, const std::string& path)>;

    FolderPrefetch(SkipFolder skip, const MountFacts& mounts, const std::atomic<bool>& stop);
    ~FolderPrefetch();
    FolderPrefetch(const FolderPrefetch&) = delete;
    FolderPrefetch& operator=(const FolderPrefetch&) = delete;

    // Starts reading the tree under `top` (ending with "/").
    void start(const std::string& top);

    // The listing of `path` (ending with "/"), as ReadFolder gives it.
    bool take(const std::string& path, FileIdentity& self, std::vector<FolderEntry>& entries);

private:
    using Key = std::vector<uint32_t>; // child indexes from the top: the walk's order

    struct Listing {
        bool ok = false;
        FileIdentity self;
        std::vector<FolderEntry> entries;
    };

    void run();
    Listing read(const std::string& path, const Key& key);
    void expand(const std::string& path, const Key& key, const Listing& listing);

    const SkipFolder skip;
    const MountFacts& mounts;
    const std::atomic<bool>& stop;

    std::mutex mutex;
    std::condition_variable workToDo;  // the reading threads wait here
    std::condition_variable listingIn; // the walk waits here for a folder being read
    std::map<Key, std::string> queue;
    std::unordered_map<std::string, Key> queued;
    std::unordered_set<std::string> reading;
    std::unordered_map<std::string, Listing> ready;
    std::unordered_set<FileIdentity, FileIdentityHash> expanded;
    size_t readyEntries = 0;
    uint32_t tops = 0;
    bool closing = false;
    std::vector<std::thread> threads;
};
