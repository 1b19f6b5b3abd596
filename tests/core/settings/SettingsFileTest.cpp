/*
 * Exercises the settings reader and writer against a real INI file in a temporary folder, then the
 * helpers that find and create the user's config and data folders. readSettings fills a
 * StoredSettings from an IniFile and uses the given current DOS date-time to build the default
 * date scope. writeSettings stores every key in its own section of the same name, in a fixed
 * order, rewriting sections that already exist in place. The fixture writes raw text with put and
 * reads it back with content and sectionOrder. readFresh parses the file into a new state, so each
 * check sees only what is on disk.
 */
#include "core/settings/SettingsFile.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/UserFolders.h"
#include "support/EnumPrinting.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kNow = 0x58A37C21; // 2024-05-03 15:33:02
// The default date scope covers the whole day of kNow. It ends at 23:59:58 because DOS time stores
// seconds in two-second steps.
const int32_t kTodayStart = packDosDateTime({2024, 5, 3, 0, 0, 0});
const int32_t kTodayEnd = packDosDateTime({2024, 5, 3, 23, 59, 58});

class SettingsFileTest : public ::testing::Test {
protected:
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string content() const { return readWholeFile(path); }
    // Builds a new IniFile and a new state on each call, so nothing read earlier carries over into
    // the result.
    std::unique_ptr<StoredSettings> readFresh() const {
        auto state = std::make_unique<StoredSettings>();
        readSettings(IniFile(path), *state, kNow);
        return state;
    }
    // Cuts the first and last character from each line starting with '[' to get section names in
    // file order. A header ending in CR would keep its ']', so this expects LF line ends.
    std::vector<std::string> sectionOrder() const {
        std::vector<std::string> sections;
        std::istringstream lines(content());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] == '[') {
                sections.push_back(line.substr(1, line.size() - 2));
            }
        }
        return sections;
    }

    const TempFolder folder{"settings-test"};
    const std::string path = folder.path() + "/programSet.ini";
};

// This is the section order writeSettings produces on a new file. SkinIndex is not in it because
// only writeSkinIndex writes that key.
const std::vector<std::string> kWrittenOrder = {
    "DoNotSearchSys",
    "DoNotSearchHiddenFiles",
    "doNotSearchZeroFile",
    "FileDateScope",
    "Date1",
    "Date2",
    "cmpMode",
    "SizeScope",
    "moveWithFolderStructure",
    "minEditText",
    "maxEditText",
    "minScopeType",
    "maxScopeType",
    "minSize",
    "maxSize",
    "excludeTypeStr",
    "ExcludeType",
    "includeTypeStr",
    "includeType",
    "showChart",
    "logScanResult",
    "logFileResolve",
    "checkUpgradWhenStart",
    "speedControl",
    "sameMp3Title",
    "sameMP3Artist",
    "sameMp3Album",
};

// With no file, the reader must set each default over the opposite values set below and must not
// create the file.
TEST_F(SettingsFileTest, NoFileGivesEveryDefault) {
    StoredSettings state;
    // Start from the opposite of each default that the reader must set.
    state.options.skipSystemFolders = false;
    state.options.skipHiddenFiles = false;
    state.options.skipEmptyFiles = true;
    state.options.filterByDate = true;
    state.options.filterBySize = true;
    state.options.compareMode = CompareMode::CrcSampling;
    state.options.skipTypes = true;
    state.options.onlyTypes = true;
    state.options.scanSpeed = ScanSpeed::Slow;
    state.options.sameMp3Title = false;
    state.options.sameMp3Artist = true;
    state.options.sameMp3Album = true;
    state.flags.showChart = false;
    state.flags.logScanResult = true;
    state.flags.logFileResolve = true;
    state.flags.moveWithFolderStructure = true;
    state.flags.skinIndex = 3;
    readSettings(IniFile(path), state, kNow);

    const ScanOptions& o = state.options;
    EXPECT_TRUE(o.skipSystemFolders);
    EXPECT_TRUE(o.skipHiddenFiles);
    EXPECT_FALSE(o.skipEmptyFiles);
    EXPECT_FALSE(o.filterByDate);
    EXPECT_EQ(o.dateFrom, kTodayStart);
    EXPECT_EQ(o.dateTo, kTodayEnd);
    EXPECT_EQ(o.compareMode, CompareMode::NameCrc);
    EXPECT_FALSE(o.filterBySize);
    EXPECT_EQ(o.minSize, 0);
    EXPECT_EQ(o.maxSize, 0);
    EXPECT_FALSE(o.skipTypes);
    EXPECT_FALSE(o.onlyTypes);
    EXPECT_EQ(o.skipTypeList, "");
    EXPECT_EQ(o.onlyTypeList, "");
    EXPECT_EQ(o.scanSpeed, ScanSpeed::Fast);
    EXPECT_TRUE(o.sameMp3Title);
    EXPECT_FALSE(o.sameMp3Artist);
    EXPECT_FALSE(o.sameMp3Album);
    EXPECT_TRUE(state.flags.showChart);
    EXPECT_FALSE(state.flags.logScanResult);
    EXPECT_FALSE(state.flags.logFileResolve);
    EXPECT_FALSE(state.flags.moveWithFolderStructure);
    EXPECT_TRUE(state.flags.checkUpgradeAtStart);
    EXPECT_EQ(state.flags.skinIndex, 0);
    EXPECT_EQ(state.sizeScopeFields.minSizeText, "");
    EXPECT_EQ(state.sizeScopeFields.maxSizeText, "");
    EXPECT_EQ(state.sizeScopeFields.minSizeUnit, 0);
    EXPECT_EQ(state.sizeScopeFields.maxSizeUnit, 0);
    EXPECT_FALSE(fs::exists(path));
}

