#include "scan/FolderWalk.h"

#include "platform/DosDateTime.h"
#include "platform/FolderListing.h"
#include "platform/Memory.h"
#include "platform/PathText.h"
#include "platform/UserFolders.h"
#include "scan/ContentProbes.h"
#include "scan/FlatIndex.h"
#include "scan/FolderPrefetch.h"
#include "scan/ScanFilters.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

// Each compare mode's match is an equality of file properties (name, size, tags, content),
// so a file can match at most one distinct file met before it. Candidates are therefore
// found through an index keyed by those properties instead of a walk over every distinct
// file, and the groups, their row order and every counter come out as the walk over all
// distinct files, newest first, gives them.
//
// In the content modes (3, 4, 5) the files of a top folder (and of every second of a long
// walk) are first listed and filtered; then the files that share a size (and name in mode 3)
// with another are read on several threads, each probe of a file at most once: a prefix (or head
// sample) first, since a prefix that differs proves the content differs, and whole files or further
// samples only where the cheaper probes agree. The matches are then decided in walk order. Equal
// CRC-32 values are no proof of equal content, so modes 3 and 4 also compare a 128-bit digest read
// in the same pass.

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kNone = UINT32_MAX;
constexpr int64_t kInMemoryMax = 1000000; // modes 3 and 4: the worker reads larger files
constexpr int64_t kSampledAbove = 10000000;
constexpr int64_t kPrefixBytes = 64 * 1024;
constexpr auto kRefreshEvery = std::chrono::milliseconds(40);
// While a long walk goes on, the files met so far are compared every so often, so that a
// stop keeps the duplicates found before it.
constexpr auto kCompareEvery = std::chrono::seconds(1);

enum class Probe : uint8_t { None, Whole, Prefix, Head, Middle, Tail };

// A distinct file, or in the content modes a kept file whose comparisons are still to come.
// Kept small: a scan holds one per file. Names live in an arena, folders in a table.
struct TMyRec {
    std::string_view name;
    int64_t size = 0;
    int64_t mtime = 0;
    int64_t groupNum = -1;
    uint32_t folder = 0;
    uint32_t next = kNone;         // the next older record under the same index key
    uint32_t probes = kNone;       // its content probes, when it shares a size with another file
    uint32_t tags = kNone;         // mode 7
    uint32_t nextInBucket = kNone; // content modes: the next older distinct file of its key
    bool distinct = false;
};

// What the probes of a file read so far, folded into one value: two files agree in all
// their probes exactly when their fingerprints are equal.
struct ProbeSet {
    ContentDigest fingerprint;
    uint32_t wholeCrc = 0; // the whole file's CRC-32, when the last probe read the whole file
    uint8_t stages = 0;    // how many probes the plan asked for
    bool ok = true;        // every one of them was read
};

// Names of many files, stored end to end in large blocks instead of one allocation each.
class NameArena {
public:
    std::string_view store(std::string_view name) {
        if (blocks.empty() || used + name.size() > blockSize) {
            blocks.push_back(std::make_unique<char[]>(std::max(blockSize, name.size())));
            used = 0;
        }
        char* at = blocks.back().get() + used;
        std::copy(name.begin(), name.end(), at);
        used += name.size();
        return {at, name.size()};
    }

private:
    static constexpr size_t blockSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = 0;
};

bool isContentMode(int mode) {
    return mode >= 3 && mode <= 5;
}

// Which probe a file takes at each stage; the next stage runs only among the files whose
// probes so far all agree with another file's.
Probe probeAt(int mode, int64_t size, int stage) {
    if (size <= kPrefixBytes) {
        return stage == 0 ? Probe::Whole : Probe::None;
    }
    if (size <= kSampledAbove) {
        const bool wholeInMemory = mode == 5 || size <= kInMemoryMax;
        if (stage == 0) {
            return Probe::Prefix;
        }
        return stage == 1 && wholeInMemory ? Probe::Whole : Probe::None;
    }
    static constexpr std::array<Probe, 3> exact = {Probe::Head, Probe::Tail, Probe::None};
    static constexpr std::array<Probe, 3> sampled = {Probe::Head, Probe::Middle, Probe::Tail};
    return mode == 5 ? sampled[stage] : exact[stage];
}

