#pragma once

#include "core/results/ActionLogFolder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading the action log back: the days of the log folder, a day file's lines, its actions
// and their detail lines.

// The days of the log folder, oldest first: the regular files named NN-NN-NN.txt (N a digit),
// without ".txt". Folders, links and every other name are no days. A folder that cannot be
// read or used (openLogFolder) has none.
std::vector<std::string> listLogDays(const std::string& folder);

// Deletes a day's file in the log folder: 0, or the errno of the failure. A file that is already
// gone counts as deleted.
int deleteLogDay(const std::string& folder, const std::string& day);

// The largest day file that is read: a larger one is not loaded at all.
inline constexpr int64_t kLargestLogDay = int64_t(256) << 20;

// The most lines of a day that are kept, 8 bytes each: room for four batches over a result list
// of a million rows. A day of nothing but CR line ends has a line a byte, whose places would
// otherwise take eight times the file.
inline constexpr size_t kMostLogLines = size_t(1) << 22;

// Lines of UTF-8 text in one shared buffer: a day of many thousand lines costs a few
// allocations, not one a line, and a range of its lines is taken without copying. The text
// is less than 4 GiB (a day file is at most kLargestLogDay, and decoding at most doubles it).
class TextLines {
public:
    struct Span {
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    struct Storage {
        std::string text;
        std::vector<Span> spans; // one a line, where it lies in `text`
    };

    TextLines() = default;
    explicit TextLines(std::shared_ptr<const Storage> storage);
    explicit TextLines(const std::vector<std::string>& lines);

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::string_view operator[](size_t i) const {
        const Span& span = storage->spans[first + i];
        return std::string_view(storage->text).substr(span.begin, span.end - span.begin);
    }
    // Lines [from, to) of these.
    TextLines slice(size_t from, size_t to) const;
    std::vector<std::string> toVector() const;

private:
    std::shared_ptr<const Storage> storage;
    size_t first = 0;
    size_t count = 0;
};

// The lines of a day as they are kept.
struct LogDayLines {
    TextLines lines;
    bool cut = false; // the day has more than kMostLogLines lines: these are the first ones
};

// A day file's bytes as at most kMostLogLines lines of UTF-8 text. A byte-order mark selects
// UTF-8 or UTF-16; otherwise the text is UTF-8, and a byte that is no part of a UTF-8 character
// is read as Latin-1. CR LF, LF and CR each end a line; the last line needs no end. Bytes with
// room for twice their size are decoded in place.
LogDayLines decodeLogText(std::string bytes);

// Reads a day's file from the log folder into `loaded`: 0, or the errno of the failure, when
// `loaded` stays as it was. Only a regular file is read, never through a symbolic link (ELOOP),
// and never one larger than kLargestLogDay (EFBIG).
int loadLogDay(const std::string& folder, const std::string& day, LogDayLines& loaded);

// Whether a line opens an action: it begins with "Sorrelwick Action" in any letter case.
bool isActionHeader(std::string_view line);

// One action of a day: the texts of its header line and where that line is. The texts are
// views of the line: they live as long as the lines they were parsed from.
struct LogAction {
    std::string_view time;   // after the line's last "(", without the line's last character
    std::string_view action; // after the first ":", up to the last "("
    size_t headerLine = 0;
    bool operator==(const LogAction&) const = default;
};

LogAction parseActionHeader(std::string_view line, size_t headerLine);

// Every action of a day's lines, in file order.
std::vector<LogAction> parseActions(const TextLines& lines);

// The detail lines of the action whose header is `headerLine`: the range [first, last) of the
// lines after it, up to the next header or the end.
std::pair<size_t, size_t> detailLines(const TextLines& lines, size_t headerLine);

// The most of a line that is shown: laying out a line of many megabytes would freeze the
// window that shows it.
inline constexpr size_t kShownLineBytes = 4096;

// The start of a line as it is shown: at most kShownLineBytes, cut between characters.
std::string_view shownPart(std::string_view line);

// A detail row's background: by the parity of the number in its first two characters (blanks
// and control characters trimmed); plain when they hold no number.
enum class DetailShade { Plain, Odd, Even };
DetailShade detailShadeOf(std::string_view line);