// When their keys are absent, the size texts, units, byte bounds, type lists and upgrade flag keep
// the caller's values instead of taking defaults. The file does exist here, and its empty
// minEditText value is also treated as absent.
TEST_F(SettingsFileTest, AbsentKeysLeaveTheirVariablesAlone) {
    put("[minEditText]\nminEditText=\n");
    StoredSettings state;
    state.sizeScopeFields.minSizeText = "5";
    state.sizeScopeFields.maxSizeText = "10";
    state.sizeScopeFields.minSizeUnit = 2;
    state.sizeScopeFields.maxSizeUnit = 3;
    state.options.minSize = 7;
    state.options.maxSize = 8;
    state.options.skipTypeList = ".doc";
    state.options.onlyTypeList = ".txt";
    state.flags.checkUpgradeAtStart = false;
    readSettings(IniFile(path), state, kNow);
    EXPECT_EQ(state.sizeScopeFields.minSizeText, "5");
    EXPECT_EQ(state.sizeScopeFields.maxSizeText, "10");
    EXPECT_EQ(state.sizeScopeFields.minSizeUnit, 2);
    EXPECT_EQ(state.sizeScopeFields.maxSizeUnit, 3);
    EXPECT_EQ(state.options.minSize, 7);
    EXPECT_EQ(state.options.maxSize, 8);
    EXPECT_EQ(state.options.skipTypeList, ".doc");
    EXPECT_EQ(state.options.onlyTypeList, ".txt");
    EXPECT_FALSE(state.flags.checkUpgradeAtStart);
}