bool needsWorker(int mode, int64_t size) {
    return mode != 5 && size > kInMemoryMax;
}

CrcProbe runProbe(Probe kind, const std::string& path, const std::atomic<bool>& stop) {
    switch (kind) {
    case Probe::Whole:
        return FileCrcInMemory(path, stop);
    case Probe::Prefix:
        return FilePrefixCrc(path, kPrefixBytes, stop);
    case Probe::Head:
        return SampleCrcHead(path, stop);
    case Probe::Middle:
        return SampleCrcMiddle(path, stop);
    case Probe::Tail:
        return SampleCrcTail(path, stop);
    case Probe::None:
        break;
    }
    return {};
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t hashText(uint64_t h, std::string_view s) {
    return mix(h, std::hash<std::string_view>()(s));
}

std::string countsText(const ScanCounters& c, const char* duplicatePiece) {
    return std::to_string(c.ScannedCount) + " Files Scanned   " + std::to_string(c.DuplicateCount) +
           duplicatePiece + c.ElapsedText;
}

// Adds one probe's result to a file's fingerprint.
void fold(ProbeSet& p, Probe kind, const CrcProbe& probe) {
    if (!probe.ok()) {
        p.ok = false;
        return;
    }
    const uint64_t values[5] = {p.fingerprint.low, p.fingerprint.high, uint64_t(probe.crc),
                                probe.digest.low, probe.digest.high};
    p.fingerprint = ChunkDigest(values, sizeof values);
    p.wholeCrc = kind == Probe::Whole ? uint32_t(probe.crc) : 0;
}

constexpr const char* kDuplicatePiece = " Files Duplicate     ";
constexpr const char* kDuplicatePieceBeforeContent = " Files Duplicate       ";

} // namespace

struct FolderWalk::Impl {
    const ScanOptions options;
    ScanResults& results;
    ScanCounters& counters;
    CrcSlot& crc;
    ScanHost& host;
    const int mode;
    const std::string userTrash;
    const bool canMatch = comparable();

    std::deque<TMyRec> ScanList;
    NameArena names;
    std::vector<FolderPath> folders;
    std::deque<std::shared_ptr<const Mp3Tags>> tagSets;
    std::deque<ProbeSet> probeSets;
    std::unordered_map<uint32_t, CrcReply> workerReplies;
    FlatIndex index;               // key hash -> newest record
    std::vector<uint32_t> pending; // content modes: kept files in walk order
    // Content modes, once a second batch of files is compared: distinct files by key.
    FlatIndex buckets;
    bool bucketsKept = false;
    bool batchDecided = false;
    Clock::time_point batchStart = Clock::now();
    std::vector<TDupList::iterator> groupHeads; // first row of each group
    std::unordered_set<FileIdentity, FileIdentityHash> walkedFolders;
    std::unordered_set<FileIdentity, FileIdentityHash> linkedFilesTaken;
    Clock::time_point lastRefresh{};
    FolderPrefetch prefetch;

    Impl(const ScanOptions& o, ScanResults& r, CrcSlot& c, ScanHost& h)
        : options(o), results(r), counters(r.counters), crc(c), host(h), mode(o.cmpMode),
          userTrash(DataHome() + "/Trash/"),
          prefetch([this](const std::string& name,
                          const std::string& path) { return skipped(name, path); },
                   r.ScanStopped) {}

    bool skipped(const std::string& name, const std::string& path) const {
        return options.DoNotSearchSys && IsSystemFolder(name, path, userTrash);
    }

    bool stopped() const { return results.ScanStopped.load(std::memory_order_relaxed); }

