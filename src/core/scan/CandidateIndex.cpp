/*
 * Keeps the distinct files findable by what the compare mode compares. keyHash hashes the mode's
 * key, and indexHash also folds in the low half of the probe fingerprint in the content modes.
 * Files under one hash are chained through KeptFile::next from a FlatIndex head, highest number
 * first. link adds a file, relink moves it when its index hash changes, and renumberHeads follows
 * a file that gets a new number. After keepBuckets, a second chain by key alone runs through
 * nextInBucket, and settled holds one fully probed file per key. Hashes only narrow the search:
 * sameKey and sameProbes decide.
 */
#include "core/scan/CandidateIndex.h"

#include <cstring>
#include <functional>

namespace {

// Folds v into the running hash h and scrambles it with a multiply; each hash here starts from 0
// and chains these calls.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t hashText(uint64_t h, std::string_view s) {
    return mix(h, std::hash<std::string_view>()(s));
}

bool anyTag(const ScanOptions& o) {
    return o.sameMp3Title || o.sameMp3Artist || o.sameMp3Album;
}

} // namespace

CandidateIndex::CandidateIndex(const ScanOptions& o, KeptFiles& f)
    : options(o), files(f), mode(o.compareMode),
      canMatch(isCompareMode(mode) && (mode != CompareMode::Mp3Tag || anyTag(o))) {}

// Modes that compare names hash the size first, then the name; content and size modes hash the
// size alone, so every file of one size shares a key and probes tell them apart.
uint64_t CandidateIndex::keyHash(const KeptFile& r) const {
    uint64_t h = 0;
    switch (mode) {
    case CompareMode::Name:
        return hashText(h, files.name(r));
    case CompareMode::NameSize:
    case CompareMode::NameCrc:
        return hashText(mix(h, uint64_t(r.size)), files.name(r));
    // A disabled tag is skipped: with only the artist enabled, two files with the same artist but
    // different titles share a key hash.
    case CompareMode::Mp3Tag: {
        const Mp3Tags& t = files.tagsOf(r);
        h = options.sameMp3Title ? hashText(h, t.title) : h;
        h = options.sameMp3Artist ? hashText(h, t.artist) : h;
        return options.sameMp3Album ? hashText(h, t.album) : h;
    }
    case CompareMode::Crc:
    case CompareMode::CrcSampling:
    case CompareMode::Size:
        return mix(h, uint64_t(r.size));
    }
    // Reached only for an unknown mode, where every file gets hash 0 and sameKey never matches.
    return 0;
}

uint64_t CandidateIndex::indexHash(const KeptFile& r) const {
    const uint64_t h = keyHash(r);
    if (!comparesContent(mode)) {
        return h;
    }
    const ProbeSet* p = files.probesOf(r);
    // Only the low half of the fingerprint is hashed; sameProbes compares the whole fingerprint. A
    // file with no probes gets a fixed value, so all unprobed files of one key share a chain.
    return mix(h, p ? p->fingerprint.low : 0x51ED);
}

bool CandidateIndex::sameKey(const KeptFile& a, const KeptFile& b) const {
    switch (mode) {
    case CompareMode::Name:
        return sameName(a, b);
    case CompareMode::NameSize:
    case CompareMode::NameCrc:
        return a.size == b.size && sameName(a, b);
    case CompareMode::Mp3Tag:
        return sameTags(files.tagsOf(a), files.tagsOf(b));
    case CompareMode::Crc:
    case CompareMode::CrcSampling:
    case CompareMode::Size:
        return a.size == b.size;
    }
    return false; // no such mode: nothing matches
}

bool CandidateIndex::sameName(const KeptFile& a, const KeptFile& b) const {
    return std::strcmp(files.name(a), files.name(b)) == 0;
}

// Every enabled tag must match.
bool CandidateIndex::sameTags(const Mp3Tags& a, const Mp3Tags& b) const {
    return (!options.sameMp3Title || a.title == b.title) &&
           (!options.sameMp3Artist || a.artist == b.artist) &&
           (!options.sameMp3Album || a.album == b.album);
}

bool CandidateIndex::sameProbes(const KeptFile& a, const KeptFile& b) const {
    const ProbeSet* p = files.probesOf(a);
    const ProbeSet* q = files.probesOf(b);
    // Files match by content only when both have probe sets, both read without error, at the same
    // planned depth, with equal fingerprints.
    return p && q && p->ok && q->ok && p->planned == q->planned && p->fingerprint == q->fingerprint;
}

uint32_t CandidateIndex::newest(uint64_t h) const {
    const uint32_t* head = index.find(h);
    return head ? *head : kNone;
}

