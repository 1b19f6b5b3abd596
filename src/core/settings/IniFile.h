#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// A write to an INI file that did not reach the disk; the old file is left as it was.
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file with the semantics of the Windows private-profile functions, read once when the
// object is made and written back whole.
//
// - Only a regular file of at most kMaxFileBytes is read, and opening it never blocks. Any
//   other file is not read (readFailure says why) and is never written over.
// - Section and key names match without regard to ASCII letter case; the first matching
//   section is the one used, and within it the first matching key.
// - A value is the text after the first "=" of its key line, without surrounding blanks;
//   one pair of matching single or double quotes round it is dropped, as Windows does.
// - Lines end at CR LF, LF or a lone CR; a UTF-8 byte order mark at the start is skipped.
//   Lines added by a write end as the file's first line does ("\n" in a new file). Every
//   other line, and the byte order mark, stay byte for byte as they were.
class IniFile {
public:
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    explicit IniFile(std::string path);

    const std::string& fileName() const { return path_; }

    // Why the file was not read ("it is not a regular file", ...); empty when it was read or
    // does not exist.
    const std::string& readFailure() const { return failure_; }

    // The value, cut to its first 2047 characters; "" for a missing section or key.
    std::string readString(const std::string& section, const std::string& key) const;

    // In memory: replaces the key's value in place, or adds the key at the end of its
    // section, or adds the section at the end of the file. Throws IniWriteError, and changes
    // nothing, for a section, key or value holding a line break, which would break the lines.
    void writeString(const std::string& section, const std::string& key, const std::string& value);

    // Writes the text back when a write changed it: a synced temporary file beside the file,
    // renamed over it, so a failure leaves the old file whole. A file that is a symbolic link
    // is written through to its target. Missing folders are created. Throws IniWriteError
    // naming the file when the write fails, and when the file was not read.
    void updateFile();

private:
    std::string path_;
    std::string failure_;
    std::string byteOrderMark_;
    std::string text_; // the file after its byte order mark, with every write made so far
    bool changed_ = false;
};