    // ---- the walk -----------------------------------------------------------------------

    struct Frame {
        uint32_t folder;
        std::vector<FolderEntry> entries;
        size_t next = 0;
    };

    std::string fullPath(const TMyRec& r) const {
        std::string path = *folders[r.folder];
        path += r.name;
        return path;
    }

    void walk(const std::string& folder) {
        const std::string top = WithTrailingSlash(folder);
        prefetch.start(top);
        std::vector<Frame> stack;
        enterFolder(top, stack);
        walkFolders(stack);
        if (isContentMode(mode)) {
            decidePending();
        }
    }

    void walkFolders(std::vector<Frame>& stack) {
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.entries.size()) {
                stack.pop_back();
                continue;
            }
            FolderEntry& entry = frame.entries[frame.next++];
            if (!entry.isFolder) {
                handleFile(frame.folder, entry);
                continue;
            }
            std::string sub = *folders[frame.folder] + entry.name + "/";
            if (!skipped(entry.name, sub)) {
                enterFolder(std::move(sub), stack);
            }
        }
    }

    void enterFolder(std::string path, std::vector<Frame>& stack) {
        host.processMessages();
        pauseBySpeed();
        if (stopped()) {
            return;
        }
        Frame frame;
        FileIdentity self;
        if (!prefetch.take(path, self, frame.entries) || !walkedFolders.insert(self).second) {
            return;
        }
        frame.folder = static_cast<uint32_t>(folders.size());
        folders.push_back(std::make_shared<const std::string>(std::move(path)));
        stack.push_back(std::move(frame));
    }

    void pauseBySpeed() const {
        const bool pause = options.speedControl == 0 ||
                           (options.speedControl == 1 && counters.FileCounter % 5 == 0);
        if (pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void handleFile(uint32_t folder, const FolderEntry& entry) {
        if (entry.multiLinked && !linkedFilesTaken.insert({entry.device, entry.inode}).second) {
            return; // the same file, met again under another name
        }
        counters.TotalScannedSize += entry.size;
        if (counters.FileCounter % 100 == 0) {
            host.setStatusText(" Scanning: " + *folders[folder] + entry.name);
            host.setCountsText(countsText(counters, kDuplicatePiece));
            host.processMessages();
            if (counters.FileCounter > 99999 && counters.FileCounter % 100000 == 0) {
                TrimMemory();
            }
        }
        ++counters.FileCounter;
        if (!PassesFilters(options, {entry.name, entry.size, entry.mtime})) {
            return;
        }
        uint32_t tags = kNone;
        if (mode == 7 && (tags = readTags(*folders[folder], entry.name)) == kNone) {
            return;
        }
        ++counters.ScannedCount;
        const auto rec = static_cast<uint32_t>(ScanList.size());
        ScanList.push_back(TMyRec{names.store(entry.name), entry.size, entry.mtime, -1, folder,
                                  kNone, kNone, tags});
        if (isContentMode(mode)) {
            pending.push_back(rec);
            if (pending.size() % 256 == 0 && Clock::now() - batchStart >= kCompareEvery) {
                decidePending();
            }
        } else if (decide(rec, -1)) {
            ScanList.pop_back(); // a file that matched keeps no record
        }
    }

    // The MP3 filter: the index of an .mp3 file's tags, or kNone when the file is left out.
    uint32_t readTags(const std::string& folder, const std::string& name) {
        if (!IsMp3Name(name)) {
            return kNone;
        }
        Mp3Tags tags;
        ReadMp3Tag(folder + name, tags.Mp3Title, tags.Mp3Artist, tags.Mp3Album);
        const bool missing = (options.sameMp3Title && tags.Mp3Title.empty()) ||
                             (options.sameMP3Artist && tags.Mp3Artist.empty()) ||
                             (options.sameMp3Album && tags.Mp3Album.empty());
        if (missing) {
            return kNone;
        }
        if (options.sameMp3Title) {
            host.debugTrace("@@@@" + tags.Mp3Title + "@@@@@" + name + "@@@@@@@");
        }
        tagSets.push_back(std::make_shared<const Mp3Tags>(std::move(tags)));
        return static_cast<uint32_t>(tagSets.size() - 1);
    }

    // ---- index keys ---------------------------------------------------------------------

    uint64_t keyHash(const TMyRec& r) const {
        uint64_t h = 0;
        switch (mode) {
        case 1:
            return hashText(h, r.name);
        case 2:
        case 3:
            return hashText(mix(h, uint64_t(r.size)), r.name);
        case 7: {
            const Mp3Tags& t = *tagSets[r.tags];
            h = options.sameMp3Title ? hashText(h, t.Mp3Title) : h;
            h = options.sameMP3Artist ? hashText(h, t.Mp3Artist) : h;
            return options.sameMp3Album ? hashText(h, t.Mp3Album) : h;
        }
        case 4:
        case 5:
        case 6:
            return mix(h, uint64_t(r.size));
        default:
            return 0;
        }
    }

    bool sameKey(const TMyRec& a, const TMyRec& b) const {
        switch (mode) {
        case 1:
            return a.name == b.name;
        case 2:
        case 3:
            return a.size == b.size && a.name == b.name;
        case 7:
            return sameTags(*tagSets[a.tags], *tagSets[b.tags]);
        case 4:
        case 5:
        case 6:
            return a.size == b.size;
        default:
            return false; // no such mode: nothing matches
        }
    }

    // Whether two files can match at all: with no tag enabled in mode 7, or in a mode the
    // program does not have, none does, and the index is not searched.
    bool comparable() const {
        const bool anyTag = options.sameMp3Title || options.sameMP3Artist || options.sameMp3Album;
        return mode >= 1 && mode <= 7 && (mode != 7 || anyTag);
    }

    // Every enabled tag must match.
    bool sameTags(const Mp3Tags& a, const Mp3Tags& b) const {
        return (!options.sameMp3Title || a.Mp3Title == b.Mp3Title) &&
               (!options.sameMP3Artist || a.Mp3Artist == b.Mp3Artist) &&
               (!options.sameMp3Album || a.Mp3Album == b.Mp3Album);
    }

    uint64_t probesHash(const TMyRec& r) const {
        return r.probes == kNone ? 0x51ED : probeSets[r.probes].fingerprint.low;
    }

    bool sameProbes(const TMyRec& a, const TMyRec& b) const {
        if (a.probes == kNone || b.probes == kNone) {
            return false;
        }
        const ProbeSet& p = probeSets[a.probes];
        const ProbeSet& q = probeSets[b.probes];
        return p.ok && q.ok && p.stages == q.stages && p.fingerprint == q.fingerprint;
    }

    // ---- decisions ----------------------------------------------------------------------

    // Compares the file with the distinct files met before it; groups it with the one that
    // matches or makes it a distinct file. Returns whether it matched.
    bool decide(uint32_t rec, int64_t fileCrc) {
        TMyRec& x = ScanList[rec];
        if (!canMatch) {
            x.distinct = true;
            return false;
        }
        const uint64_t h = indexHash(x);
        if (const uint32_t* head = index.find(h)) {
            for (uint32_t r = *head; r != kNone; r = ScanList[r].next) {
                if (matches(ScanList[r], x)) {
                    group(x, ScanList[r], fileCrc);
                    return true;
                }
            }
        }
        link(rec, h);
        x.distinct = true;
        if (bucketsKept) {
            keepInBucket(rec);
        }
        return false;
    }

    // Puts a distinct file into its index chain, which stays newest first.
    void link(uint32_t rec, uint64_t h) {
        bool isNew;
        uint32_t* at = &index.emplace(h, rec, isNew);
        if (isNew) {
            return;
        }
        while (*at != kNone && *at > rec) {
            at = &ScanList[*at].next;
        }
        ScanList[rec].next = *at;
        *at = rec;
    }

    void unlink(uint32_t rec, uint64_t h) {
        uint32_t* at = index.find(h);
        while (*at != rec) {
            at = &ScanList[*at].next;
        }
        *at = ScanList[rec].next;
        ScanList[rec].next = kNone;
    }

    uint64_t indexHash(const TMyRec& r) const {
        const uint64_t h = keyHash(r);
        return isContentMode(mode) ? mix(h, probesHash(r)) : h;
    }

    void keepInBucket(uint32_t rec) {
        bool isNew;
        uint32_t& head = buckets.emplace(keyHash(ScanList[rec]), rec, isNew);
        if (!isNew) {
            ScanList[rec].nextInBucket = head;
            head = rec;
        }
    }

    bool matches(TMyRec& candidate, TMyRec& x) {
        if (!sameKey(candidate, x)) {
            return false;
        }
        if (!isContentMode(mode)) {
            return true;
        }
        if (!sameProbes(candidate, x)) {
            return false;
        }
        return !needsWorker(mode, x.size) || sameWorkerChecksum(candidate, x);
    }

    void group(const TMyRec& x, TMyRec& r, int64_t fileCrc) {
        counters.DuplicateSize += x.size;
        TDupList& list = results.DupList;
        if (r.groupNum == -1) {
            ++counters.GroupCount;
            r.groupNum = counters.GroupCount;
            fillRow(list.push_front(folders[r.folder], r.name), r, r.groupNum, fileCrc);
            fillRow(list.push_front(folders[x.folder], x.name), x, r.groupNum, fileCrc);
            groupHeads.push_back(list.begin());
            counters.DuplicateCount += 2;
        } else {
            const auto head = groupHeads[static_cast<size_t>(r.groupNum - 1)];
            fillRow(list.insert_after(head, folders[x.folder], x.name), x, r.groupNum, fileCrc);
            ++counters.DuplicateCount;
        }
    }

    void fillRow(GMyRec& g, const TMyRec& f, int64_t groupNum, int64_t fileCrc) {
        g.size = f.size;
        g.CRC = fileCrc;
        if (f.tags != kNone) {
            results.DupList.setTags(g, tagSets[f.tags]);
        }
        g.modified = DosDateTimeOfFileTime(f.mtime);
        g.groupNum = groupNum;
    }

    // ---- content modes ------------------------------------------------------------------

    // Compares the kept files met since the last batch, in walk order.
    void decidePending() {
        batchStart = Clock::now();
        if (pending.empty()) {
            return;
        }
        if (batchDecided && !bucketsKept) {
            bucketsKept = true;
            for (uint32_t r = 0; r < ScanList.size(); ++r) {
                if (ScanList[r].distinct) {
                    keepInBucket(r);
                }
            }
        }
        probeSharedKeys();
        for (uint32_t rec : pending) {
            TMyRec& x = ScanList[rec];
            if (x.probes != kNone) {
                refreshBeforeContentTest(x);
            }
            decide(rec, shownCrc(x));
        }
        pending.clear();
        batchDecided = true;
        host.setProgress(0);
        batchStart = Clock::now();
    }

    // The rows show the checksum only where the whole file was checksummed in memory
    // because of an exact compare: modes 3 and 4, files up to 1,000,000 bytes.
    int64_t shownCrc(const TMyRec& x) const {
        if (mode == 5 || x.probes == kNone) {
            return -1;
        }
        const ProbeSet& p = probeSets[x.probes];
        const int last = p.stages - 1;
        const bool whole = last >= 0 && probeAt(mode, x.size, last) == Probe::Whole;
        return whole && p.ok && !needsWorker(mode, x.size) ? int64_t(p.wholeCrc) : -1;
    }

    void refreshBeforeContentTest(const TMyRec& x) {
        if (Clock::now() - lastRefresh < kRefreshEvery) {
            return;
        }
        host.processMessages();
        host.setStatusText(" Scanning: " + fullPath(x));
        host.setCountsText(countsText(counters, kDuplicatePieceBeforeContent));
        lastRefresh = Clock::now();
    }

    // Reads, stage by stage, the probes of the files that share their key with another file
    // (a new one, or a distinct one of an earlier batch); a stage runs only among files whose
    // probes so far all agree, and each probe of a file is read once.
    void probeSharedKeys() {
        std::vector<std::vector<uint32_t>> groups = sharedKeyGroups();
        std::vector<std::pair<uint32_t, uint64_t>> earlier; // distinct files and their index hash
        for (const auto& g : groups) {
            for (uint32_t r : g) {
                if (ScanList[r].distinct) {
                    earlier.emplace_back(r, indexHash(ScanList[r]));
                }
            }
        }
        for (int stage = 0; stage < 3 && !groups.empty(); ++stage) {
            std::vector<uint32_t> tasks;
            for (auto& g : groups) {
                std::erase_if(g, [&](uint32_t r) {
                    const TMyRec& f = ScanList[r];
                    return probeAt(mode, f.size, stage) == Probe::None ||
                           (f.probes != kNone && !probeSets[f.probes].ok);
                });
                if (g.size() < 2) {
                    g.clear();
                }
                for (uint32_t r : g) {
                    if (ScanList[r].probes == kNone ||
                        probeSets[ScanList[r].probes].stages <= stage) {
                        planStage(ScanList[r], stage);
                        tasks.push_back(r);
                    }
                }
            }
            runProbes(tasks, stage);
            groups = agreeingGroups(groups, stage);
        }
        // An earlier file whose probes went deeper is found under its new fingerprint.
        for (auto [r, before] : earlier) {
            if (const uint64_t now = indexHash(ScanList[r]); now != before) {
                unlink(r, before);
                link(r, now);
            }
        }
    }

    std::vector<std::vector<uint32_t>> sharedKeyGroups() const {
        std::vector<std::pair<uint64_t, uint32_t>> keyed;
        keyed.reserve(pending.size());
        for (uint32_t r : pending) {
            keyed.emplace_back(keyHash(ScanList[r]), r);
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::vector<uint32_t>> groups;
        for (size_t i = 0; i < keyed.size();) {
            size_t j = i;
            while (j < keyed.size() && keyed[j].first == keyed[i].first) {
                ++j;
            }
            std::vector<uint32_t> g;
            for (size_t k = i; k < j; ++k) {
                g.push_back(keyed[k].second);
            }
            if (const uint32_t* old = buckets.find(keyed[i].first)) {
                for (uint32_t r = *old; r != kNone; r = ScanList[r].nextInBucket) {
                    g.push_back(r);
                }
            }
            if (g.size() >= 2) {
                groups.push_back(std::move(g));
            }
            i = j;
        }
        return groups;
    }

    void planStage(TMyRec& r, int stage) {
        if (r.probes == kNone) {
            r.probes = static_cast<uint32_t>(probeSets.size());
            probeSets.emplace_back();
        }
        probeSets[r.probes].stages = static_cast<uint8_t>(stage + 1);
    }

    // Splits each group into runs of files whose probes so far were read and agree. A file
    // of an earlier batch whose probes already go deeper keeps its whole group together
    // until the others have caught up with it, since its fingerprint holds more probes.
    std::vector<std::vector<uint32_t>> agreeingGroups(std::vector<std::vector<uint32_t>>& groups,
                                                      int stage) const {
        std::vector<std::vector<uint32_t>> next;
        auto value = [&](uint32_t r) {
            const ContentDigest& f = probeSets[ScanList[r].probes].fingerprint;
            return std::pair(f.low, f.high);
        };
        for (auto& g : groups) {
            std::erase_if(g, [&](uint32_t r) { return !probeSets[ScanList[r].probes].ok; });
            const bool deeper = std::any_of(g.begin(), g.end(), [&](uint32_t r) {
                return probeSets[ScanList[r].probes].stages > stage + 1;
            });
            if (deeper) {
                next.push_back(std::move(g));
                continue;
            }
            std::sort(g.begin(), g.end(),
                      [&](uint32_t a, uint32_t b) { return value(a) < value(b); });
            for (size_t i = 0; i < g.size();) {
                size_t j = i;
                while (j < g.size() && value(g[j]) == value(g[i])) {
                    ++j;
                }
                if (j - i >= 2) {
                    next.emplace_back(g.begin() + i, g.begin() + j);
                }
                i = j;
            }
        }
        return next;
    }

    // Reads one stage's probes on several threads while this thread keeps the windows alive.
    void runProbes(const std::vector<uint32_t>& tasks, int stage) {
        if (tasks.empty()) {
            return;
        }
        std::atomic<size_t> nextTask{0};
        std::atomic<size_t> done{0};
        std::mutex mutex;
        std::condition_variable allDone;
        auto work = [&] {
            for (size_t i; (i = nextTask.fetch_add(1)) < tasks.size();) {
                const TMyRec& r = ScanList[tasks[i]];
                const Probe kind = probeAt(mode, r.size, stage);
                fold(probeSets[r.probes], kind, runProbe(kind, fullPath(r), results.ScanStopped));
                if (done.fetch_add(1) + 1 == tasks.size()) {
                    std::lock_guard lock(mutex);
                    allDone.notify_all();
                }
            }
        };
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < count && i < tasks.size(); ++i) {
            threads.emplace_back(work);
        }
        std::unique_lock lock(mutex);
        while (done.load() < tasks.size()) {
            allDone.wait_for(lock, kRefreshEvery);
            lock.unlock();
            reportProbeProgress(tasks, done.load());
            lock.lock();
        }
    }

    void reportProbeProgress(const std::vector<uint32_t>& tasks, size_t done) {
        host.processMessages();
        if (done < tasks.size()) {
            host.setStatusText(" Scanning: " + fullPath(ScanList[tasks[done]]));
        }
        host.setCountsText(countsText(counters, kDuplicatePiece));
        host.setProgress(static_cast<int>(done * 100 / tasks.size()));
    }

    // Modes 3 and 4 above 1,000,000 bytes: the checksum worker reads both whole files.
    bool sameWorkerChecksum(const TMyRec& candidate, const TMyRec& x) {
        const CrcReply& a = workerChecksum(candidate);
        const CrcReply& b = workerChecksum(x);
        host.setProgress(0);
        return a.ok() && b.ok() && a.crc == b.crc && a.digest == b.digest;
    }

    const CrcReply& workerChecksum(const TMyRec& r) {
        auto [reply, isNew] = workerReplies.try_emplace(r.probes);
        if (isNew) {
            const std::string path = fullPath(r);
            host.setStatusText("Getting CRC: " + path);
            const int64_t size = std::max<int64_t>(r.size, 1);
            reply->second = RequestCrc(
                crc, path,
                CrcWait{[this] { host.processMessages(); },
                        [this, size](int64_t bytes) { host.setProgress(int(bytes * 100 / size)); },
                        [this] { return stopped(); }});
        }
        return reply->second;
    }
};

FolderWalk::FolderWalk(const ScanOptions& options, ScanResults& results, CrcSlot& crc,
                       ScanHost& host)
    : impl(std::make_unique<Impl>(options, results, crc, host)) {}

FolderWalk::~FolderWalk() = default;

void FolderWalk::SearchFile2(const std::string& folder) {
    impl->walk(folder);
}

void ResetScanResults(ScanResults& results) {
    results.DupList.clear();
    results.counters = ScanCounters{};
    results.ScanStopped = false;
}
