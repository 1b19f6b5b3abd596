/*
 * Path rules for adding a folder to the scan list and for choosing which rows a scan walks, plus
 * the fixed texts of the questions and status lines. folderContains is the test both
 * planBrowsedFolder and rowsToScan build on, and both sides drop a trailing slash first. The
 * checks work on the path text alone; isDirectory is the only function that asks the file system.
 */
#include "core/scan/ListedFolderRules.h"

#include <sys/stat.h>

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

bool folderContains(const std::string& outer, const std::string& inner) {
    const std::string_view o = withoutTrailingSlash(outer);
    const std::string_view i = withoutTrailingSlash(inner);
    // An empty path contains nothing and lies in nothing.
    if (o.empty() || i.empty()) {
        return false;
    }
    // The root has to be handled apart: for "/x", the component check below would look for a slash
    // at index 1 and find 'x'.
    if (o == "/") {
        return i.front() == '/';
    }
    // For "/data" and "/database" the prefix matches, but "/database"[5] is 'b', not '/', so the
    // result is false.
    return i.starts_with(o) && (i.size() == o.size() || i[o.size()] == '/');
}

bool sameFolder(const std::string& a, const std::string& b) {
    return !a.empty() && withoutTrailingSlash(a) == withoutTrailingSlash(b);
}

BrowsedFolderPlan planBrowsedFolder(const std::vector<std::string>& rows, const std::string& n) {
    BrowsedFolderPlan plan;
    for (size_t i = 0; i < rows.size(); ++i) {
        // An equal row discards any covered rows gathered so far, because the plan returned is a
        // fresh one.
        if (rows[i] == n) {
            BrowsedFolderPlan selected;
            selected.alreadySelected = true;
            return selected;
        }
        if (folderContains(rows[i], n)) {
            // The covered rows found before this row stay in the plan. For rows {"/a/b", "/a"} and
            // N "/a/c", row 1 ends the look with containingRow 1.
            plan.containingRow = i;
            return plan;
        }
        if (folderContains(n, rows[i])) {
            plan.coveredRows.push_back(i);
        }
    }
    return plan;
}

std::string insideFolderQuestion(const std::string& n, const std::string& r) {
    return "Folder " + quoted(n) + " exists  in " + quoted(r) +
           "\r\n ,Are you sure to select Folder " + quoted(n) + " instead of the entire " +
           quoted(r) + " ?";
}

std::string coversFoldersQuestion(const std::string& j, const std::string& n) {
    return "Folder " + quoted(j) + " exists  in " + quoted(n) +
           "\r\n ,Are you sure to select Folder " + quoted(n) + " instead of the  " + quoted(j) +
           " ?";
}

std::string joinRows(const std::vector<std::string>& rows, const std::vector<size_t>& indexes) {
    std::string joined;
    for (const size_t i : indexes) {
        // Only the first text goes in without a separator: rows {"/x", "/y"} with indexes {1, 0}
        // give "/y, /x".
        joined += joined.empty() ? rows[i] : ", " + rows[i];
    }
    return joined;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<size_t> rowsToScan(const std::vector<std::string>& rows) {
    std::vector<size_t> walked;
    for (size_t i = 0; i < rows.size(); ++i) {
        bool covered = false;
        for (size_t j = 0; j < rows.size() && !covered; ++j) {
            // A row equal to this one hides it only when it comes earlier. For rows {"/a/", "/a",
            // "/a/b"}, row 1 is hidden by row 0, row 2 lies inside row 0, and only row 0 is
            // walked.
            covered = j != i && folderContains(rows[j], rows[i]) &&
                      (j < i || !sameFolder(rows[j], rows[i]));
        }
        if (!covered) {
            walked.push_back(i);
        }
    }
    return walked;
}

std::string compareModeName(CompareMode mode) {
    switch (mode) {
    case CompareMode::Name:
        return "Name";
    case CompareMode::NameSize:
        return "Name+Size";
    case CompareMode::NameCrc:
        return "Name+CRC";
    case CompareMode::Crc:
        return "CRC";
    case CompareMode::CrcSampling:
        return "CRC Sampling";
    case CompareMode::Size:
        return "Size";
    case CompareMode::Mp3Tag:
        return "Mp3 Tag";
    }
    // This is reached only for a value outside the enumerators listed above.
    return "";
}

std::string scanSpeedName(ScanSpeed speed) {
    switch (speed) {
    case ScanSpeed::Slow:
        return "Slow";
    case ScanSpeed::Middle:
        return "Middle";
    case ScanSpeed::Fast:
        return "Fast";
    }
    return "";
}

std::string modeLine(CompareMode mode, ScanSpeed speed) {
    return "Compare Mode : " + compareModeName(mode) + "    Scan Speed : " + scanSpeedName(speed);
}

std::string summaryLine(CompareMode mode, int64_t scanned, int64_t duplicates, int64_t groups) {
    return "Compare Mode: " + compareModeName(mode) +
           "         Scanned Files: " + std::to_string(scanned) +
           "      Duplicate Files: " + std::to_string(duplicates) +
           "      Groups: " + std::to_string(groups);
}
