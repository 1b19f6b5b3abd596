/*
 * Tests the numbers and labels behind the result charts. extensionOf takes a name's extension, and
 * typeSlices groups duplicate rows by it into pie slices with at most twelve types plus "Other".
 * countSlices and sizeSlices build two-way pies, and the label functions format totals.
 */
#include "core/results/ChartData.h"

#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const PieSlice& s, std::ostream* os) {
    *os << s.label << "=" << s.value;
}

namespace {

// Every row goes into one folder; the names alone drive the classification.
DuplicateList listOf(const std::vector<std::string>& names) {
    DuplicateList list;
    for (const std::string& name : names) {
        list.push_back("/d/", name, 1);
    }
    return list;
}

std::vector<PieSlice> classify(const std::vector<std::string>& names) {
    // The row count is passed as the total.
    return typeSlices(listOf(names), static_cast<int64_t>(names.size()));
}

// The extension is the text after the last dot; a name without a dot is its own extension, and a
// trailing dot gives an empty one.
TEST(ChartData, ExtensionOfAName) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "txt"}, {"archive.tar.gz", "gz"}, {"README", "README"},
        {"end.", ""},     {".bashrc", "bashrc"},    {"", ""}};
    for (const auto& [name, ext] : cases) {
        EXPECT_EQ(extensionOf(name), ext) << name;
    }
}

TEST(ChartData, NoDuplicates) {
    // An empty list still gives one slice, of value zero.
    EXPECT_EQ(classify({}), (std::vector<PieSlice>{{"No duplicate file", 0}}));
}

TEST(ChartData, LettersAToZFoldedNamedAsFirstMet) {
    // Only ASCII letters fold, and a slice takes the spelling of the first name it saw.
    EXPECT_EQ(classify({"a.TXT", "b.txt", "c.Txt"}), (std::vector<PieSlice>{{"TXT(3)", 3}}));
    // Only a-z fold: "é" and "É" stay apart.
    EXPECT_EQ(classify({"x.\xc3\xa9", "y.\xc3\x89"}),
              (std::vector<PieSlice>{{"\xc3\xa9(1)", 1}, {"\xc3\x89(1)", 1}}));
}

// Slices sort by count, largest first; ties keep first-seen order, so doc (seen first) comes
// before jpg.
TEST(ChartData, EqualCountsInTheOrderFirstMet) {
    std::vector<std::string> names = {"1.doc", "1.jpg", "1.mp3"};
    for (int i = 0; i < 4; ++i) {
        names.insert(names.end(), {"2.jpg", "2.doc"});
    }
    names.push_back("3.mp3");
    EXPECT_EQ(classify(names),
              (std::vector<PieSlice>{{"doc(5)", 5}, {"jpg(5)", 5}, {"mp3(2)", 2}}));
}

// Fourteen extensions with counts 1 to 14: the twelve largest, e13 down to e2, stay, and e0 and e1
// merge into Other with 1 + 2 = 3.
TEST(ChartData, TwelveTypesThenOther) {
    std::vector<std::string> names;
    for (int i = 0; i < 14; ++i) {
        for (int n = 0; n <= i; ++n) {
            names.push_back("f.e" + std::to_string(i));
        }
    }
    const std::vector<PieSlice> slices = classify(names);
    ASSERT_EQ(slices.size(), 13u);
    EXPECT_EQ(slices.front(), (PieSlice{"e13(14)", 14}));
    EXPECT_EQ(slices[11], (PieSlice{"e2(3)", 3}));
    EXPECT_EQ(slices.back(), (PieSlice{"Other(3)", 3})); // e0 (1) and e1 (2)
}

TEST(ChartData, ExactlyTwelveTypesHaveNoOther) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("f." + std::to_string(i));
    }
    EXPECT_EQ(classify(names).size(), 12u);
}

TEST(ChartData, NoDotAndTrailingDot) {
    // Trailing-dot names share the empty label "(2)" and, with the larger count, come first.
    EXPECT_EQ(classify({"README", "x.", "y."}),
              (std::vector<PieSlice>{{"(2)", 2}, {"README(1)", 1}}));
}

// A zero total counts as one, so the pie isn't empty; otherwise the second slice is total minus
// duplicates, e.g. 10 - 4 = 6.
TEST(ChartData, TwoWayPiesTakeAZeroTotalAsOne) {
    EXPECT_EQ(countSlices(0, 0),
              (std::vector<PieSlice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    EXPECT_EQ(countSlices(10, 4),
              (std::vector<PieSlice>{{"Duplicate Files", 4}, {"Not Duplicate Files", 6}}));
    EXPECT_EQ(sizeSlices(0, 0),
              (std::vector<PieSlice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    EXPECT_EQ(sizeSlices(2048, 1024),
              (std::vector<PieSlice>{{"Duplicate Files", 1024}, {"Not Duplicate Files", 1024}}));
}

TEST(ChartData, LabelTexts) {
    EXPECT_EQ(countsLabelText(0, 0), "0 files scanned\r\n0 files duplicate");
    EXPECT_EQ(countsLabelText(1234567, 89), "1234567 files scanned\r\n89 files duplicate");
    // Sizes scale by 1024 to two decimals with the given separator: 1610612736 is 1.5 GB, and 1152
    // / 1024 = 1.125 shows as 1,13.
    EXPECT_EQ(sizesLabelText(1610612736, 0, '.'),
              "1.50 GB filse scanned \r\n0 Byte files duplicate");
    EXPECT_EQ(sizesLabelText(1536, 1152, ','), "1,50 KB filse scanned \r\n1,13 KB files duplicate");
}

} // namespace
