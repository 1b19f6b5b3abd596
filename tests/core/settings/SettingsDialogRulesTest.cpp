/*
 * Checks the rules behind the settings dialog that need no window. It covers how a stored
 * type-list string splits into "*.ext" entries and joins back, and how a typed file type becomes
 * an entry or is refused with a message. It also covers how the date and size scope fields are
 * checked and turned into byte bounds, and which keys the size boxes accept. Each test feeds a
 * table of inputs to one free function and compares the returned value or message text exactly, so
 * any change in wording or in the order of checks shows up here.
 */
#include "core/settings/SettingsDialogRules.h"

#include "core/platform/DosDateTime.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::string>;

// Splitting drops every empty piece, so leading, doubled and trailing dots vanish. Whitespace and
// control bytes also end an entry, which is why ".my doc" yields two entries. Case and non-ASCII
// bytes are kept, so "*.DOC" and "*.doc" both stay.
TEST(TypeLists, SplitStoredList) {
    const struct {
        std::string stored;
        List entries;
    } cases[] = {
        {"", {}},
        {".doc.txt", {"*.doc", "*.txt"}},
        {".doc", {"*.doc"}},
        {"..doc...txt.", {"*.doc", "*.txt"}},
        {".my doc", {"*.my", "*.doc"}},
        {"  \t.a\x01\x1f"
         "b",
         {"*.a", "*.b"}},
        {".DOC.doc", {"*.DOC", "*.doc"}},
        {".t\xC3\xA9l", {"*.t\xC3\xA9l"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitTypeList(c.stored), c.entries) << c.stored;
    }
}

// Joining removes only a leading "*" from each entry and concatenates the rest with no separator:
// "*.a*b" keeps its inner star, and "plain", which has no star, is appended as it is.
TEST(TypeLists, JoinEntries) {
    EXPECT_EQ(joinTypeList({}), "");
    EXPECT_EQ(joinTypeList({"*.doc", "*.txt"}), ".doc.txt");
    EXPECT_EQ(joinTypeList({"*.doc.txt"}), ".doc.txt");
    EXPECT_EQ(joinTypeList({"*.a*b", "plain"}), ".a*bplain");
}

// An added entry may hold a dot or a space, but the stored string cannot tell it from two entries.
// "*.doc.txt" and "*.my doc" join to ".doc.txt.my doc", which splits back into four entries, two
// of them "*.doc".
TEST(TypeLists, AddedEntriesComeBackSplitAfterSaveAndLoad) {
    List list;
    for (const char* typed : {"doc.txt", "my doc"}) {
        const AddTypeOutcome added = checkTypeToAdd(typed, list, {}, TypeListKind::Exclude);
        ASSERT_TRUE(added.entry) << typed;
        list.push_back(*added.entry);
    }
    EXPECT_EQ(list, (List{"*.doc.txt", "*.my doc"}));
    EXPECT_EQ(joinTypeList(list), ".doc.txt.my doc");
    EXPECT_EQ(splitTypeList(joinTypeList(list)), (List{"*.doc", "*.txt", "*.my", "*.doc"}));
}

// A leading dot is optional, so "doc" and ".doc" both give "*.doc" and the second is refused. The
// comparison is case-sensitive, so "DOC" is accepted as a new entry. An accepted entry always
// comes with an empty message.
TEST(AddType, DuplicatesInThisListAreCaseSensitive) {
    List list;
    const struct {
        const char* typed;
        const char* entry;
        const char* message;
    } steps[] = {
        {"doc", "*.doc", ""},
        {".doc", nullptr, "*.doc already exists!"},
        {"doc", nullptr, "*.doc already exists!"},
        {"DOC", "*.DOC", ""},
        {".txt", "*.txt", ""},
    };
    for (const auto& s : steps) {
        const AddTypeOutcome out = checkTypeToAdd(s.typed, list, {}, TypeListKind::Include);
        EXPECT_EQ(out.message, s.message) << s.typed;
        if (s.entry) {
            ASSERT_TRUE(out.entry) << s.typed;
            EXPECT_EQ(*out.entry, s.entry);
            list.push_back(*out.entry);
        } else {
            EXPECT_FALSE(out.entry) << s.typed;
        }
    }
    EXPECT_EQ(list, (List{"*.doc", "*.DOC", "*.txt"}));
}

// The message names the other list by the kind being added to. Adding to Include reports a clash
// in "Do Not Scan Types", and adding to Exclude reports one in "Only Scan Types".
TEST(AddType, EntryOfTheOtherListNamesThatList) {
    const List exclude = {"*.doc"};
    const List include = {"*.txt"};
    const AddTypeOutcome toInclude = checkTypeToAdd("doc", include, exclude, TypeListKind::Include);
    EXPECT_FALSE(toInclude.entry);
    EXPECT_EQ(toInclude.message, "*.doc already exists in \"Do Not Scan Types\"!");
    const AddTypeOutcome toExclude =
        checkTypeToAdd(".txt", exclude, include, TypeListKind::Exclude);
    EXPECT_FALSE(toExclude.entry);
    EXPECT_EQ(toExclude.message, "*.txt already exists in \"Only Scan Types\"!");
    // This list is checked first.
    EXPECT_EQ(checkTypeToAdd("doc", exclude, exclude, TypeListKind::Exclude).message,
              "*.doc already exists!");
}

TEST(AddType, RefusedAndPlainTexts) {
    const List list = {"*.doc"};
    const struct {
        std::string typed;
        std::optional<std::string> entry;
        std::string message;
    } cases[] = {
        {"*.doc", std::nullopt, "'*.doc' is not the correct file type"},
        {"a/b", std::nullopt, "'a/b' is not the correct file type"},
        {"a\\b", std::nullopt, "'a\\b' is not the correct file type"},
        {"c:", std::nullopt, "'c:' is not the correct file type"},
        {"?", std::nullopt, "'?' is not the correct file type"},
        {"\"x\"", std::nullopt, "'\"x\"' is not the correct file type"},
        {"<x", std::nullopt, "'<x' is not the correct file type"},
        {"x>", std::nullopt, "'x>' is not the correct file type"},
        {"a|b", std::nullopt, "'a|b' is not the correct file type"},
        {"", std::nullopt, ""},
        {".", std::nullopt, "File type must be as '*.xxx'"},
        {"..", "*..", ""},
        {"doc ", "*.doc ", ""},
        {"tar.gz", "*.tar.gz", ""},
    };
    for (const auto& c : cases) {
        const AddTypeOutcome out = checkTypeToAdd(c.typed, list, {}, TypeListKind::Exclude);
        EXPECT_EQ(out.entry, c.entry) << c.typed;
        EXPECT_EQ(out.message, c.message) << c.typed;
    }
}

// ScopeInput fields in order are: date scope on, first date, second date, size scope on, minimum
// text, minimum unit, maximum text, maximum unit. A bound is text times bytesPerUnit, so 3000 with
// unit 2 gives 3000 × 1048576 = 3145728000. Conversion runs even with the scope off, the minimum
// before the maximum, then the date order is checked. The empty and size-order checks run only
// with the size scope on. An empty maximum becomes 1 MB, so a 2 MB minimum is refused.
TEST(ScopeChecks, BoundsAndMessagesInOrder) {
    // The dates compare as signed 32-bit numbers, so farLate, being negative, counts as earlier
    // than early and is accepted as a first date.
    const int32_t early = packDosDateTime({2024, 5, 3, 9, 0, 0});
    const int32_t late = packDosDateTime({2024, 5, 3, 17, 30, 0});
    const int32_t farLate = packDosDateTime({2100, 1, 1, 0, 0, 0}); // negative as 32 bits
    const struct {
        const char* what;
        ScopeInput in;
        std::string message;
        int64_t minSize = 0;
        int64_t maxSize = 0;
    } cases[] = {
        {"3000 MB", {false, 0, 0, true, "1", 0, "3000", 2}, "", 1, 3145728000},
        {"empty max counts as 1 MB",
         {false, 0, 0, true, "2", 2, "", 3},
         "Minimum size can not be bigger than maximum size"},
        {"scope off, both empty", {false, 0, 0, false, "", 0, "", 3}, "", 0, 1048576},
        {"scope off, min 1.5",
         {false, 0, 0, false, "1.5", 0, "", 0},
         "Minimum size must be a whole number"},
        {"scope off, max 1.5",
         {false, 0, 0, false, "1", 0, "1.5", 0},
         "Maximum size must be a whole number"},
        {"minimum checked first",
         {false, 0, 0, true, ".", 0, "1.5", 0},
         "Minimum size must be a whole number"},
        {"conversion before dates",
         {true, late, early, true, "1.5", 0, "", 0},
         "Minimum size must be a whole number"},
        {"unit overflow",
         {false, 0, 0, false, "", 0, "9999999999", 3},
         "Maximum size is too large"},
        {"number overflow",
         {false, 0, 0, false, "99999999999999999999", 0, "", 0},
         "Minimum size is too large"},
        {"same day, later time first",
         {true, late, early, false, "", 0, "", 0},
         "Old date can not be newer than new date"},
        {"dates compared as signed", {true, farLate, early, false, "", 0, "", 0}, "", 0, 1048576},
        {"equal dates", {true, late, late, false, "", 0, "", 0}, "", 0, 1048576},
        {"date scope off", {false, late, early, false, "", 0, "", 0}, "", 0, 1048576},
        {"date before size",
         {true, late, early, true, "5", 3, "1", 0},
         "Old date can not be newer than new date"},
        {"empty minimum", {false, 0, 0, true, "", 0, "10", 1}, "Minimum size can not be empty"},
        {"empty maximum", {false, 0, 0, true, "0", 0, "", 0}, "Maximum size can not be empty"},
        {"scope off skips size checks", {false, 0, 0, false, "5", 3, "1", 0}, "", 5368709120, 1},
        {"no unit chosen", {false, 0, 0, true, "5", -1, "5", -1}, "", 0, 1048576},
        {"9999 GB", {false, 0, 0, true, "0", 1, "9999", 3}, "", 0, 10736344498176},
    };
    for (const auto& c : cases) {
        const ScopeOutcome out = checkScopes(c.in);
        EXPECT_EQ(out.message, c.message) << c.what;
        if (c.message.empty()) {
            EXPECT_EQ(out.minSize, c.minSize) << c.what;
            EXPECT_EQ(out.maxSize, c.maxSize) << c.what;
        }
    }
}

// Unit indexes 0 to 3 are powers of 1024 from bytes to GB. Any other index, such as the -1 of a
// box with nothing chosen, has no size, and checkScopes then gives the same bounds as for empty
// texts.
TEST(ScopeChecks, UnitsOfTheUnitBoxes) {
    EXPECT_EQ(bytesPerUnit(0), 1);
    EXPECT_EQ(bytesPerUnit(1), 1024);
    EXPECT_EQ(bytesPerUnit(2), 1048576);
    EXPECT_EQ(bytesPerUnit(3), 1073741824);
    EXPECT_EQ(bytesPerUnit(-1), std::nullopt);
    EXPECT_EQ(bytesPerUnit(4), std::nullopt);
}

// Only ASCII digits, the dot and backspace pass. A digit from another script (U+0663) is refused,
// as are signs, separators, space and Enter.
TEST(SizeKeyFilter, DigitsDotAndBackspacePass) {
    for (const char32_t c : {U'0', U'5', U'9', U'.', U'\b'}) {
        EXPECT_TRUE(sizeKeyPasses(c)) << uint32_t(c);
    }
    for (const char32_t c : {U'a', U',', U'-', U'+', U' ', U'/', U':', U'\r', U'\x663'}) {
        EXPECT_FALSE(sizeKeyPasses(c)) << uint32_t(c);
    }
}

} // namespace
