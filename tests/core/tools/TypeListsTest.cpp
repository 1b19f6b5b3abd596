/*
 * Tests the helpers that keep file type lists as '|'-delimited text. It covers splitting a list
 * into pieces, the shown types, joining, and checking a newly typed type against an existing list.
 * It also covers loading and saving the lists under the "LargestFileType" section of an ini file,
 * and reading the "Log100Resolution" switch. The file tests share a fixture that gives each test a
 * fresh temporary folder holding the ini file.
 */
#include "core/tools/TypeLists.h"

#include "support/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

// Pieces end at each '|' and at unquoted spaces or tabs, and blanks around a piece are dropped. A
// trailing '|' adds an empty last piece. Double quotes keep spaces inside one piece, and a doubled
// quote there stands for one quote mark. For example, ".my ext|" gives ".my", "ext", "".
TEST(TypeListsTest, SplitFollowsTheDelimitedTextRules) {
    const struct {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"", {}},
        {".doc|.txt|", {".doc", ".txt", ""}},
        {".doc|.txt", {".doc", ".txt"}},
        {"  .doc | .txt|", {".doc", ".txt", ""}},
        {".my ext|", {".my", "ext", ""}},
        {"|.doc|", {"", ".doc", ""}},
        {"\".a b\"|.c|", {".a b", ".c", ""}},
        {"\"say \"\"hi\"\"\"|", {"say \"hi\"", ""}},
        {".x\t.y|", {".x", ".y", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitTypeText(c.text), c.pieces) << c.text;
    }
}

// The last piece is dropped whatever it holds, so ".doc|.txt" shows only ".doc". Join ends every
// type with '|' and adds no quotes, so ".my ext" would read back as two types.
TEST(TypeListsTest, ShownTypesLeaveOutTheLastPiece) {
    EXPECT_EQ(shownTypes(".doc|.txt|"), (Pieces{".doc", ".txt"}));
    EXPECT_EQ(shownTypes(".doc|.txt"), (Pieces{".doc"}));
    EXPECT_EQ(shownTypes(".my ext|"), (Pieces{".my", "ext"}));
    EXPECT_EQ(shownTypes(""), Pieces{});
    EXPECT_EQ(joinTypes({".doc", ".my ext"}), ".doc|.my ext|");
    EXPECT_EQ(joinTypes({}), "");
}

// Blank input gives neither a type nor a message. A missing leading '.' is added and surrounding
// spaces are kept, so " ogg " becomes ". ogg ". The duplicate check is case-sensitive: ".MKV"
// passes while "mkv" is refused. Text with '*', '/' or '|' is refused. A name keeps everything
// from its first dot, so "archive.tar.gz" gives ".tar.gz". Text ending in a dot, even followed by
// a space, is dropped with no message.
TEST(TypeListsTest, NewTypeChecks) {
    const Pieces videos = {".mkv", ".avi"};
    const struct {
        const char* typed;
        std::optional<std::string> type;
        const char* message;
    } cases[] = {
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"webm", ".webm", ""},
        {".MKV", ".MKV", ""},
        {"mkv", std::nullopt, "File type .mkv already exists."},
        {"*.mkv", std::nullopt, "'*.mkv' is not the correct file type"},
        {"a/b", std::nullopt, "'a/b' is not the correct file type"},
        {"x|y", std::nullopt, "'x|y' is not the correct file type"},
        {"archive.tar.gz", ".tar.gz", ""},
        {"abc.", std::nullopt, ""},
        {"abc. ", std::nullopt, ""},
        {"my ext", ".my ext", ""},
        {" ogg ", ". ogg ", ""},
    };
    for (const auto& c : cases) {
        const NewTypeOutcome outcome = checkNewType(c.typed, videos);
        EXPECT_EQ(outcome.type, c.type) << c.typed;
        EXPECT_EQ(outcome.message, c.message) << c.typed;
    }
}

class TypeListsFileTest : public ::testing::Test {
protected:
    const TempFolder folder{"ferrowind-types"};
    IniFile ini{folder.path() + "/programSet.ini"};
};

