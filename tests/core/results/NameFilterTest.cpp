/*
 * Tests the name filter: filterPattern trims and upper-cases what the user typed, matchWildcard
 * tests a name against that mask with "*" and "?", and filterRows keeps the rows whose names
 * match, renumbering their list places and groups. A mask matches when some run of the name
 * matches it whole, so plain text finds a substring. A brute-force reference checks the matcher on
 * every short name and mask.
 */
#include "core/results/NameFilter.h"

#include "core/platform/PathText.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Whether a row of that name stays shown under the typed filter text.
bool shows(const std::string& name, const std::string& typed) {
    // A one-row list, so the answer is just whether that row survives.
    DuplicateList list;
    list.push_back("/d/", name, 1);
    std::vector<DuplicateRow*> shown;
    filterRows(list, filterPattern(typed), shown);
    return shown.size() == 1;
}

struct Case {
    const char* name;
    const char* typed;
    bool shown;
};

TEST(NameFilter, WildcardTable) {
    // A blank pattern shows every row; a mask need not start or end where the name does, so
    // "*.MP3" finds SONG.MP3.BAK and "A?C" finds ABC inside XABCD.
    const Case cases[] = {
        {"a.txt", "*", true},
        {"a.txt", "", true},
        {"a.txt", " \t ", true},
        {"A.TXT", "TXT", true},
        {"TXTFILE", "TXT", true},
        {"SONG.MP3.BAK", "*.MP3", true},
        {"SONG.MP3", "*.MP3", true},
        {"SONG.MP", "*.MP3", false},
        {"x", "?", true},
        {"long name.doc", "?", true},
        {"ABC", "B?", true},
        {"AB", "B?", false},
        {"XABCD", "A?C", true},
        {"XAYZAB", "A?B", false},
        {"Abc.txt", "abc", true},
        {"Abc.txt", "  abc\t", true},
        // Only a to z fold: an accented lower-case letter is not its upper-case form.
        {"\xc3\x89t\xc3\xa9.txt", "\xc3\xa9T\xc3\xa9", false},
        {"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9T\xc3\xa9", true},
        // "?" is one character, however many bytes it takes.
        {"\xc3\xa9", "?", true},
        {"\xc3\xa9", "??", false},
        {"caf\xc3\xa9s", "F?S", true},
        {"\xe4\xb8\xad\xe6\x96\x87.txt", "??.TXT", true},
        {"\xe4\xb8\xad.txt", "??.TXT", false},
        // A name that is no UTF-8: each stray byte is a character of its own.
        {"\xff\xfe.txt", "??.TXT", true},
        {"\xff.txt", "??.TXT", false},
        {"abbbc", "a*c", true},
        {"cba", "a*c", false},
        {"a*c", "a*c", true},
        {"xaxbxc", "a*b*c", true},
        {"xaxcxb", "a*b*c", false},
        {"aab", "ab", true},
        {"abab", "ab?", true},
        {"ab", "*", true},
        {"ab", "**", true},
        {"ab", "a**b", true},
        {"xy", "xyz", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shows(c.name, c.typed), c.shown) << c.name << " / " << c.typed;
    }
}

TEST(NameFilter, MatcherEdges) {
    // An empty mask matches anything and "*" matches the empty name, but "?" or a letter needs at
    // least one character.
    EXPECT_TRUE(matchWildcard("", ""));
    EXPECT_TRUE(matchWildcard("", "*"));
    EXPECT_FALSE(matchWildcard("", "?"));
    EXPECT_FALSE(matchWildcard("", "A"));
    EXPECT_TRUE(matchWildcard("ANY", ""));
    // The matcher compares exactly; the caller upper-cases both sides.
    EXPECT_FALSE(matchWildcard("abc", "ABC"));
}

TEST(NameFilter, PatternIsTrimmedAndUpperCasedAToZOnly) {
    // Bytes of 32 and below are dropped from both ends, so the tab, \x01 and \x1f go; only a to z
    // are raised, leaving the two bytes of the accented letter as they were.
    EXPECT_EQ(filterPattern(" \t\x01 a?b*z\xc3\xa9\x1f "), "A?B*Z\xc3\xa9");
    EXPECT_EQ(filterPattern("\x7f"), "\x7f") << "DEL is above 32";
    EXPECT_EQ(trimmed(" \r\n "), "");
    EXPECT_EQ(trimmed(" \t a b \n"), "a b");
}

