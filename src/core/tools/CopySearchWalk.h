#pragma once

#include "core/platform/FolderReading.h"
#include "core/scan/ChecksumWorker.h"
#include "core/scan/ContentHash.h"
#include "core/scan/FolderWalker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The copy search: the copies of one chosen file in the listed folders, by one of five modes,
// each with its tests in this order:
//   Crc "CRC": size, content        NameCrc "Name+CRC": size, name, content
//   Name "Name": name               Size "Size": size        NameSize "Name+Size": name, size
// The numbers are the order of the window's radio buttons and what copysearch_bench is told.
enum class CopySearchMode : int32_t {
    Crc = 1,
    NameCrc = 2,
    Name = 3,
    Size = 4,
    NameSize = 5,
};

// The mode's name; empty for a value that is no mode.
std::string searchModeName(CopySearchMode mode);

// CRC and Name+CRC compare content, so they need the chosen file's checksum first.
bool modeComparesContent(CopySearchMode mode);

// What a copy is compared with.
struct CopyTarget {
    std::string name;
    int64_t size = 0;
    std::optional<FileIdentity> identity; // none when no file is there ("Name" mode)
    // Set only from a checksum job that read the whole file.
    std::optional<uint32_t> crc;
    ContentDigest digest;
};

// The target as the path names it now.
CopyTarget targetOf(const std::string& path);

struct CopyHit {
    std::string folder; // ends with "/"
    std::string name;
    int64_t size = 0;
    int64_t mtime = 0; // seconds since the epoch
};

// What the search reports to while it runs, on the search's thread. Paths are the file
// system's bytes.
class CopySearchHost {
public:
    virtual ~CopySearchHost() = default;
    virtual void showFile(const std::string& path) = 0;   // every 300th file met
    virtual void gettingCrc(const std::string& path) = 0; // a candidate's content is read
    virtual void setProgress(int percent) = 0;            // of the checksum under way
    virtual void hit(const CopyHit& hit) = 0;
    // An error ended the walk of a folder; the search goes on with the next one.
    virtual void folderError(const std::string& reason, const std::string& folder) = 0;
};

// CRC and Name+CRC: checksums the chosen file into the target; the reply says how the job ended.
// The stop flag cuts the job short.
CrcReply readTargetContent(CopyTarget& target, const std::string& path, CrcSlot& slot,
                           const std::atomic<bool>& stop, CopySearchHost& host);

// One search over the listed folders (see FolderWalker). Only regular files are files; links
// are not followed inside the trees; every folder is walked once, however many rows or paths
// lead to it; the chosen file itself is never its own copy, whatever path leads to it; a
// candidate's content is read only while it is the file its folder's listing showed.
class CopySearchWalk : FolderWalker::Visitor {
public:
    CopySearchWalk(CopySearchMode mode, const CopyTarget& target, CrcSlot& slot,
                   const std::atomic<bool>& stop, CopySearchHost& host, WalkTestHooks hooks = {});

    // The rows top to bottom; a row inside another row is reached through that one. Once the
    // stop flag is raised, the checksum under way is cut short and nothing more is examined.
    void searchFolders(const std::vector<std::string>& rows);

    int64_t filesMet = 0; // file entries met; paces the status

private:
    bool enterFolder() override;
    void file(uint32_t folder, const FolderEntry& entry) override;
    void folderFailed(uint32_t folder, const std::exception& error) override;
    bool isCopy(uint32_t folder, const FolderEntry& entry);
    bool sameContent(uint32_t folder, const FolderEntry& entry);

    const CopySearchMode mode;
    const CopyTarget& target;
    CrcSlot& slot;
    const std::atomic<bool>& stopFlag;
    CopySearchHost& host;
    FolderWalker walker;
    FolderTree& folders;
    const std::string* row = nullptr; // the row being searched
};

// Question A of the search tool's folder list, in its own wording: N lies inside the listed R.
std::string copySearchInsideFolderQuestion(const std::string& n, const std::string& r);

// The status line after a search.
std::string copySearchFinishedText(int64_t found);
