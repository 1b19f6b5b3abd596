#pragma once

#include "core/platform/PathText.h"
#include "core/settings/ScanOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rules of the folder list that need no window. Folder paths are the file system's bytes and
// are compared exactly: Linux file systems tell letter cases apart.

// Whether `inner` is `outer` or lies below it, judged by whole path components: "/data"
// contains "/data/x" and "/data/", not "/database".
bool folderContains(const std::string& outer, const std::string& inner);

// Whether two paths name the same folder ("/x" and "/x/").
bool sameFolder(const std::string& a, const std::string& b);

// What adding a browsed folder N to the listed rows asks for. The rows are looked at in order:
// a row equal to N ends the look (already selected); the first row that contains N ends it
// too and asks question A; rows inside N met before that are collected for question B.
struct BrowsedFolderPlan {
    bool alreadySelected = false;
    std::optional<size_t> containingRow; // question A's row
    std::vector<size_t> coveredRows;     // question B's rows, in row order
};

BrowsedFolderPlan planBrowsedFolder(const std::vector<std::string>& rows, const std::string& n);

// Question A: N lies inside the listed folder R.
std::string insideFolderQuestion(const std::string& n, const std::string& r);

// Question B: the listed folders J (joined by ", ") lie inside N.
std::string coversFoldersQuestion(const std::string& j, const std::string& n);

// The covered rows' texts joined by ", ".
std::string joinRows(const std::vector<std::string>& rows, const std::vector<size_t>& indexes);

// A dropped path is taken as a folder when it exists and is a directory or a symbolic link to
// one: a top folder the user names may be a link, as one chosen in the folder browser may.
bool isDirectory(const std::string& path);

// The indexes of the rows a scan walks, in list order. A row inside another row is reached
// through that one and skipped; of rows naming the same folder only the first is walked.
std::vector<size_t> rowsToScan(const std::vector<std::string>& rows);

// "Name", "Name+Size", ... "Mp3 Tag"; empty for a value that is no mode.
std::string compareModeName(CompareMode mode);

// "Slow", "Middle", "Fast"; empty for a value that is no speed.
std::string scanSpeedName(ScanSpeed speed);

// The progress window's line of the scan's parameters.
std::string modeLine(CompareMode mode, ScanSpeed speed);

// The result window's line after a scan.
std::string summaryLine(CompareMode mode, int64_t scanned, int64_t duplicates, int64_t groups);