// The reference: some contiguous part of the name matches the whole mask, by plain
// backtracking over single-byte characters.
bool matchesHere(std::string_view name, std::string_view mask) {
    // An empty remaining mask means the whole mask has matched; the rest of the name does not
    // matter.
    if (mask.empty()) {
        return true;
    }
    // A star tries every split, from matching nothing to taking the whole rest of the name.
    if (mask[0] == '*') {
        for (size_t k = 0; k <= name.size(); ++k) {
            if (matchesHere(name.substr(k), mask.substr(1))) {
                return true;
            }
        }
        return false;
    }
    // A "?" takes any one byte; any other mask byte must equal the name byte.
    return !name.empty() && (mask[0] == '?' || mask[0] == name[0]) &&
           matchesHere(name.substr(1), mask.substr(1));
}

bool matchesSomewhere(std::string_view name, std::string_view mask) {
    // k reaches name.size(), so the empty tail is tried too and "*" matches an empty name.
    for (size_t k = 0; k <= name.size(); ++k) {
        if (matchesHere(name.substr(k), mask)) {
            return true;
        }
    }
    return false;
}

// Every name up to 6 characters over {A, B, C} against every mask up to 5 characters over
// {A, B, ?, *}: the matcher finds a match exactly where one exists.
TEST(NameFilter, AgreesWithBacktrackingOnEveryShortNameAndMask) {
    // all appends prefix and then every extension of it by up to left more characters, so names
    // holds 1093 strings and masks 1365.
    const std::function<void(const std::string&, size_t, const std::string&,
                             std::vector<std::string>&)>
        all = [&](const std::string& prefix, size_t left, const std::string& alphabet,
                  std::vector<std::string>& out) {
            out.push_back(prefix);
            if (left > 0) {
                for (const char c : alphabet) {
                    all(prefix + c, left - 1, alphabet, out);
                }
            }
        };
    std::vector<std::string> names;
    std::vector<std::string> masks;
    all("", 6, "ABC", names);
    all("", 5, "AB?*", masks);
    for (const std::string& mask : masks) {
        for (const std::string& name : names) {
            // ASSERT stops at the first disagreement, so a fault reports one pair instead of
            // thousands.
            ASSERT_EQ(matchWildcard(name, mask), matchesSomewhere(name, mask))
                << "name " << name << " mask " << mask;
        }
    }
}

TEST(NameFilter, ShownRowsNumberedAndGroupedAfresh) {
    DuplicateList list;
    // Each row starts with a stale list place 99 and shown group 42, so the test sees which fields
    // filterRows rewrites.
    const auto add = [&list](const char* name, int64_t groupNum) {
        DuplicateRow& rec = list.push_back("/d/", name, 1);
        rec.groupId = groupNum;
        rec.listRow = 99;
        rec.shownGroup = 42;
    };
    add("a1.mp3", 5);
    add("a2.txt", 5);
    add("c1.txt", 3);
    add("c2.txt", 3);
    add("b1.mp3", 9);
    add("b2.mp3", 9);
    std::vector<DuplicateRow*> shown;
    // Only a1, b1 and b2 match; they get list places 0, 1 and 2 in list order, and groups are
    // numbered afresh from 1 by first shown row, so group 5 becomes 1 and group 9 becomes 2.
    // Hidden rows get -1 and keep their old shown group, even a2 in a shown group.
    filterRows(list, filterPattern("mp3"), shown);

    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::tuple<std::string, int64_t, int64_t>> expected = {
        {"a1.mp3", 0, 1},   {"a2.txt", -1, 42}, {"c1.txt", -1, 42},
        {"c2.txt", -1, 42}, {"b1.mp3", 1, 2},   {"b2.mp3", 2, 2}};
    size_t i = 0;
    for (const DuplicateRow& rec : list) {
        const auto& [name, no, group] = expected[i++];
        EXPECT_EQ(rec.name(), name);
        EXPECT_EQ(rec.listRow, no) << name;
        EXPECT_EQ(rec.shownGroup, group) << name;
    }
    EXPECT_EQ(shown[0]->name(), "a1.mp3");
    EXPECT_EQ(shown[2]->name(), "b2.mp3");

    // shown is refilled rather than appended to, and with no match every row ends at -1.
    filterRows(list, filterPattern("nothing"), shown);
    EXPECT_TRUE(shown.empty());
    for (const DuplicateRow& rec : list) {
        EXPECT_EQ(rec.listRow, -1);
    }
}

} // namespace