// Each case writes one key into its own section and reads it into a default state. YES/NO keys
// compare case-sensitively: a key that defaults off turns on only for exact "YES", and one that
// defaults on turns off only for exact "NO". Mp3 keys take any nonzero number (even one too large
// to hold) as true, or true/false in any case; other text keeps the default. A number out of range
// for its field, or not a plain integer, gives the field's default.
TEST_F(SettingsFileTest, ReadRulesOfSingleKeys) {
    using Get = std::function<int64_t(const StoredSettings&)>;
    const Get dateScope = [](const StoredSettings& s) { return s.options.filterByDate; };
    const Get showChart = [](const StoredSettings& s) { return s.flags.showChart; };
    const Get sys = [](const StoredSettings& s) { return s.options.skipSystemFolders; };
    const Get hidden = [](const StoredSettings& s) { return s.options.skipHiddenFiles; };
    const Get logScan = [](const StoredSettings& s) { return s.flags.logScanResult; };
    const Get upgrade = [](const StoredSettings& s) { return s.flags.checkUpgradeAtStart; };
    const Get title = [](const StoredSettings& s) { return s.options.sameMp3Title; };
    const Get artist = [](const StoredSettings& s) { return s.options.sameMp3Artist; };
    const Get album = [](const StoredSettings& s) { return s.options.sameMp3Album; };
    const Get date1 = [](const StoredSettings& s) { return s.options.dateFrom; };
    const Get minType = [](const StoredSettings& s) { return s.sizeScopeFields.minSizeUnit; };
    const Get maxSize = [](const StoredSettings& s) { return s.options.maxSize; };
    const Get skin = [](const StoredSettings& s) { return s.flags.skinIndex; };
    const Get log = [](const StoredSettings& s) { return s.flags.logFileResolve; };
    const struct {
        const char* key;
        const char* value;
        Get get;
        int64_t expected;
    } cases[] = {
        {"FileDateScope", "YES", dateScope, 1},
        {"FileDateScope", "yes", dateScope, 0},
        {"logFileResolve", "Yes", log, 0},
        {"showChart", "NO", showChart, 0},
        {"showChart", "no", showChart, 1},
        {"DoNotSearchSys", "NO", sys, 0},
        {"DoNotSearchSys", "N", sys, 1},
        {"DoNotSearchHiddenFiles", "NO", hidden, 0},
        {"logScanResult", "YES", logScan, 0},
        {"checkUpgradWhenStart", "NO", upgrade, 1},
        {"sameMP3Artist", "1", artist, 1},
        {"sameMP3Artist", "true", artist, 1},
        {"sameMP3Artist", "TRUE", artist, 1},
        {"sameMP3Artist", "-1", artist, 1},
        {"sameMP3Artist", "yes", artist, 0},
        {"sameMp3Title", "0", title, 0},
        {"sameMp3Title", "False", title, 0},
        {"sameMp3Title", "-0", title, 0},
        {"sameMp3Title", "maybe", title, 1},
        {"sameMp3Title", "-", title, 1},
        {"sameMp3Album", "12", album, 1},
        {"sameMp3Album", "99999999999999999999", album, 1},
        {"Date1", "-65536", date1, -65536},
        {"Date1", "garbage", date1, kTodayStart},
        {"Date1", "2147483648", date1, kTodayStart},
        {"minScopeType", "2", minType, 2},
        {"minScopeType", "4294967296", minType, 0},
        {"maxSize", "3145728000", maxSize, 3145728000},
        {"maxSize", "9223372036854775807", maxSize, INT64_MAX},
        {"maxSize", "9223372036854775808", maxSize, 0},
        {"maxSize", "1e6", maxSize, 0},
        {"SkinIndex", "-1", skin, -1},
        {"SkinIndex", "5", skin, 5},
        {"SkinIndex", "x", skin, 0},
    };
    for (const auto& c : cases) {
        put("[" + std::string(c.key) + "]\n" + c.key + "=" + c.value + "\n");
        StoredSettings state;
        // Set against its default so that the logScanResult case shows the reader actually assigns
        // the field.
        state.flags.logScanResult = true;
        readSettings(IniFile(path), state, kNow);
        EXPECT_EQ(c.get(state), c.expected) << c.key << "=" << c.value;
    }
}

// The date scope runs from the start of the first day to the end of the second, also where the
// file holds another time of day.
TEST_F(SettingsFileTest, TheDateScopeReadHoldsWholeDays) {
    // Builds a file whose two date keys hold the packed form of the given local times.
    const auto stored = [](const LocalDateTime& from, const LocalDateTime& to) {
        return "[Date1]\nDate1=" + std::to_string(packDosDateTime(from)) +
               "\n[Date2]\nDate2=" + std::to_string(packDosDateTime(to)) + "\n";
    };
    // Times of day are replaced, not compared: a first date at 23:59:58 and a second at 00:00:00
    // on one day still give that whole day. An empty file gives the day of kNow.
    const struct {
        std::string file;
        LocalDateTime from;
        LocalDateTime to;
    } cases[] = {
        {"", {2024, 5, 3, 0, 0, 0}, {2024, 5, 3, 23, 59, 58}},
        {stored({2024, 2, 29, 13, 14, 16}, {2024, 3, 1, 1, 2, 4}),
         {2024, 2, 29, 0, 0, 0},
         {2024, 3, 1, 23, 59, 58}},
        {stored({2023, 1, 1, 23, 59, 58}, {2023, 1, 1, 0, 0, 0}),
         {2023, 1, 1, 0, 0, 0},
         {2023, 1, 1, 23, 59, 58}},
        {stored({2100, 12, 31, 0, 0, 0}, {2100, 12, 31, 23, 59, 58}),
         {2100, 12, 31, 0, 0, 0},
         {2100, 12, 31, 23, 59, 58}},
    };
    for (const auto& c : cases) {
        put(c.file);
        const auto state = readFresh();
        EXPECT_EQ(state->options.dateFrom, packDosDateTime(c.from)) << c.file;
        EXPECT_EQ(state->options.dateTo, packDosDateTime(c.to)) << c.file;
    }
    // A date-time that holds no date stays without one.
    put("[Date1]\nDate1=0\n[Date2]\nDate2=0\n");
    EXPECT_EQ(readFresh()->options.dateFrom, 0);
    EXPECT_EQ(readFresh()->options.dateTo, 0);
}

