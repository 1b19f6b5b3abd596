#include "core/results/ActionLogReader.h"

#include "core/platform/FileRead.h"
#include "core/platform/FolderReading.h"
#include "core/platform/PathText.h"
#include "core/platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::string_view kHeader = "sorrelwick action";
constexpr std::string_view kDayExtension = ".txt";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// NN-NN-NN.txt
bool isDayFileName(std::string_view name) {
    constexpr std::string_view pattern = "00-00-00.txt";
    if (name.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == '0' ? !isDigit(name[i]) : name[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

void appendCodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the character that begins `bytes`, 0 for a stray byte. A byte of Latin-1 text
// is mostly followed by no continuation byte, which tells it at once.
size_t characterLength(std::string_view bytes) {
    if (static_cast<unsigned char>(bytes[0]) >= 0x80 &&
        (bytes.size() == 1 || !isContinuation(bytes[1]))) {
        return 0;
    }
    return utf8CharLength(bytes);
}

// Calls `character` with each run of well-formed characters and `stray` with each byte that
// is no part of one. Eight ASCII bytes at a time: most of a log is ASCII.
template <typename Character, typename Stray>
void walkUtf8(std::string_view bytes, Character character, Stray stray) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    size_t i = 0;
    while (i < bytes.size()) {
        uint64_t word = kHighBits;
        if (i + sizeof word <= bytes.size()) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
        }
        const size_t length =
            (word & kHighBits) == 0 ? sizeof word : characterLength(bytes.substr(i));
        if (length == 0) {
            stray(static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            character(bytes.substr(i, length));
            i += length;
        }
    }
}

// The number of bytes that are no part of a well-formed UTF-8 character.
size_t strayBytes(std::string_view bytes) {
    size_t strays = 0;
    walkUtf8(
        bytes, [](std::string_view) {}, [&strays](unsigned char) { ++strays; });
    return strays;
}

// Every byte that is no part of a well-formed character becomes its Latin-1 character, two bytes
// of UTF-8, in place: the bytes move to the end of the grown text and are decoded from there
// forwards. The text grows by one byte a stray, so no write reaches a byte not yet read. Line
// ends stay where they are: CR and LF are never part of a longer character.
void straysToLatin1(std::string& text, size_t start, size_t strays) {
    const size_t length = text.size() - start;
    text.resize(text.size() + strays);
    char* const data = text.data();
    char* const from = data + start + strays;
    std::memmove(from, data + start, length);
    char* out = data + start;
    walkUtf8(
        std::string_view(from, length),
        [&out](std::string_view character) {
            std::memmove(out, character.data(), character.size());
            out += character.size();
        },
        [&out](unsigned char byte) {
            *out++ = static_cast<char>(0xC0 | (byte >> 6));
            *out++ = static_cast<char>(0x80 | (byte & 0x3F));
        });
}

// UTF-16 after its byte-order mark, as UTF-8; a stray surrogate or odd byte becomes U+FFFD.
std::string utf16Text(std::string_view bytes, bool bigEndian) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const auto unit = [&bytes, bigEndian](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = unit(2 * i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const uint32_t next = unit(2 * i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                appendCodePoint(text, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        appendCodePoint(text, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (bytes.size() % 2 != 0) {
        appendCodePoint(text, kReplacement);
    }
    return text;
}

TextLines::Span span(size_t begin, size_t end) {
    return {static_cast<uint32_t>(begin), static_cast<uint32_t>(end)};
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Cuts the text at `end`, keeping room for `more` bytes. A text that is cut moves to a buffer of
// its own, so the rest of a long day is not held on to.
void cutText(std::string& text, size_t end, size_t more) {
    if (end == text.size()) {
        text.reserve(end + more);
        return;
    }
    std::string kept;
    kept.reserve(end + more);
    kept.assign(text, 0, end);
    text = std::move(kept);
}

// Finds at most `most` lines of storage.text from `start` on: where the last of them ends.
size_t splitLines(TextLines::Storage& storage, size_t start, size_t most) {
    const std::string_view text = storage.text;
    storage.spans.clear();
    // Room for a line a byte costs nothing until it is written.
    storage.spans.reserve(std::min(most, text.size() - start + 1));
    size_t begin = start;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (!isLineEnd(c)) {
            continue;
        }
        storage.spans.push_back(span(begin, i));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        begin = i + 1;
        if (storage.spans.size() == most) {
            return begin;
        }
    }
    if (begin < text.size()) {
        storage.spans.push_back(span(begin, text.size()));
    }
    return text.size();
}

// Where the last character of well-formed UTF-8 text begins.
size_t lastCharacterStart(std::string_view text) {
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
    }
    return i;
}

} // namespace

TextLines::TextLines(std::shared_ptr<const Storage> storage)
    : storage(std::move(storage)), first(0), count(this->storage->spans.size()) {}

TextLines::TextLines(const std::vector<std::string>& lines) {
    auto built = std::make_shared<Storage>();
    for (const std::string& line : lines) {
        const size_t begin = built->text.size();
        built->text += line;
        built->spans.push_back(span(begin, built->text.size()));
    }
    *this = TextLines(std::move(built));
}

TextLines TextLines::slice(size_t from, size_t to) const {
    TextLines part = *this;
    part.first = first + from;
    part.count = from < to ? to - from : 0;
    return part;
}

std::vector<std::string> TextLines::toVector() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (size_t i = 0; i < size(); ++i) {
        lines.emplace_back((*this)[i]);
    }
    return lines;
}

std::vector<std::string> listLogDays(const std::string& folder) {
    std::vector<std::string> days;
    UniqueFd folderFd;
    std::vector<FolderEntry> entries;
    if (openLogFolder(folder, folderFd) != 0 || readEntries(folderFd.get(), entries) != 0) {
        return days;
    }
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder && isDayFileName(entry.name)) {
            days.push_back(entry.name.substr(0, entry.name.size() - kDayExtension.size()));
        }
    }
    std::sort(days.begin(), days.end());
    return days;
}

int deleteLogDay(const std::string& folder, const std::string& day) {
    UniqueFd folderFd;
    if (const int error = openLogFolder(folder, folderFd)) {
        return error == ENOENT ? 0 : error;
    }
    if (unlinkat(folderFd.get(), dayFileName(day).c_str(), 0) == 0 || errno == ENOENT) {
        return 0;
    }
    return errno;
}

LogDayLines decodeLogText(std::string bytes) {
    auto storage = std::make_shared<TextLines::Storage>();
    std::string& text = storage->text;
    size_t start = 0;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text = utf16Text(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
        bytes = std::string(); // before the lines are found, which take memory of their own
    } else {
        start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        text = std::move(bytes);
    }
    // Line ends are the same bytes before and after Latin-1 is decoded: the lines are found
    // first, so only those that are kept are decoded, and found again only when it moved them.
    const size_t end = splitLines(*storage, start, kMostLogLines);
    const bool cut = end < text.size();
    const size_t strays = strayBytes(std::string_view(text).substr(start, end - start));
    cutText(text, end, strays);
    if (strays > 0) {
        straysToLatin1(text, start, strays);
        splitLines(*storage, start, kMostLogLines);
    }
    return {TextLines(std::move(storage)), cut};
}

int loadLogDay(const std::string& folder, const std::string& day, LogDayLines& loaded) {
    UniqueFd folderFd;
    if (const int error = openLogFolder(folder, folderFd)) {
        return error;
    }
    const ReadOnlyFile file(folderFd.get(), dayFileName(day).c_str());
    if (!file.isOpen()) {
        return file.error();
    }
    constexpr auto kLimit = static_cast<size_t>(kLargestLogDay);
    if (file.size() > kLargestLogDay) {
        return EFBIG;
    }
    // One byte more than the file holds tells whether it grew meanwhile: then read on, as far
    // as the limit. Room for every byte to become two when it is decoded as Latin-1 costs
    // nothing until it is written.
    std::string bytes;
    bytes.reserve(2 * (static_cast<size_t>(file.size()) + 1));
    bytes.resize(static_cast<size_t>(file.size()) + 1);
    size_t length = 0;
    for (;;) {
        const auto want = static_cast<int64_t>(bytes.size() - length);
        int64_t got = 0;
        if (const int error =
                readAt(file, bytes.data() + length, want, static_cast<int64_t>(length), got)) {
            return error;
        }
        length += static_cast<size_t>(got);
        if (got < want) {
            break;
        }
        if (length > kLimit) {
            return EFBIG;
        }
        bytes.resize(std::min(bytes.size() * 2, kLimit + 1));
    }
    bytes.resize(length);
    loaded = decodeLogText(std::move(bytes));
    return 0;
}

bool isActionHeader(std::string_view line) {
    if (line.size() < kHeader.size()) {
        return false;
    }
    for (size_t i = 0; i < kHeader.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kHeader[i]) {
            return false;
        }
    }
    return true;
}

