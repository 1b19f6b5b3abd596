#pragma once

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The file actions of both lists, on one row and on the checked rows: the file is re-checked
// and acted on through one call, then its row shows the new state, the action log gets the
// entry and the user hears of what went wrong. What is asked first, and how a row shows what
// was done, stays with each list.

enum class FileAction { Delete, Trash, Move, Rename };

// One action on one listed file.
struct FileActionRequest {
    FileAction action = FileAction::Delete;
    FileRecord file;
    MoveTarget target; // where a move puts the file; a rename's new name is its name
};

// The file's path after a move or a rename to `name`, as the list shows it.
std::string targetPath(const FileActionRequest& request, std::string_view name);

// What the user is told; the list puts it in words.
struct FileActionNotice {
    enum class Kind {
        LeftAlone,  // the file is gone or no longer the one listed
        Failed,     // the action failed
        NotLogged,  // the action was done, its log entry could not be written
        NotStarted, // a batch whose log cannot be written touched nothing
    };
    Kind kind = Kind::Failed;
    FileActionRequest request; // what was tried, for LeftAlone and Failed
    std::string reason;
};

// The answer to a batch's question about one file.
enum class BatchAnswer { Yes, Skip, NoToAll, YesToAll };

// How a list numbers the detail lines of a batch's log entry.
enum class BatchNumbering {
    Running,   // 1, 2, 3 ... as the lines are written
    ListPlace, // the row's place in the list when the batch began; "Delete:" follows the number
};

// What the runner needs of the list it serves.
class FileActionHost {
public:
    virtual ~FileActionHost() = default;
    virtual bool logsActions() const = 0;
    virtual LocalDateTime now() const = 0;
    // The locale's long time text that stamps single entries and move batches.
    virtual std::string timeText(const LocalDateTime& time) const = 0;
    virtual void tell(const FileActionNotice& notice) = 0;
    // Re-checks the listed file and acts on it, as actOnListedFile does, where a slow disk holds
    // up nothing else: the one call that touches a user's file. Stopped when the user stopped
    // the operation before it was done.
    virtual MoveResult act(const FileActionRequest& request) = 0;
    // The user has stopped the operation: nothing more is asked about or acted on.
    virtual bool stopped() const = 0;
};

// One file of a batch, worked out just before it is acted on.
struct BatchFile {
    FileActionRequest request;
    int64_t listPlace = 0; // for BatchNumbering::ListPlace
};

// A batch as a list describes it; its items are visited in order.
struct FileBatch {
    FileAction action = FileAction::Delete;
    BatchNumbering numbering = BatchNumbering::Running;
    size_t count = 0;
    // Asked about each item until the answer is Yes to All; empty: nothing is asked.
    std::function<BatchAnswer(size_t item)> ask;
    // The item's file; nothing skips the item without a word.
    std::function<std::optional<BatchFile>(size_t item)> prepare;
    // The item's file was acted on: its row shows it.
    std::function<void(size_t item, const FileActionRequest& request, const MoveResult& result)>
        done;
};

// Re-checks the listed file and acts on it with the platform's file operations and trash,
// which obey `control`; `now` is the local time a move to the trash records. A move's or a
// rename's result names the file's new name and what the file is now.
MoveResult actOnListedFile(const FileActionRequest& request, const LocalDateTime& now,
                           const FileOpControl& control = {});

class FileActionRunner {
public:
    explicit FileActionRunner(FileActionHost& host);

    // Acts on one row's file; when done, `showDone` shows it in the row and the entry is
    // logged, else the user is told why not; a stopped action is neither. True when the file
    // was acted on.
    bool runOne(const FileActionRequest& request,
                const std::function<void(const MoveResult& result)>& showDone);

    // Acts on a batch's files. The log entry is opened before the first file is touched, so
    // that a log that cannot be written stops the batch while nothing is done yet; it is saved
    // once at the end. A file that fails keeps its row as it was and is not told: a batch
    // may take hundreds of files. A failed move to the trash is logged, as the result list's
    // batch has it. A stop ends the walk as No to All does.
    void runBatch(const FileBatch& batch);

private:
    FileActionHost& host;
};
