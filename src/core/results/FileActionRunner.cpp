/*
 * Runs a list's file actions through FileActionHost, whose act call is the one place a user's file
 * is touched. The outcome of act decides what follows: the row is updated, the user gets a notice,
 * or nothing happens. singleEntry, batchHeader and batchDetail turn each FileAction into its log
 * wording. runOne writes one entry per action, while runBatch opens one ActionLogBatch before the
 * first file and saves it after the loop.
 */
#include "core/results/FileActionRunner.h"

#include "core/platform/PathText.h"
#include "core/platform/Trash.h"
#include "core/results/ActionLogWriter.h"

#include <system_error>

namespace {

ActionLogEntry singleEntry(const FileActionRequest& r, const MoveResult& result,
                           const std::string& time) {
    // The logged path is the listed one from before the action, so a move or rename logs the old
    // path beside the new one.
    const std::string full = listedPath(r.file);
    switch (r.action) {
    case FileAction::Delete:
        return deleteFileLogEntry(full, time);
    case FileAction::Trash:
        return recycleFileLogEntry(full, time);
    case FileAction::Move:
        // The new name comes from the result rather than from the request.
        return moveFileLogEntry(full, targetPath(r, result.name), time);
    case FileAction::Rename:
        return renameFileLogEntry(full, result.name, time);
    }
    // Reached only for a value outside the four actions.
    return {};
}

std::string batchHeader(FileAction action, const LocalDateTime& start, const std::string& time) {
    switch (action) {
    // Delete, trash and rename headers carry the batch start's date stamp, but the move header
    // carries the host's long time text.
    case FileAction::Delete:
        return batchDeleteLogHeader(dateStamp(start));
    case FileAction::Trash:
        return batchRecycleLogHeader(dateStamp(start));
    case FileAction::Move:
        return batchMoveLogHeader(time);
    case FileAction::Rename:
        return batchRenameLogHeader(dateStamp(start));
    }
    return {};
}

// The detail line of a batch file: of the file acted on, or of a failed move to the trash.
std::optional<std::string> batchDetail(BatchNumbering numbering, int64_t k,
                                       const FileActionRequest& r, const MoveResult& result) {
    const std::string full = listedPath(r.file);
    // Among failed items, only a move to the trash gets a line; any other failure leaves no trace
    // in the batch log.
    if (!result.done()) {
        return r.action == FileAction::Trash ? std::optional(batchRecycleFailedLogDetail(k, full))
                                             : std::nullopt;
    }
    switch (r.action) {
    case FileAction::Delete:
        return numbering == BatchNumbering::ListPlace ? largestBatchDeleteLogDetail(k, full)
                                                      : batchDeleteLogDetail(k, full);
    case FileAction::Trash:
        return batchRecycleLogDetail(k, full);
    case FileAction::Move:
        return batchMoveLogDetail(k, full, targetPath(r, result.name));
    case FileAction::Rename:
        return batchRenameLogDetail(k, full, targetPath(r, result.name));
    }
    return std::nullopt;
}

} // namespace

std::string targetPath(const FileActionRequest& request, std::string_view name) {
    // A rename stays in the file's own folder, while a move takes the target's folder; the name is
    // appended with no separator added between them.
    const std::string folder = request.action == FileAction::Rename
                                   ? std::string(folderPart(listedPath(request.file)))
                                   : targetFolderPath(request.target);
    return folder + std::string(name);
}

MoveResult actOnListedFile(const FileActionRequest& r, const LocalDateTime& now,
                           const FileOpControl& control) {
    switch (r.action) {
    case FileAction::Delete:
        // Delete and trash leave the name and identity empty.
        return {deleteListedFile(r.file, control), {}, {}};
    case FileAction::Trash:
        return {trashListedFile(r.file, now, control), {}, {}};
    case FileAction::Move:
        return moveListedFile(r.file, r.target, control);
    case FileAction::Rename:
        // A rename keeps the file, and with it its identity.
        return {renameListedFile(r.file, r.target.name, control), r.target.name, r.file.id};
    }
    return {FileOpResult::failed("no such action"), {}, {}};
}

FileActionRunner::FileActionRunner(FileActionHost& host) : host(host) {}

bool FileActionRunner::runOne(const FileActionRequest& request,
                              const std::function<void(const MoveResult&)>& showDone) {
    const MoveResult result = host.act(request);
    // A stop is neither shown nor told, and it returns false like a failure does.
    if (result.outcome == FileOpResult::Outcome::Stopped) {
        return false;
    }
    if (!result.done()) {
        // Changed means the file no longer matches its record, so the user hears it was left alone
        // rather than that the action failed.
        const auto kind = result.outcome == FileOpResult::Outcome::Changed
                              ? FileActionNotice::Kind::LeftAlone
                              : FileActionNotice::Kind::Failed;
        host.tell({kind, request, result.reason});
        return false;
    }
    // The row is updated before logging, so a log write that throws still leaves the row showing
    // the done action, and only a NotLogged notice follows.
    showDone(result);
    if (host.logsActions()) {
        const LocalDateTime now = host.now();
        try {
            appendActionLogEntry(singleEntry(request, result, host.timeText(now)), now);
        } catch (const std::system_error& e) {
            host.tell({FileActionNotice::Kind::NotLogged, request, e.what()});
        }
    }
    return true;
}

void FileActionRunner::runBatch(const FileBatch& batch) {
    const LocalDateTime start = host.now();
    std::optional<ActionLogBatch> log;
    if (host.logsActions()) {
        try {
            // Because the log opens before any file is touched, a failure here returns with
            // nothing done.
            log.emplace(start, batchHeader(batch.action, start, host.timeText(start)));
        } catch (const std::system_error& e) {
            host.tell({FileActionNotice::Kind::NotStarted, {}, e.what()});
            return;
        }
    }
    // askEach stays off when no ask function was given, and it turns off after Yes to All.
    bool askEach = static_cast<bool>(batch.ask);
    // stopped is checked before each item, so a stop between items ends the walk as No to All
    // would.
    for (size_t item = 0; item < batch.count && !host.stopped(); ++item) {
        if (askEach) {
            const BatchAnswer answer = batch.ask(item);
            if (answer == BatchAnswer::NoToAll) {
                break;
            }
            if (answer == BatchAnswer::Skip) {
                continue;
            }
            askEach = answer != BatchAnswer::YesToAll;
        }
        const std::optional<BatchFile> file = batch.prepare(item);
        // When prepare yields nothing, the item is skipped with no log line.
        if (!file) {
            continue;
        }
        const MoveResult result = host.act(file->request);
        if (result.outcome == FileOpResult::Outcome::Stopped) {
            // A stopped act gets no line of its own, but the lines written so far are still saved
            // below.
            break;
        }
        // A failed item skips done, so its row stays as it was, but it still reaches batchDetail.
        if (result.done()) {
            batch.done(item, file->request, result);
        }
        if (log) {
            const int64_t k =
                batch.numbering == BatchNumbering::ListPlace ? file->listPlace : log->count() + 1;
            if (std::optional<std::string> detail =
                    batchDetail(batch.numbering, k, file->request, result)) {
                log->add(std::move(*detail));
            }
        }
    }
    if (log) {
        try {
            // The log is saved once, even after a stop or a No to All, so the files already acted
            // on are logged.
            log->save();
        } catch (const std::system_error& e) {
            host.tell({FileActionNotice::Kind::NotLogged, {}, e.what()});
        }
    }
}
