/*
 * Keeps an INI file as one text in memory and edits it line by line, so that lines a write does
 * not touch stay byte for byte. The constructor reads the file once and sets its byte order mark
 * aside. readString and writeString both go through locate, a single pass that finds the section,
 * its last non-blank line and the key. writeString only edits the text and marks it changed.
 * updateFile then resolves symbolic links and replaces the target whole, but only when the read
 * succeeded and a write changed something.
 */
#include "core/settings/IniFile.h"

#include "core/platform/ReplacementFile.h"
#include "core/platform/UniqueFd.h"
#include "core/platform/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr size_t kMaxValueChars = 2047;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kTooLarge[] = "it is larger than 16 MiB";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// CR and LF are not blanks here because a line's own text never holds them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold, so the bytes of UTF-8 characters must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the text: its characters run from begin to end, its line break from end to next.
struct Line {
    size_t begin;
    size_t end;
    size_t next;

    std::string_view in(const std::string& text) const {
        return std::string_view(text).substr(begin, end - begin);
    }
};

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

Line lineAt(const std::string& text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && !isBreak(text[end])) {
        ++end;
    }
    size_t next = end;
    if (next < text.size()) {
        // CR LF counts as one break of two bytes: in "a\r\nb", the line at 0 has end 1 and next 3.
        next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    }
    return {begin, end, next};
}

// The line break of the text's first line; "\n" when it has none.
std::string firstBreak(const std::string& text) {
    const Line first = lineAt(text, 0);
    return first.next > first.end ? text.substr(first.end, first.next - first.end) : "\n";
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    // The last "]" closes the name, so "[x] ; note" names "x"; a lone "[" is not a section line.
    const size_t close = line.rfind(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view name;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    // The first "=" divides the line, so a value may itself hold "=".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Where a section and a key stand in the text.
struct Place {
    std::optional<Line> section;
    std::optional<Line> lastFilled; // the section's last line that is not blank
    std::optional<Line> key;
};

// One pass over the text, up to the end of the first matching section.
Place locate(const std::string& text, std::string_view section, std::string_view key) {
    section = trimmed(section);
    key = trimmed(key);
    Place place;
    for (size_t at = 0; at < text.size();) {
        const Line line = lineAt(text, at);
        at = line.next;
        if (const auto name = sectionName(line.in(text))) {
            // A later section header ends the search, so a repeated section further down is
            // ignored and lastFilled stays inside the first one.
            if (place.section) {
                break;
            }
            if (sameName(*name, section)) {
                // lastFilled starts at the header, so a key added to an empty section goes right
                // after the header.
                place.section = place.lastFilled = line;
            }
            continue;
        }
        if (!place.section) {
            continue;
        }
        if (!trimmed(line.in(text)).empty()) {
            place.lastFilled = line;
        }
        const auto kl = keyLine(line.in(text));
        // Only the first matching key is kept; later duplicates are ignored.
        if (!place.key && kl && sameName(kl->name, key)) {
            place.key = line;
        }
    }
    return place;
}

std::string_view withoutQuotes(std::string_view value) {
    // Quotes are dropped only when both ends hold the same quote character.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Cuts after maxChars UTF-8 characters; a stray continuation byte belongs to the character
// before it.
std::string_view firstChars(std::string_view s, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only lead bytes are counted: with maxChars 2, "abc" returns "ab" when i reaches 2.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == maxChars) {
            return s.substr(0, i);
        }
    }
    return s;
}

std::string errorText(int err) {
    return std::system_category().message(err);
}

// Reads the whole file into text; returns why it could not, empty on success or when there
// is no file. Opening without blocking keeps a FIFO from holding up the program.
std::string readFile(const std::string& path, std::string& text) {
    UniqueFd fd;
    if (const int error =
            fd.adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))) {
        // A missing file, or a missing folder on its path, is no failure: the text stays empty and
        // a later write creates the file.
        return error == ENOENT || error == ENOTDIR ? std::string() : errorText(error);
    }
    std::string failure;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        failure = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        failure = "it is not a regular file";
    } else if (uint64_t(st.st_size) > IniFile::kMaxFileBytes) {
        failure = kTooLarge;
    }
    std::string content;
    char buf[65536];
    // Reading one byte past the limit tells a file that grew beyond it.
    while (failure.empty() && content.size() <= IniFile::kMaxFileBytes) {
        // Each read is capped so that content never grows past kMaxFileBytes + 1.
        const size_t want = std::min(sizeof buf, IniFile::kMaxFileBytes + 1 - content.size());
        const ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failure = errorText(errno);
        } else if (n == 0) {
            break;
        } else {
            content.append(buf, size_t(n));
        }
    }
    if (failure.empty() && content.size() > IniFile::kMaxFileBytes) {
        failure = kTooLarge;
    }
    // On failure the caller's text stays as it was, and the reason alone is returned.
    if (failure.empty()) {
        text = std::move(content);
    }
    return failure;
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw IniWriteError("Cannot write " + path + ": " + reason);
}

