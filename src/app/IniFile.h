#pragma once

#include <stdexcept>
#include <string>

// A write to an INI file that did not reach the disk; the old file is left as it was.
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file with the semantics of the Windows private-profile functions. Nothing is cached:
// every read parses the file afresh and every write replaces it.
//
// - Section and key names match without regard to ASCII letter case; the first matching
//   section is the one used, and within it the first matching key.
// - A value is the text after the first "=" of its key line, without surrounding blanks;
//   one pair of matching single or double quotes round it is dropped, as Windows does.
// - Lines may end with "\r\n" or "\n"; lines added by a write end as the file's first line
//   does ("\n" in a new file). Every other line stays byte for byte as it was.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    // The value, cut to its first 2047 characters; "" for a missing file, section or key.
    std::string ReadString(const std::string& section, const std::string& key) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds
    // the section at the end of the file. The file's folder is created when missing. The file
    // is replaced atomically (a synced temporary file beside it renamed over it), so a failure
    // leaves the old file whole. Throws IniWriteError naming the file when the write fails,
    // and for a section, key or value holding a line break, which would break the file's lines.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string path_;
};
