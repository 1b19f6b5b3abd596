/*
 * Tests DuplicateList, a linked list of DuplicateRow that can insert at the head, behind a given
 * row or at the tail. Rows keep their addresses as the list grows, and rows of one folder share
 * its path text. Each row also knows how much of its path is the listed folder, and the list
 * stores a device and inode identity for it. dropRowsAddedAfter undoes additions by the order in
 * which they were made, whatever their position in the list.
 */
#include "core/results/DuplicateList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Collects names in list order, the order the tests compare.
std::vector<std::string> names(const DuplicateList& list) {
    std::vector<std::string> out;
    for (const DuplicateRow& r : list) {
        out.emplace_back(r.name());
    }
    return out;
}

using Names = std::vector<std::string>;

TEST(DuplicateList, RowsKeepTheOrderTheyWereLinkedIn) {
    DuplicateList list;
    const RowFolder* folder = list.folder("/f/", 1);
    DuplicateRow& a = list.push_front(folder, "A");
    DuplicateRow& b = list.push_front(folder, "B");
    // Each insert_after(b) goes right behind B, so D, added later, ends up before C.
    list.insert_after(b, folder, "C");
    list.insert_after(b, folder, "D");
    EXPECT_EQ(names(list), (Names{"B", "D", "C", "A"}));
    list.insert_after(a, folder, "E"); // behind the last row: the new last
    list.push_back("/g/", "F", 1);
    EXPECT_EQ(names(list), (Names{"B", "D", "C", "A", "E", "F"}));
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front().name(), "B");
    EXPECT_EQ(list.back().name(), "F");
    EXPECT_EQ(list.back().path(), "/g/");
    EXPECT_EQ(list.front().fullPath(), "/f/B");
}

// A change that failed half-way is taken back wherever its rows were linked: at the head, behind
// another row, at the end.
TEST(DuplicateList, RowsAddedAfterAPointAreTakenOutWhereverTheyWere) {
    DuplicateList list;
    const RowFolder* folder = list.folder("/f/", 1);
    DuplicateRow& a = list.push_front(folder, "A");
    DuplicateRow& b = list.push_front(folder, "B");
    list.push_front(folder, "C");
    list.insert_after(b, folder, "D");
    list.insert_after(a, folder, "E");
    ASSERT_EQ(names(list), (Names{"C", "B", "D", "A", "E"}));
    // Five rows were added in the order A, B, C, D, E; keeping the first three removes D and E.
    // The last row goes back to A, so a later push_back lands behind it.
    list.dropRowsAddedAfter(3);
    EXPECT_EQ(names(list), (Names{"C", "B", "A"}));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().name(), "A");
    list.push_back("/g/", "F", 1);
    list.push_front(folder, "G");
    EXPECT_EQ(names(list), (Names{"G", "C", "B", "A", "F"}));
    // Zero removes every row and leaves the list usable again.
    list.dropRowsAddedAfter(0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.push_back("/g/", "H", 1);
    EXPECT_EQ(names(list), (Names{"H"}));
}

// Ten thousand rows test that pointers taken while the list grows still reach the same rows.
TEST(DuplicateList, RowsStayWhereTheyAreWhileTheListGrows) {
    DuplicateList list;
    std::vector<DuplicateRow*> rows;
    for (int i = 0; i < 10000; ++i) {
        DuplicateRow& r =
            list.push_back("/f/" + std::to_string(i / 1000) + "/", std::to_string(i), 1);
        r.size = i;
        rows.push_back(&r);
    }
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(rows[i]->size, i);
        ASSERT_EQ(rows[i]->name(), std::to_string(i));
        ASSERT_EQ(rows[i]->path(), "/f/" + std::to_string(i / 1000) + "/");
    }
    // Rows of one folder share its text.
    EXPECT_EQ(&rows[0]->path(), &rows[999]->path());
    EXPECT_NE(&rows[999]->path(), &rows[1000]->path());
}

