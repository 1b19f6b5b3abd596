#pragma once

#include "core/platform/FolderReading.h"
#include "core/scan/FolderTree.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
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
//
// Invariant: each folder is read at most once, by one thread, and its subfolders are queued
// only after it was read; a folder met again (a bind mount, a loop) is not expanded twice.
class FolderPrefetch {
public:
    struct Listing {
        bool ok = false;
        FileIdentity self;
        std::vector<FolderEntry> entries;
        // The node of each folder entry, in order; FolderTree::kNoFolder for one skipped by name.
        std::vector<uint32_t> subfolders;
        // What was thrown while the folder was read, for the walk to handle in its place.
        std::exception_ptr error;
    };

    struct Rules {
        // Subfolders the walk does not enter, by name.
        std::function<bool(const std::string& name)> skipName;
        // Folders the walk does not enter once opened: by identity, by file system.
        std::function<bool(uint32_t folder, const FolderTree::Handle& handle)> skipOpened;
        // Tests: runs on the reading thread right after a folder was listed, before anything
        // in it is opened.
        std::function<void(const std::string& path)> afterListing;
    };

    FolderPrefetch(FolderTree& tree, Rules rules, const std::atomic<bool>& stop);
    ~FolderPrefetch();
    FolderPrefetch(const FolderPrefetch&) = delete;
    FolderPrefetch& operator=(const FolderPrefetch&) = delete;

    // Starts reading the tree under a top folder.
    void start(uint32_t top);

    // The listing of a folder.
    Listing take(uint32_t folder);

private:
    using Key = std::vector<uint32_t>; // child indexes from the top: the walk's order

    void run();
    Listing read(uint32_t folder, const Key& key);
    bool firstExpansion(const FileIdentity& folder);
    void addSubfolders(uint32_t folder, Listing& listing, bool expanding);
    void expand(const Key& key, const Listing& listing);

    FolderTree& tree;
    const Rules rules;
    const std::atomic<bool>& stop;

    std::mutex mutex;
    std::condition_variable workToDo;  // the reading threads wait here
    std::condition_variable listingIn; // the walk waits here for a folder being read
    std::map<Key, uint32_t> queue;
    std::unordered_map<uint32_t, Key> queued;
    std::unordered_set<uint32_t> reading;
    std::unordered_map<uint32_t, Listing> ready;
    std::unordered_set<FileIdentity, FileIdentityHash> expanded;
    size_t readyEntries = 0;
    uint32_t tops = 0;
    bool closing = false;
    std::vector<std::thread> threads;
};