// Only the exact value "NO" makes the stored lists count. Here each of the other values brings
// back the built-in document list and ignores the stored ".odt|".
TEST_F(TypeListsFileTest, BuiltInListsUnlessDefaultIsExactlyNO) {
    for (const char* value : {"", "no", "No", "YES"}) {
        ini.writeString("LargestFileType", "Default", value);
        ini.writeString("LargestFileType", "DocumentFileStr", ".odt|");
        TypeLists lists;
        loadTypeLists(ini, lists);
        EXPECT_EQ(lists.documentTypes, ".doc|.txt|.xls|.pdf|.ppt|.rtf|") << value;
        EXPECT_EQ(lists.userDefinedTypes, "") << value;
    }
}

// Saving writes "Default=NO" first, then the six keys in a fixed order. The document list of the
// loaded copy is cleared first, so its equality shows that loading replaced the value. The space
// in ".my ext" survives storage but still shows as two types.
TEST_F(TypeListsFileTest, ListsRoundTripInKeyOrder) {
    TypeLists lists;
    lists.videoTypes += ".mkv|";
    lists.userDefinedTypes = ".iso|.my ext|";
    saveTypeLists(ini, lists);
    EXPECT_EQ(readWholeFile(ini.fileName()),
              "[LargestFileType]\n"
              "Default=NO\n"
              "DocumentFileStr=.doc|.txt|.xls|.pdf|.ppt|.rtf|\n"
              "PictureFileStr=.jpeg|.jpg|.gif|.bmp|.png|.ico|\n"
              "CompressedFileStr=.zip|.rar|.cab|.ace|.z|.arj|.lzh|.tar|.uue|\n"
              "VideoFileStr=.mpg|.mpeg|.avi|.rm|.rmvb|.mov|.wmv|.asf|.3gp|.mkv|\n"
              "MusicFileStr=.mp3|.wma|.ram|.wav|.mid|.midi|.rmi|.m3u|.wpl|.cda|\n"
              "UserDefinedStr=.iso|.my ext|\n");
    TypeLists loaded;
    loaded.documentTypes.clear();
    loadTypeLists(ini, loaded);
    EXPECT_EQ(loaded.documentTypes, lists.documentTypes);
    EXPECT_EQ(loaded.videoTypes, lists.videoTypes);
    EXPECT_EQ(loaded.userDefinedTypes, lists.userDefinedTypes);
    EXPECT_EQ(shownTypes(loaded.userDefinedTypes), (Pieces{".iso", ".my", "ext"}));
}

// The loop builds 210 entries of 10 characters each, 2100 in all. A value is cut to 2047
// characters, which is 204 × 10 + 7, so the 205th entry is left as ".abcdef". With Default=NO, a
// key that was never written loads as "".
TEST_F(TypeListsFileTest, AMissingKeyReadsAsAnEmptyListAndLongValuesAreCut) {
    ini.writeString("LargestFileType", "Default", "NO");
    std::string longList;
    while (longList.size() < 2100) {
        longList += ".abcdefgh|";
    }
    ini.writeString("LargestFileType", "MusicFileStr", longList);
    TypeLists lists;
    loadTypeLists(ini, lists);
    EXPECT_EQ(lists.documentTypes, "");
    EXPECT_EQ(lists.musicTypes.size(), 2047u);
    // 204 whole entries and a cut one, which is not shown.
    EXPECT_EQ(shownTypes(lists.musicTypes).size(), 204u);
}

// With no value stored, the switch reads as on. "0" and "false" turn it off. Non-zero numbers and
// "TRUE" turn it on. Anything else gives no answer at all.
TEST_F(TypeListsFileTest, Log100Resolution) {
    EXPECT_EQ(readLargestFilesLogSwitch(ini), true);
    const struct {
        const char* value;
        std::optional<bool> on;
    } cases[] = {{"0", false}, {"false", false}, {"1", true},
                 {"2", true},  {"TRUE", true},   {"maybe", std::nullopt}};
    for (const auto& c : cases) {
        ini.writeString("Log100Resolution", "Log100Resolution", c.value);
        EXPECT_EQ(readLargestFilesLogSwitch(ini), c.on) << c.value;
    }
}

} // namespace