// Renaming or moving a row keeps its tags; null tags make every tag accessor return an empty
// string.
TEST(DuplicateList, FileActionsChangeNameAndFolderAndKeepTheTags) {
    DuplicateList list;
    DuplicateRow& plain = list.push_back("/m/", "plain.mp3", 1);
    DuplicateRow& tagged = list.push_back("/m/", "song.mp3", 1);
    list.setTags(tagged, std::make_shared<const Mp3Tags>(Mp3Tags{"Title", "Artist", "Album"}));
    EXPECT_EQ(plain.mp3Title(), "");
    EXPECT_EQ(tagged.name(), "song.mp3");
    EXPECT_EQ(tagged.mp3Artist(), "Artist");
    list.setName(tagged, "renamed.mp3");
    list.setPath(tagged, "/moved/", 1);
    EXPECT_EQ(tagged.fullPath(), "/moved/renamed.mp3");
    EXPECT_EQ(tagged.mp3Title(), "Title");
    EXPECT_EQ(tagged.mp3Album(), "Album");
    list.setTags(tagged, nullptr);
    EXPECT_EQ(tagged.mp3Title(), "");
    EXPECT_EQ(tagged.name(), "renamed.mp3");
    EXPECT_EQ(plain.fullPath(), "/m/plain.mp3");
}

// What finds a row's file again: the folder the user listed, the path below it, the file's
// device and inode.
TEST(DuplicateList, RowsKeepTheirListedFolderAndTheIdentityOfTheirFile) {
    DuplicateList list;
    // The third argument is how many leading characters of the path form the listed folder: 13 of
    // "/home/u/tree/d/" is "/home/u/tree/", and below() is the rest plus the name.
    DuplicateRow& a = list.push_back("/home/u/tree/d/", "v.txt", 13);
    DuplicateRow& b = list.push_back("/home/u/tree/d/", "w.txt", 8);
    DuplicateRow& top = list.push_back("/", "x", 1);
    EXPECT_EQ(a.listedFolder(), "/home/u/tree/");
    EXPECT_EQ(a.below(), "d/v.txt");
    EXPECT_EQ(b.listedFolder(), "/home/u/");
    EXPECT_EQ(b.below(), "tree/d/w.txt");
    EXPECT_EQ(top.listedFolder(), "/");
    EXPECT_EQ(top.below(), "x");

    // An inode of 1 << 40 checks that inodes wider than 32 bits survive storage.
    const FileIdentity ids[] = {{2049, 1ull << 40}, {77, 5}, {2049, 6}};
    DuplicateRow* rows[] = {&a, &b, &top};
    for (size_t i = 0; i < 3; ++i) {
        list.setIdentity(*rows[i], ids[i]);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.identity(*rows[i]), ids[i]) << i;
    }
    // A moved list keeps them; an unset identity matches no file.
    DuplicateList taken = std::move(list);
    EXPECT_EQ(taken.identity(taken.front()), ids[0]);
    DuplicateRow& unset = taken.push_back("/", "y", 1);
    // An unset identity shares its device with none of the identities set above.
    EXPECT_NE(taken.identity(unset).device, ids[0].device);
    EXPECT_NE(taken.identity(unset).device, ids[1].device);

    // A new path brings its own split: 6 characters keep "/keep/" as the listed folder.
    taken.setPath(a, "/keep/home/u/tree/d/", 6);
    EXPECT_EQ(a.listedFolder(), "/keep/");
    EXPECT_EQ(a.below(), "home/u/tree/d/v.txt");
}

// A moved-from list is empty and its begin equals its end; after clear the list takes rows again.
TEST(DuplicateList, ClearedOrMovedFromIsEmpty) {
    DuplicateList list;
    list.push_back("/f/", "a", 1);
    DuplicateList taken = std::move(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(names(taken), (Names{"a"}));
    taken.clear();
    EXPECT_TRUE(taken.empty());
    taken.push_back("/f/", "b", 1);
    EXPECT_EQ(names(taken), (Names{"b"}));
}

} // namespace