TEST_F(SettingsFileTest, StoredNumbersOfModeAndSpeed) {
    // Read into options unlike the defaults: a default must be set to show.
    const auto readStored = [this](const char* key, const char* value) {
        put("[" + std::string(key) + "]\n" + key + "=" + value + "\n");
        StoredSettings state;
        state.options.compareMode = CompareMode::Size;
        state.options.scanSpeed = ScanSpeed::Slow;
        readSettings(IniFile(path), state, kNow);
        return state.options;
    };
    // A number that names no mode, or no number at all, takes the default.
    const std::pair<const char*, CompareMode> modes[] = {
        {"1", CompareMode::Name},
        {"2", CompareMode::NameSize},
        {"3", CompareMode::NameCrc},
        {"4", CompareMode::Crc},
        {"5", CompareMode::CrcSampling},
        {"6", CompareMode::Size},
        {"7", CompareMode::Mp3Tag},
        {"0", CompareMode::NameCrc},
        {"8", CompareMode::NameCrc},
        {"-1", CompareMode::NameCrc},
        {"seven", CompareMode::NameCrc},
        {"7.5", CompareMode::NameCrc},
        {"4294967297", CompareMode::NameCrc},
        {"", CompareMode::NameCrc},
    };
    // The default is NameCrc (3), so 0, 8, -1, words, fractions, empty text and a number past 32
    // bits all read as NameCrc. None of them wraps or rounds to a valid mode.
    for (const auto& [value, mode] : modes) {
        EXPECT_EQ(readStored("cmpMode", value).compareMode, mode) << value;
    }
    // Only the exact texts "0" and "1" name a speed other than Fast.
    const std::pair<const char*, ScanSpeed> speeds[] = {
        {"0", ScanSpeed::Slow},  {"1", ScanSpeed::Middle}, {"2", ScanSpeed::Fast},
        {"3", ScanSpeed::Fast},  {"01", ScanSpeed::Fast},  {"-1", ScanSpeed::Fast},
        {"+1", ScanSpeed::Fast}, {"", ScanSpeed::Fast},
    };
    for (const auto& [value, speed] : speeds) {
        EXPECT_EQ(readStored("speedControl", value).scanSpeed, speed) << value;
    }
}

// Type-list strings are kept as stored, not split into entries, and the size text is kept as text.
TEST_F(SettingsFileTest, TextsReadAsStored) {
    put("[minEditText]\nminEditText=12\n[excludeTypeStr]\nexcludeTypeStr=.doc.txt\n"
        "[includeTypeStr]\nincludeTypeStr=.my doc\n");
    const auto state = readFresh();
    EXPECT_EQ(state->sizeScopeFields.minSizeText, "12");
    EXPECT_EQ(state->options.skipTypeList, ".doc.txt");
    EXPECT_EQ(state->options.onlyTypeList, ".my doc");
}

// A default state with two chosen dates is written to a new file. Each key gets a section of its
// own, and booleans become YES/NO, except the Mp3 keys, which are written as -1 and 0. Dates are
// written as signed decimals, and lines end in LF only.
TEST_F(SettingsFileTest, WrittenFileOfDefaultsInKeyOrder) {
    StoredSettings state;
    state.options.dateFrom = 100;
    state.options.dateTo = -200;
    IniFile ini(path);
    writeSettings(ini, state);
    const std::pair<const char*, const char*> lines[] = {
        {"DoNotSearchSys", "YES"},
        {"DoNotSearchHiddenFiles", "YES"},
        {"doNotSearchZeroFile", "NO"},
        {"FileDateScope", "NO"},
        {"Date1", "100"},
        {"Date2", "-200"},
        {"cmpMode", "3"},
        {"SizeScope", "NO"},
        {"moveWithFolderStructure", "NO"},
        {"minEditText", ""},
        {"maxEditText", ""},
        {"minScopeType", "0"},
        {"maxScopeType", "0"},
        {"minSize", "0"},
        {"maxSize", "0"},
        {"excludeTypeStr", ""},
        {"ExcludeType", "NO"},
        {"includeTypeStr", ""},
        {"includeType", "NO"},
        {"showChart", "YES"},
        {"logScanResult", "NO"},
        {"logFileResolve", "NO"},
        {"checkUpgradWhenStart", "YES"},
        {"speedControl", "2"},
        {"sameMp3Title", "-1"},
        {"sameMP3Artist", "0"},
        {"sameMp3Album", "0"},
    };
    std::string expected;
    for (const auto& [key, value] : lines) {
        expected += "[" + std::string(key) + "]\n" + key + "=" + value + "\n";
    }
    EXPECT_EQ(content(), expected);
    EXPECT_EQ(sectionOrder(), kWrittenOrder);
}

