#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rules of the settings dialog that need no window.

// A stored type list (".doc.txt") as list entries ("*.doc", "*.txt"). Pieces end at every "."
// and at every run of blanks or control characters.
std::vector<std::string> splitTypeList(const std::string& stored);

// List entries back into the stored form: each entry from the character after its first "*".
std::string joinTypeList(const std::vector<std::string>& entries);

enum class TypeListKind { Exclude, Include };

// What the "Add" button does with a typed file type: either the entry to append, or the message
// to show; neither for an empty text.
struct AddTypeOutcome {
    std::optional<std::string> entry;
    std::string message;
};

AddTypeOutcome checkTypeToAdd(const std::string& text, const std::vector<std::string>& thisList,
                              const std::vector<std::string>& otherList, TypeListKind addingTo);

// Bytes per unit of the size unit boxes ("Byte", "KB", "MB", "GB"); nothing for an index
// outside them (-1: no unit chosen).
std::optional<int64_t> bytesPerUnit(int unitIndex);

// The controls that Save checks.
struct ScopeInput {
    bool dateScope = false;
    int32_t fromDate = 0; // MS-DOS date-times: the start of the "from" day, the end of the "to" day
    int32_t toDate = 0;
    bool sizeScope = false;
    std::string minText;
    int minUnit = 0;
    std::string maxText;
    int maxUnit = 0;
};

// Save's verdict: the first failing check's message, or an empty message and the bounds in
// bytes to store.
struct ScopeOutcome {
    std::string message;
    int64_t minSize = 0;
    int64_t maxSize = 0;
};

ScopeOutcome checkScopes(const ScopeInput& in);

// The key filter of the size edits: digits, "." and Backspace pass.
bool sizeKeyPasses(char32_t typed);