// Before keepBuckets, only the chain is set; keepBuckets later picks up every file marked
// distinct.
void CandidateIndex::link(uint32_t keptFile) {
    linkAs(keptFile, indexHash(files[keptFile]));
    files[keptFile].distinct = true;
    if (bucketsKept) {
        keepInBucket(keptFile);
    }
}

void CandidateIndex::relink(uint32_t keptFile, uint64_t before) {
    // In the modes that do not compare content, indexHash ignores probes, so the file never moves
    // here.
    if (const uint64_t now = indexHash(files[keptFile]); now != before) {
        unlink(keptFile, before);
        linkAs(keptFile, now);
    }
    if (bucketsKept && !mayGoDeeper(files[keptFile])) {
        unbucket(keptFile);
        keepInBucket(keptFile);
    }
}

// Older files have smaller numbers: the chain stays newest first.
void CandidateIndex::linkAs(uint32_t keptFile, uint64_t h) {
    bool isNew;
    uint32_t* at = &index.emplace(h, keptFile, isNew);
    if (isNew) {
        return;
    }
    // Walks past every higher number, so the chain stays in descending order: linking 7 into 9→5→2
    // gives 9→7→5→2.
    while (*at != kNone && *at > keptFile) {
        at = &files[*at].next;
    }
    files[keptFile].next = *at;
    *at = keptFile;
}

void CandidateIndex::unlink(uint32_t keptFile, uint64_t h) {
    uint32_t* at = index.find(h);
    while (*at != keptFile) {
        at = &files[*at].next;
    }
    *at = files[keptFile].next;
    files[keptFile].next = kNone;
}

// Hashes are computed from the record now at `now`, so the record must already be there. Only
// heads and settled entries change; next links held by other files are not touched.
void CandidateIndex::renumberHeads(uint32_t before, uint32_t now) {
    const KeptFile& r = files[now];
    const uint64_t key = keyHash(r);
    for (uint32_t* head : {index.find(indexHash(r)), buckets.find(key)}) {
        if (head && *head == before) {
            *head = now;
        }
    }
    auto [from, to] = settled.equal_range(key);
    for (; from != to; ++from) {
        if (from->second == before) {
            from->second = now;
        }
    }
}

void CandidateIndex::keepBuckets() {
    if (bucketsKept) {
        return;
    }
    bucketsKept = true;
    // Ascending order makes each file the new head of its bucket, leaving the newest first, and
    // the first settled file kept for a key is its oldest.
    for (uint32_t r = 0; r < files.count(); ++r) {
        if (files[r].distinct) {
            keepInBucket(r);
        }
    }
}

// Goes to the head of its bucket: the newest file there. A file that can never match needs
// no place, and of those whose probes are all read the first stands for every one: later
// files are probed as deep with it, and need not be told apart from it before they are
// decided.
void CandidateIndex::keepInBucket(uint32_t keptFile) {
    const KeptFile& r = files[keptFile];
    const ProbeSet* p = files.probesOf(r);
    bool isNew;
    if (mayGoDeeper(r)) {
        uint32_t& head = buckets.emplace(keyHash(r), keptFile, isNew);
        if (!isNew) {
            files[keptFile].nextInBucket = head;
            head = keptFile;
        }
    } else if (p->ok && settledFile(r) == kNone) {
        settled.emplace(keyHash(r), keptFile);
    }
}

void CandidateIndex::unbucket(uint32_t keptFile) {
    uint32_t* at = buckets.find(keyHash(files[keptFile]));
    while (*at != keptFile) {
        at = &files[*at].nextInBucket;
    }
    *at = files[keptFile].nextInBucket;
    files[keptFile].nextInBucket = kNone;
}

bool CandidateIndex::mayGoDeeper(const KeptFile& r) const {
    const ProbeSet* p = files.probesOf(r);
    // A file not yet probed may still go deeper. Otherwise the file goes deeper only while its
    // probes read without error and probeAt still has a probe at the planned depth for its size.
    return !p || (p->ok && probeAt(mode, r.size, p->planned) != Probe::None);
}

uint32_t CandidateIndex::bucketHead(uint64_t keyHash) const {
    const uint32_t* head = buckets.find(keyHash);
    return head ? *head : kNone;
}

uint32_t CandidateIndex::settledFile(const KeptFile& r) const {
    // Different keys can share a key hash, so each entry under it is checked with sameKey.
    auto [from, to] = settled.equal_range(keyHash(r));
    for (; from != to; ++from) {
        if (sameKey(files[from->second], r)) {
            return from->second;
        }
    }
    return kNone;
}