// The same IniFile object writes each time while a new one reads, so every write must reach the
// disk. Mode numbers run from 1 and speed numbers from 0.
TEST_F(SettingsFileTest, EachModeAndSpeedIsWrittenAsItsNumber) {
    const std::pair<CompareMode, const char*> modes[] = {
        {CompareMode::Name, "1"},   {CompareMode::NameSize, "2"},    {CompareMode::NameCrc, "3"},
        {CompareMode::Crc, "4"},    {CompareMode::CrcSampling, "5"}, {CompareMode::Size, "6"},
        {CompareMode::Mp3Tag, "7"},
    };
    const std::pair<ScanSpeed, const char*> speeds[] = {
        {ScanSpeed::Slow, "0"}, {ScanSpeed::Middle, "1"}, {ScanSpeed::Fast, "2"}};
    StoredSettings state;
    IniFile ini(path);
    for (const auto& [mode, text] : modes) {
        state.options.compareMode = mode;
        writeSettings(ini, state);
        EXPECT_EQ(IniFile(path).readString("cmpMode", "cmpMode"), text);
    }
    for (const auto& [speed, text] : speeds) {
        state.options.scanSpeed = speed;
        writeSettings(ini, state);
        EXPECT_EQ(IniFile(path).readString("speedControl", "speedControl"), text);
    }
}

// A SkinIndex section written before the others keeps its first place through writeSettings and a
// later writeSkinIndex. No section is duplicated: "cmpMode=6" occurs exactly once.
TEST_F(SettingsFileTest, SkinIndexWrittenFirstStaysFirst) {
    IniFile ini(path);
    writeSkinIndex(ini, 4);
    StoredSettings state;
    state.options.compareMode = CompareMode::Size;
    writeSettings(ini, state);
    std::vector<std::string> expected = {"SkinIndex"};
    expected.insert(expected.end(), kWrittenOrder.begin(), kWrittenOrder.end());
    EXPECT_EQ(sectionOrder(), expected);
    const std::string text = content();
    EXPECT_EQ(text.find("cmpMode=6"), text.rfind("cmpMode=6"));
    EXPECT_EQ(readFresh()->flags.skinIndex, 4);
    // A negative index is stored and read back as it is.
    writeSkinIndex(ini, -1);
    EXPECT_EQ(sectionOrder(), expected);
    EXPECT_EQ(readFresh()->flags.skinIndex, -1);
}