LogAction parseActionHeader(std::string_view line, size_t headerLine) {
    LogAction action;
    action.headerLine = headerLine;
    if (line.empty()) {
        return action;
    }
    const size_t paren = line.rfind('(');
    const size_t timeStart = paren == std::string_view::npos ? 0 : paren + 1;
    const size_t timeEnd = lastCharacterStart(line);
    if (timeStart < timeEnd) {
        action.time = line.substr(timeStart, timeEnd - timeStart);
    }
    const size_t colon = line.find(':');
    const size_t actionStart = colon == std::string_view::npos ? 0 : colon + 1;
    if (paren != std::string_view::npos && paren > actionStart) {
        action.action = line.substr(actionStart, paren - actionStart);
    }
    return action;
}

std::vector<LogAction> parseActions(const TextLines& lines) {
    std::vector<LogAction> actions;
    // Counted first: growing a list of millions of actions would copy it again and again.
    size_t headers = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        headers += isActionHeader(lines[i]) ? 1 : 0;
    }
    actions.reserve(headers);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isActionHeader(lines[i])) {
            actions.push_back(parseActionHeader(lines[i], i));
        }
    }
    return actions;
}

std::pair<size_t, size_t> detailLines(const TextLines& lines, size_t headerLine) {
    const size_t first = std::min(headerLine + 1, lines.size());
    size_t last = first;
    while (last < lines.size() && !isActionHeader(lines[last])) {
        ++last;
    }
    return {first, last};
}

DetailShade detailShadeOf(std::string_view line) {
    std::string_view head = trimmed(line.substr(0, 2));
    if (!head.empty() && (head.front() == '+' || head.front() == '-')) {
        head.remove_prefix(1);
    }
    if (head.empty() || !std::all_of(head.begin(), head.end(), isDigit)) {
        return DetailShade::Plain;
    }
    return (head.back() - '0') % 2 != 0 ? DetailShade::Odd : DetailShade::Even;
}

std::string_view shownPart(std::string_view line) {
    return utf8Prefix(line, kShownLineBytes);
}
