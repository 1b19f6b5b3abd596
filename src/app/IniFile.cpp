/*
 * Reads and writes key=value entries in an INI-style file, reading the whole file again on every
 * call and keeping no cache. splitLines records each line's offsets, and find uses them to locate
 * the first section whose name matches (ASCII case-insensitive) and the first matching key inside
 * it. ReadString returns an empty string when the file can't be read or the key is absent.
 * WriteString edits the text in memory, then writes it to a temporary file beside the original and
 * renames it over the original, throwing IniWriteError on any failure.
 */
#include "app/IniFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// ReadString cuts values to this many UTF-8 characters, not bytes.
constexpr size_t kMaxValueChars = 2047;

// '\n' is left out because the text is already split at it.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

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

// Only ASCII letters fold, so non-ASCII bytes must match exactly.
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

// One line of the file: its text runs from begin to end, its line break from end to next.
struct Line {
    size_t begin;
    size_t end;
    size_t next;
};

// For "a\r\nb" this gives {0,1,3} and {3,4,4}, keeping the '\r' out of the text. A final '\n' adds
// no empty line, and empty text gives no lines at all.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t newline = text.find('\n', begin);
        if (newline == std::string::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        const size_t end = newline > begin && text[newline - 1] == '\r' ? newline - 1 : newline;
        lines.push_back({begin, end, newline + 1});
        begin = newline + 1;
    }
    return lines;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    // The name runs to the last ']', so "[a] x" gives "a" and "[a]b]" gives "a]b".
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
    // The split is at the first '=', so a value may itself contain '='.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Where a section and a key stand in the file; indexes into the lines, -1 when absent.
struct Place {
    int section = -1;
    int lastFilled = -1; // the section's last line that is not blank
    int key = -1;
};

// The search stops at the first header after the matched section, so a later section with the same
// name is never searched, and keys before any header never match. lastFilled starts at the header,
// so a key added to an empty section goes right after it.
Place find(const std::string& text, const std::vector<Line>& lines, std::string_view section,
           std::string_view key) {
    section = trimmed(section);
    key = trimmed(key);
    Place place;
    for (int i = 0; i < int(lines.size()); ++i) {
        const std::string_view line(text.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (const auto name = sectionName(line)) {
            if (place.section >= 0) {
                break;
            }
            if (sameName(*name, section)) {
                place.section = place.lastFilled = i;
            }
            continue;
        }
        if (place.section < 0) {
            continue;
        }
        if (!trimmed(line).empty()) {
            place.lastFilled = i;
        }
        const auto kl = keyLine(line);
        if (place.key < 0 && kl && sameName(kl->name, key)) {
            place.key = i;
        }
    }
    return place;
}

std::string_view withoutQuotes(std::string_view value) {
    // One pair is stripped only when both ends hold the same quote mark; a lone quote stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Cuts after maxChars UTF-8 characters; a stray continuation byte belongs to the character
// before it.
std::string_view firstChars(std::string_view s, size_t maxChars) {
    // Only lead bytes are counted, so a multi-byte character is never split. With maxChars 2,
    // "abc" returns at i=2 with "ab".
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == maxChars) {
            return s.substr(0, i);
        }
    }
    return s;
}

// Reads the whole file; returns 0 or the errno of the failure.
int readFile(const std::string& path, std::string& text, mode_t* mode = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    if (mode) {
        *mode = st.st_mode & 07777;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) {
            break;
        }
        text.append(buf, size_t(n));
    }
    ::close(fd);
    return 0;
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw IniWriteError("Cannot write " + path + ": " + reason);
}

[[noreturn]] void failErrno(const std::string& path, int err) {
    fail(path, std::system_category().message(err));
}

// Loops over partial writes and retries after EINTR. A write of zero bytes sets errno to EIO so
// the caller can still report an errno.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += size_t(n);
    }
    return true;
}

int createTemporary(const std::string& path, std::string& tempPath) {
    // The pid keeps processes apart and the shared atomic counter keeps threads of one process
    // apart. O_EXCL never reuses an existing name. After 100 names that all exist it returns -1
    // with errno still EEXIST.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath =
            path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Writes the text beside the file and renames it over the file, keeping the old file's mode.
void replaceFile(const std::string& path, const std::string& text, std::optional<mode_t> mode) {
    std::string tempPath;
    const int fd = createTemporary(path, tempPath);
    if (fd < 0) {
        failErrno(path, errno);
    }
    int err = 0;
    // The temporary file is created with 0666 less the umask, so the old file's mode is set here
    // before any content is written.
    if (mode && ::fchmod(fd, *mode) != 0) {
        err = errno;
    } else if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        err = errno;
    }
    // A close error is kept only when no earlier error was recorded.
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(tempPath.c_str());
        failErrno(path, err);
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // readers see either the old file or the new one.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(tempPath.c_str());
        failErrno(path, renameErr);
    }
}

bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key) const {
    std::string text;
    // A missing or unreadable file reads the same as an absent key: an empty string.
    if (readFile(path_, text) != 0) {
        return {};
    }
    const std::vector<Line> lines = splitLines(text);
    const Place place = find(text, lines, section, key);
    if (place.key < 0) {
        return {};
    }
    const Line& line = lines[size_t(place.key)];
    const auto kl = keyLine(std::string_view(text.data() + line.begin, line.end - line.begin));
    // kl is always set here, because find only marks lines that keyLine accepts.
    return std::string(firstChars(withoutQuotes(kl->value), kMaxValueChars));
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // A line break would split the entry into extra lines in the file.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        fail(path_, "a line break in a section, key or value");
    }
    std::string text;
    mode_t mode = 0;
    const int readErr = readFile(path_, text, &mode);
    // ENOENT is the one read failure accepted; it means a new file is created.
    if (readErr != 0 && readErr != ENOENT) {
        failErrno(path_, readErr);
    }
    const bool exists = readErr == 0;
    // The rename below would get past a write-protected file; refuse as Windows does.
    if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
        failErrno(path_, errno);
    }
    if (!exists) {
        const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        std::error_code ec;
        // create_directories returns false for a folder that already exists, so only a set error
        // code fails.
        if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec) {
            fail(path_, ec.message());
        }
    }

    const std::vector<Line> lines = splitLines(text);
    // New lines use the break style of the file's first line, or "\n" for a new or single-line
    // file.
    const size_t firstBreak = text.find('\n');
    const std::string eol =
        firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n"
                                                                                          : "\n";
    const Place place = find(text, lines, section, key);
    if (place.key >= 0) {
        const Line& line = lines[size_t(place.key)];
        const auto kl = keyLine(std::string_view(text.data() + line.begin, line.end - line.begin));
        // The key keeps its spelling from the file, but the whole line is rewritten, so "  Foo =
        // 1" becomes "Foo=2".
        text.replace(line.begin, line.end - line.begin, std::string(kl->name) + "=" + value);
    } else if (place.section >= 0) {
        const Line& last = lines[size_t(place.lastFilled)];
        // When the section's last filled line ends the file without a break, one is added first.
        const bool unterminated = last.next == last.end;
        // The key goes after the section's last non-blank line, so blank lines before the next
        // header stay after it.
        text.insert(last.next, (unterminated ? eol : "") + key + "=" + value + eol);
    } else {
        // A missing section is appended at the end, after closing any unterminated last line.
        if (!text.empty() && text.back() != '\n') {
            text += eol;
        }
        text += "[" + section + "]" + eol + key + "=" + value + eol;
    }
    // A new file gets no explicit mode, only the umask-reduced 0666.
    replaceFile(path_, text, exists ? std::optional<mode_t>(mode) : std::nullopt);
}