// Every stored field is set away from its default and must read back equal. A minimum larger than
// the maximum and a negative dateTo are stored and read back unchanged.
TEST_F(SettingsFileTest, EveryValueSurvivesARun) {
    StoredSettings state;
    ScanOptions& o = state.options;
    o.skipSystemFolders = false;
    o.skipHiddenFiles = false;
    o.skipEmptyFiles = true;
    o.filterByDate = true;
    o.dateFrom = packDosDateTime({2024, 2, 29, 0, 0, 0});
    o.dateTo = packDosDateTime({2100, 12, 31, 23, 59, 58}); // negative as 32 bits
    ASSERT_LT(o.dateTo, 0);
    o.compareMode = CompareMode::Mp3Tag;
    o.filterBySize = true;
    o.minSize = 5368709120;
    o.maxSize = 3145728000;
    o.skipTypes = true;
    o.skipTypeList = ".doc.txt";
    o.onlyTypes = true;
    o.onlyTypeList = ".my doc";
    o.scanSpeed = ScanSpeed::Middle;
    o.sameMp3Title = false;
    o.sameMp3Artist = true;
    o.sameMp3Album = true;
    state.flags.showChart = false;
    state.flags.logFileResolve = true;
    state.flags.moveWithFolderStructure = true;
    // sizeScopeFields holds, in order, the minimum text, maximum text, minimum unit and maximum
    // unit.
    state.sizeScopeFields = {"5", "3000", 3, 2};
    IniFile ini(path);
    writeSettings(ini, state);

    const auto fresh = readFresh();
    const StoredSettings& back = *fresh;
    const ScanOptions& b = back.options;
    EXPECT_FALSE(b.skipSystemFolders);
    EXPECT_FALSE(b.skipHiddenFiles);
    EXPECT_TRUE(b.skipEmptyFiles);
    EXPECT_TRUE(b.filterByDate);
    EXPECT_EQ(b.dateFrom, o.dateFrom);
    EXPECT_EQ(b.dateTo, o.dateTo);
    EXPECT_EQ(b.compareMode, CompareMode::Mp3Tag);
    EXPECT_TRUE(b.filterBySize);
    EXPECT_EQ(b.minSize, 5368709120);
    EXPECT_EQ(b.maxSize, 3145728000);
    EXPECT_TRUE(b.skipTypes);
    EXPECT_EQ(b.skipTypeList, ".doc.txt");
    EXPECT_TRUE(b.onlyTypes);
    EXPECT_EQ(b.onlyTypeList, ".my doc");
    EXPECT_EQ(b.scanSpeed, ScanSpeed::Middle);
    EXPECT_FALSE(b.sameMp3Title);
    EXPECT_TRUE(b.sameMp3Artist);
    EXPECT_TRUE(b.sameMp3Album);
    EXPECT_FALSE(back.flags.showChart);
    EXPECT_TRUE(back.flags.logFileResolve);
    EXPECT_TRUE(back.flags.moveWithFolderStructure);
    EXPECT_EQ(back.sizeScopeFields.minSizeText, "5");
    EXPECT_EQ(back.sizeScopeFields.maxSizeText, "3000");
    EXPECT_EQ(back.sizeScopeFields.minSizeUnit, 3);
    EXPECT_EQ(back.sizeScopeFields.maxSizeUnit, 2);

    // A second exit rewrites in place: same sections, new values.
    state.options.compareMode = CompareMode::Name;
    writeSettings(ini, state);
    EXPECT_EQ(sectionOrder(), kWrittenOrder);
    EXPECT_EQ(readFresh()->options.compareMode, CompareMode::Name);
}

// A true/false text that was read in is written back in the numeric form.
TEST_F(SettingsFileTest, BooleanTextReadIsWrittenBackAsMinusOne) {
    put("[sameMP3Artist]\nsameMP3Artist=true\n");
    IniFile ini(path);
    StoredSettings state;
    readSettings(ini, state, kNow);
    writeSettings(ini, state);
    EXPECT_EQ(ini.readString("sameMP3Artist", "sameMP3Artist"), "-1");
}

// Sections of keys the settings code does not own, with CRLF line ends and a blank line, stay byte
// for byte at the start of the file, and new sections follow them. None of them is read as a
// setting, so cmpMode still takes its default.
TEST_F(SettingsFileTest, OtherSectionsAreLeftUntouched) {
    const std::string largest = "[LargestFileType]\r\n"
                                "Default=NO\r\n"
                                "DocumentFileStr=.doc|.txt|\r\n"
                                "\r\n"
                                "[Log100Resolution]\r\n"
                                "Log100Resolution=0\r\n";
    put(largest);
    IniFile ini(path);
    StoredSettings state;
    readSettings(ini, state, kNow);
    writeSettings(ini, state);
    EXPECT_EQ(content().substr(0, largest.size()), largest);
    EXPECT_EQ(ini.readString("LargestFileType", "DocumentFileStr"), ".doc|.txt|");
    EXPECT_EQ(readFresh()->options.compareMode, CompareMode::NameCrc);
}

