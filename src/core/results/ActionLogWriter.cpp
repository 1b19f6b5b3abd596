#include "core/results/ActionLogWriter.h"

#include "core/platform/FileWrite.h"
#include "core/platform/PathText.h"
#include "core/platform/UniqueFd.h"
#include "core/results/ActionLogFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kHeader = "Sorrelwick Action:";
constexpr std::string_view kLineEnd = "\r\n";

std::string two(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

void appendEscape(std::string& out, unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    out += text;
}

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

std::string number(int64_t k) {
    return std::to_string(k);
}

[[noreturn]] void fail(const std::string& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), path);
}

[[noreturn]] void failNotAFile(const std::string& path) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            path + " is not a regular file");
}

// The day file of a date, opened relative to the log folder and used only when it is a regular
// file: a link would let whoever controls the log folder choose the file appended to, and a
// FIFO would block the writer or swallow its entries. A log folder that is not ours to use is
// reported as the day file's failure, as a missing one is.
UniqueFd openDayFile(const std::string& day) {
    const std::string folder = actionLogFolder();
    const std::string path = dayFilePath(folder, day);
    UniqueFd folderFd;
    if (const int error = openLogFolder(folder, folderFd)) {
        fail(path, error);
    }
    UniqueFd fd;
    if (const int error = fd.adopt(
            ::openat(folderFd.get(), dayFileName(day).c_str(),
                     O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666))) {
        if (error == ELOOP) {
            failNotAFile(path);
        }
        fail(path, error);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        fail(path);
    }
    if (!S_ISREG(st.st_mode)) {
        failNotAFile(path);
    }
    return fd;
}

// Appends the lines in one write. A day file whose last line has no line end (written by
// something else) gets one first, as loading and saving it would have given it. An append that
// fails (a full disk) is cut off again, since half an entry would read as an action; the lock
// keeps another instance's entry from being appended meanwhile and cut off with it.
void appendLines(int fd, const std::string& path, const std::vector<std::string_view>& lines) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            fail(path);
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fail(path);
    }
    std::string text;
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) {
        fail(path);
    }
    if (last != '\n' && last != '\r') {
        text += kLineEnd;
    }
    for (const std::string_view line : lines) {
        text += line;
        text += kLineEnd;
    }
    if (const int error = writeAll(fd, text); error != 0) {
        // The failed write is what the user is told; a cut that fails as well adds nothing.
        [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
        fail(path, error);
    }
}

std::vector<std::string_view> linesOf(const std::string& header,
                                      const std::vector<std::string>& details) {
    std::vector<std::string_view> lines;
    lines.reserve(details.size() + 1);
    lines.push_back(header);
    lines.insert(lines.end(), details.begin(), details.end());
    return lines;
}

void appendToDayFile(const std::string& day, const std::vector<std::string_view>& lines) {
    UniqueFd fd = openDayFile(day);
    const std::string path = dayFilePath(actionLogFolder(), day);
    appendLines(fd.get(), path, lines);
    if (const int error = fd.close(); error != 0) {
        fail(path, error);
    }
}

} // namespace

std::string dateStamp(const LocalDateTime& day) {
    return two(day.year) + "-" + two(day.month) + "-" + two(day.day);
}

std::string logText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x20) {
            appendEscape(out, byte);
            ++i;
        } else if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else if (const size_t length = utf8CharLength(bytes.substr(i))) {
            out += bytes.substr(i, length);
            i += length;
        } else {
            appendEscape(out, byte);
            ++i;
        }
    }
    return out;
}

ActionLogEntry deleteFileLogEntry(std::string_view full, std::string_view time) {
    const std::string path = logText(full);
    return {cat({kHeader, "Delete File :  ", path, "(", time, ")"}),
            {cat({"1 Delete File: ", path})}};
}

ActionLogEntry recycleFileLogEntry(std::string_view full, std::string_view time) {
    const std::string path = logText(full);
    return {cat({kHeader, " Move to Recycle Bin :  ", path, "(", time, ")"}),
            {cat({" Move to Recycle Bin: ", path})}};
}

ActionLogEntry renameFileLogEntry(std::string_view oldFull, std::string_view newName,
                                  std::string_view time) {
    const std::string path = logText(oldFull);
    const std::string name = logText(newName);
    return {cat({kHeader, "Rename File ", path, "New Name: ", name, "(", time, ")"}),
            {cat({"1 Rename File: ", path, "   New Name: ", name})}};
}

ActionLogEntry moveFileLogEntry(std::string_view source, std::string_view target,
                                std::string_view time) {
    const std::string from = logText(source);
    const std::string to = logText(target);
    return {cat({kHeader, "Change file directory  Source Directory: ", from,
                 "  Object Directory: ", to, "(", time, ")"}),
            {cat({"1 Change file directory: ", "  Source Directory:  ", from,
                  " Object Directory:  ", to})}};
}

void appendActionLogEntry(const ActionLogEntry& entry, const LocalDateTime& day) {
    appendToDayFile(dateStamp(day), linesOf(entry.header, entry.details));
}

std::string batchDeleteLogHeader(std::string_view date) {
    return cat({kHeader, "Batch Delete (", date, ")"});
}

std::string batchRecycleLogHeader(std::string_view date) {
    return cat({kHeader, "Batch Move files to Recycle Bin (", date, ")"});
}

std::string batchMoveLogHeader(std::string_view time) {
    return cat({kHeader, "Batch change files directory (", time, ")"});
}

std::string batchRenameLogHeader(std::string_view date) {
    return cat({kHeader, "Batch Rename File (", date, ")"});
}

std::string batchDeleteLogDetail(int64_t k, std::string_view full) {
    return cat({number(k), " Delete: ", logText(full)});
}

std::string largestBatchDeleteLogDetail(int64_t place, std::string_view full) {
    return cat({number(place), "Delete: ", logText(full)});
}

std::string batchRecycleLogDetail(int64_t k, std::string_view full) {
    return cat({number(k), " Move to Recycle Bin: ", logText(full)});
}

std::string batchRecycleFailedLogDetail(int64_t k, std::string_view full) {
    return cat({number(k), " Faile to move to Recycle Bin: ", logText(full)});
}

std::string batchMoveLogDetail(int64_t k, std::string_view source, std::string_view target) {
    return cat({number(k), " Source directory: ", logText(source),
                "       Object directory:  ", logText(target)});
}

std::string batchRenameLogDetail(int64_t k, std::string_view oldFull, std::string_view newFull) {
    return cat({number(k), "  ", "Old Name: ", logText(oldFull), "  New Name: ", logText(newFull)});
}

ActionLogBatch::ActionLogBatch(const LocalDateTime& day, std::string header)
    : date(dateStamp(day)), header(std::move(header)) {
    // Fails before the batch touches a file when the day cannot be written; the file is opened
    // again to save, as the viewer may delete the day meanwhile.
    openDayFile(date);
}

void ActionLogBatch::save() {
    appendToDayFile(date, linesOf(header, details));
}
