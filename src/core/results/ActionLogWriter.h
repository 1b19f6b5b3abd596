#pragma once

#include "core/platform/DosDateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The action log: one text file per day in actionLogFolder(), named "yy-mm-dd.txt". Each action is
// a header line "Sorrelwick Action:" + text + "(" + stamp + ")" followed by its detail lines.
// UTF-8 without byte-order mark, CR LF after every line. Entries are only ever appended to a
// day file, never written by replacing it, so a crash or a second instance cannot cut it short.
// Every function that writes throws std::system_error with the system's reason.

// "yy-mm-dd": the day file's name and the stamp of the date-stamped batch headers.
std::string dateStamp(const LocalDateTime& day);

// File-system bytes as the log shows them. A name must not end an entry or forge a header, and
// the file must stay UTF-8, so control characters (below 32) and bytes that are not UTF-8 are
// written as "\x" and two upper-case hex digits, and a backslash as "\\"; all else is kept.
std::string logText(std::string_view bytes);

// One action's entry as it is written.
struct ActionLogEntry {
    std::string header;
    std::vector<std::string> details;
};

// The single-file entries; `time` is the locale's long time text of now. Names and paths are
// file-system bytes.
ActionLogEntry deleteFileLogEntry(std::string_view full, std::string_view time);
ActionLogEntry recycleFileLogEntry(std::string_view full, std::string_view time);
ActionLogEntry renameFileLogEntry(std::string_view oldFull, std::string_view newName,
                                  std::string_view time);
ActionLogEntry moveFileLogEntry(std::string_view source, std::string_view target,
                                std::string_view time);

// Appends one entry to the day file of `day`.
void appendActionLogEntry(const ActionLogEntry& entry, const LocalDateTime& day);

// The batch headers, stamped when the batch starts: `date` is dateStamp of the day, `time` the
// locale's long time text.
std::string batchDeleteLogHeader(std::string_view date);
std::string batchRecycleLogHeader(std::string_view date);
std::string batchMoveLogHeader(std::string_view time);
std::string batchRenameLogHeader(std::string_view date);

// The batch detail lines; k is the line's number.
std::string batchDeleteLogDetail(int64_t k, std::string_view full);
// The largest-files remover's: the row's place in its list, then "Delete: " with no blank before.
std::string largestBatchDeleteLogDetail(int64_t place, std::string_view full);
std::string batchRecycleLogDetail(int64_t k, std::string_view full);
std::string batchRecycleFailedLogDetail(int64_t k, std::string_view full);
std::string batchMoveLogDetail(int64_t k, std::string_view source, std::string_view target);
std::string batchRenameLogDetail(int64_t k, std::string_view oldFull, std::string_view newFull);

// One batch's entry. The day file of the batch's start is opened at once, so that a log that
// cannot be written stops the batch before any file is touched; the header and the detail
// lines are kept and appended together by save(), whatever the batch did.
class ActionLogBatch {
public:
    ActionLogBatch(const LocalDateTime& day, std::string header);

    void add(std::string detail) { details.push_back(std::move(detail)); }
    // The number of detail lines added so far.
    int64_t count() const { return static_cast<int64_t>(details.size()); }
    void save();

private:
    std::string date; // the day file's "yy-mm-dd", of the batch's start
    std::string header;
    std::vector<std::string> details;
};