// With the file size limited to 200 bytes, the full write cannot finish, so writeSettings throws
// IniWriteError. The old contents must remain and the folder must hold only that one file, so
// nothing partly written is left behind.
TEST_F(SettingsFileTest, AFailingStoreLeavesTheOldFileWhole) {
    put("[cmpMode]\ncmpMode=5\n");
    IniFile ini(path);
    StoredSettings state;
    {
        const FileSizeLimit limit(200);
        EXPECT_THROW(writeSettings(ini, state), IniWriteError);
    }
    EXPECT_EQ(content(), "[cmpMode]\ncmpMode=5\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ACarriageReturnInAValueNoLongerStopsTheKeysAfterIt) {
    // As an older writer or an editor left it: a lone CR inside a value ends its line.
    put("[minEditText]\nminEditText=12\r34\n[showChart]\nshowChart=NO\n");
    IniFile ini(path);
    StoredSettings state;
    readSettings(ini, state, kNow);
    // The value ends at the CR, so the text read is "12", and the showChart section after it is
    // still read.
    EXPECT_EQ(state.sizeScopeFields.minSizeText, "12");
    EXPECT_FALSE(state.flags.showChart);
    writeSettings(ini, state);
    std::vector<std::string> sections = sectionOrder();
    EXPECT_EQ(sections.front(), "minEditText");
    // The rewrite yields exactly as many sections as the written keys, with minEditText still
    // first, so every later key was written and none twice.
    EXPECT_EQ(sections.size(), kWrittenOrder.size());
    EXPECT_EQ(readFresh()->options.sameMp3Title, true);
    EXPECT_EQ(IniFile(path).readString("sameMp3Album", "sameMp3Album"), "0");
}

// A value holding a line break is not written: its section keeps the old "7", and the cmpMode text
// inside it creates no section. The keys after it, cmpMode and sameMp3Album, are still written.
TEST_F(SettingsFileTest, AKeyThatCannotBeWrittenNeverStopsTheKeysAfterIt) {
    put("[maxEditText]\nmaxEditText=7\n");
    IniFile ini(path);
    StoredSettings state;
    state.sizeScopeFields.maxSizeText = "1\n[cmpMode]\ncmpMode=1";
    state.options.compareMode = CompareMode::Size;
    writeSettings(ini, state);
    const IniFile back(path);
    EXPECT_EQ(back.readString("maxEditText", "maxEditText"), "7");
    EXPECT_EQ(back.readString("cmpMode", "cmpMode"), "6");
    EXPECT_EQ(back.readString("sameMp3Album", "sameMp3Album"), "0");
}

// Saves HOME and both XDG variables before each test and restores or unsets them afterwards, so
// the HOME set here and later changes do not leak into other tests.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", "/home/someone", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// An absolute XDG value is used with any trailing slash removed. An empty, unset or relative value
// falls back to .config or .local/share under HOME, and settingsFilePath appends the program's
// folder and file name to the config home.
TEST_F(UserFoldersTest, XdgVariablesWithHomeFallbacks) {
    setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    setenv("XDG_DATA_HOME", "/tmp/data/", 1);
    EXPECT_EQ(settingsFilePath(), "/tmp/conf/Ferrowind/programSet.ini");
    EXPECT_EQ(dataHome(), "/tmp/data");

    setenv("XDG_CONFIG_HOME", "", 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(settingsFilePath(), "/home/someone/.config/Ferrowind/programSet.ini");
    EXPECT_EQ(dataHome(), "/home/someone/.local/share");

    // Relative paths are invalid in these variables.
    setenv("XDG_CONFIG_HOME", "conf", 1);
    setenv("XDG_DATA_HOME", "data", 1);
    EXPECT_EQ(configHome(), "/home/someone/.config");
    EXPECT_EQ(dataHome(), "/home/someone/.local/share");
}

} // namespace

namespace {

// createFolderWithParents returns 0 or an errno value. It makes each missing level with the given
// mode and accepts a trailing slash or a path that already exists. It returns ENOTDIR where a file
// stands as the target or as a parent.
TEST(CreateFolderWithParents, MakesEveryMissingLevelPrivateAndStopsAtAFile) {
    const TempFolder folder("folders-test");
    const std::string deep = folder.path() + "/a/b/c/";
    EXPECT_EQ(createFolderWithParents(deep, 0700), 0);
    for (const char* level : {"/a", "/a/b", "/a/b/c"}) {
        EXPECT_EQ(fs::status(folder.path() + level).permissions(), fs::perms::owner_all) << level;
    }
    EXPECT_EQ(createFolderWithParents(deep, 0700), 0); // already there
    std::ofstream(folder.path() + "/file") << "x";
    EXPECT_EQ(createFolderWithParents(folder.path() + "/file", 0700), ENOTDIR);
    EXPECT_EQ(createFolderWithParents(folder.path() + "/file/sub", 0700), ENOTDIR);
}

} // namespace
