#pragma once

#include "core/scan/FlatIndex.h"
#include "core/scan/KeptFiles.h"
#include "core/scan/ProbePlan.h"

#include <cstdint>
#include <unordered_map>

// The distinct files by what the compare mode compares (name; size and name; size; tags),
// so that a file's candidates are found without a walk over every distinct file.
//
// Invariant: the chain under an index hash holds exactly the distinct files whose index hash
// it is, newest first. In the content modes a file's index hash covers its probes so far, so
// a file whose probes go deeper is moved to its new chain (`relink`). Once kept, the buckets
// hold, under their key alone and newest first, the distinct files whose probes may still go
// deeper; and for each key, one distinct file whose probes are all read stands for every
// such file.
class CandidateIndex {
public:
    CandidateIndex(const ScanOptions& options, KeptFiles& files);

    // Whether two files can match at all: with no tag enabled in the MP3 tag mode, or in a
    // mode the program does not have, none does.
    bool comparable() const { return canMatch; }

    uint64_t keyHash(const KeptFile& r) const;
    uint64_t indexHash(const KeptFile& r) const;
    bool sameKey(const KeptFile& a, const KeptFile& b) const;
    bool sameProbes(const KeptFile& a, const KeptFile& b) const;

    // The newest distinct file under the hash, or kNone; older ones follow through `next`.
    uint32_t newest(uint64_t h) const;
    // Makes the record a distinct file under its index hash.
    void link(uint32_t keptFile);
    // Moves a distinct file whose probes went deeper from the chain of `before` to that of its
    // index hash now, and out of its bucket once its probes are all read.
    void relink(uint32_t keptFile, uint64_t before);

    // The distinct file `before` is now numbered `now`: the heads of its chains follow.
    void renumberHeads(uint32_t before, uint32_t now);

    // Content modes: from the first call on, the distinct files are also kept by their key,
    // where files of later batches find the earlier files they must be probed with.
    void keepBuckets();
    uint32_t bucketHead(uint64_t keyHash) const;
    // The distinct file whose probes are all read that stands for those of the file's key.
    uint32_t settledFile(const KeptFile& r) const;

private:
    void linkAs(uint32_t keptFile, uint64_t h);
    void unlink(uint32_t keptFile, uint64_t h);
    void keepInBucket(uint32_t keptFile);
    void unbucket(uint32_t keptFile);
    bool mayGoDeeper(const KeptFile& r) const;
    bool sameName(const KeptFile& a, const KeptFile& b) const;
    bool sameTags(const Mp3Tags& a, const Mp3Tags& b) const;

    const ScanOptions& options;
    KeptFiles& files;
    const CompareMode mode;
    const bool canMatch;
    FlatIndex index;   // index hash -> newest distinct file
    FlatIndex buckets; // key hash -> newest distinct file whose probes may go deeper
    // Key hash -> a distinct file whose probes are all read, one for each key.
    std::unordered_multimap<uint64_t, uint32_t> settled;
    bool bucketsKept = false;
};