[[noreturn]] void failErrno(const std::string& path, int err) {
    fail(path, errorText(err));
}

// The file a write lands on: the path itself, or the end of its chain of symbolic links.
std::string writeTarget(const std::string& path) {
    std::string target = path;
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return target;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        // A result that fills the whole buffer may be cut short, so it is refused as too long.
        if (n < 0 || size_t(n) == sizeof buf) {
            failErrno(path, n < 0 ? errno : ENAMETOOLONG);
        }
        const std::string link(buf, size_t(n));
        const size_t slash = target.rfind('/');
        // A relative link is resolved from the link's folder: "/h/.cfg/a.ini" pointing to
        // "../b.ini" gives "/h/.cfg/../b.ini".
        target = link.front() == '/' || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
    // After 40 links the chain is taken as a loop.
    failErrno(path, ELOOP);
}

bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    failure_ = readFile(path_, text_);
    // The mark is set aside so that locate never sees it as part of the first line, and updateFile
    // writes it back unchanged.
    if (text_.starts_with(kByteOrderMark)) {
        byteOrderMark_ = kByteOrderMark;
        text_.erase(0, kByteOrderMark.size());
    }
}

std::string IniFile::readString(const std::string& section, const std::string& key) const {
    const Place place = locate(text_, section, key);
    if (!place.key) {
        return {};
    }
    const auto kl = keyLine(place.key->in(text_));
    // kl holds a value here because locate sets key only for a line that keyLine accepted; the
    // quotes are dropped before the value is cut.
    return std::string(firstChars(withoutQuotes(kl->value), kMaxValueChars));
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // The check runs before any edit, so a throw leaves the text as it was.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        fail(path_, "a line break in a section, key or value");
    }
    // The line break is taken before the edit, from the file's first line as it stands.
    const std::string eol = firstBreak(text_);
    const Place place = locate(text_, section, key);
    const std::string before = text_;
    if (place.key) {
        const auto kl = keyLine(place.key->in(text_));
        // Only the line's characters are replaced, keeping the key name as the file spells it and
        // the line's own break; blanks around "=" are not kept.
        text_.replace(place.key->begin, place.key->end - place.key->begin,
                      std::string(kl->name) + "=" + value);
    } else if (place.section) {
        const Line& last = *place.lastFilled;
        // The last filled line has no break only at the very end of the text, so a break is added
        // before the new key.
        const bool unterminated = last.next == last.end;
        // The key goes after the last non-blank line, so blank lines that end the section stay
        // below it.
        text_.insert(last.next, (unterminated ? eol : "") + key + "=" + value + eol);
    } else {
        // This makes sure the new section starts on a line of its own.
        if (!text_.empty() && !isBreak(text_.back())) {
            text_ += eol;
        }
        text_ += "[" + section + "]" + eol + key + "=" + value + eol;
    }
    // Writing a value that is already there leaves changed_ as it was, so updateFile skips the
    // disk.
    changed_ = changed_ || text_ != before;
}

void IniFile::updateFile() {
    // A file that could not be read is never replaced by a text holding only this object's writes.
    if (!failure_.empty()) {
        fail(path_, "it was not read (" + failure_ + "), so it is left as it is");
    }
    if (!changed_) {
        return;
    }
    const std::string target = writeTarget(path_);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    // errno here is lstat's; only a missing target may go on, to be created.
    if (!exists && errno != ENOENT) {
        failErrno(path_, errno);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        fail(path_, "it is not a regular file");
    }
    // The rename below would get past a write-protected file; refuse as Windows does.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        failErrno(path_, errno);
    }
    const size_t slash = target.rfind('/');
    // slash > 0 keeps a file directly under "/" from asking for a folder named "".
    if (!exists && slash != std::string::npos && slash > 0) {
        if (const int err = createFolderWithParents(target.substr(0, slash), 0700)) {
            failErrno(path_, err);
        }
    }
    ReplacementFile file(target);
    int error = file.error();
    if (error == 0) {
        error = file.write(byteOrderMark_);
    }
    if (error == 0) {
        error = file.write(text_);
    }
    if (error == 0) {
        // A new file is the user's alone.
        error = file.install(exists ? st.st_mode & 07777 : 0600);
    }
    if (error != 0) {
        failErrno(path_, error);
    }
    // The flag is cleared only after success, so a failed update can be tried again.
    changed_ = false;
}
