/*
 * Tests reading an upgrade descriptor, where each field sits between a "#name_Begin" and a
 * "#name_End" marker anywhere in the text. It also tests the fallback start used when a begin
 * marker is missing. Further cases check whether an address, checksum and size together allow a
 * verified download. The last test checks how the shown message is cut to its longest length
 * without splitting a character.
 */
#include "core/upgrade/UpgradeDescriptor.h"

#include <gtest/gtest.h>

namespace {

// A field's text is taken exactly, with spaces, line breaks and carriage returns kept. It runs
// from the first begin marker to the first end marker. A field is empty when that end marker is
// missing, or comes before or right after the begin marker.
TEST(UpgradeDescriptor, FieldsStandAnywhereAndAreTakenExactly) {
    const struct {
        const char* text;
        const char* version;
        const char* message;
        const char* url;
    } cases[] = {
        {"#version_Begin1.5.9#version_End#message_BeginNew!#message_End"
         "#URL_Beginhttps://h/f#URL_End",
         "1.5.9", "New!", "https://h/f"},
        // Any order, anything around the fields.
        {"<p>#URL_Beginu#URL_End\r\n#message_Begin two\r\nlines #message_End"
         "x#version_Begin1.5.8#version_End</p>",
         "1.5.8", " two\r\nlines ", "u"},
        {"#version_Begin1.5.9\n#version_End", "1.5.9\n", "", ""},
        {"<html><body>Not Found</body></html>", "", "", ""},
        {"#URL_Endhttps://h/f#URL_Begin", "", "", ""},
        // The first occurrence of each marker counts.
        {"#version_Begin1#version_End#version_Begin2#version_End", "1", "", ""},
        {"#version_End#version_Begin1.5.9#version_End", "", "", ""},
        {"#version_Begin1.5.9", "", "", ""},
        {"#version_Begin", "", "", ""},
        {"#version_Begin#version_End", "", "", ""},
    };
    for (const auto& c : cases) {
        const UpgradeDescriptor d = parseUpgradeDescriptor(c.text);
        EXPECT_EQ(d.version, c.version) << c.text;
        EXPECT_EQ(d.message, c.message) << c.text;
        EXPECT_EQ(d.url, c.url) << c.text;
    }
}

// The fallback start is the length of the begin marker: 14 for "#version_Begin" and 10 for
// "#URL_Begin". So the alphabet yields text from 'n', and the digits from '9'. In
// "123456789#URL_End" the end marker sits exactly at 9, leaving nothing.
TEST(UpgradeDescriptor, MissingBeginMarkerStartsAtTheMarkersLength) {
    // Character 14 of the text for the version, character 10 for the address.
    EXPECT_EQ(
        extractField("abcdefghijklmnopqrstuvwxyz#version_End", "#version_Begin", "#version_End"),
        "nopqrstuvwxyz");
    EXPECT_EQ(extractField("0123456789abcdef#URL_End", "#URL_Begin", "#URL_End"), "9abcdef");
    // An end marker at or before that character gives nothing.
    EXPECT_EQ(extractField("short#version_End", "#version_Begin", "#version_End"), "");
    EXPECT_EQ(extractField("123456789#URL_End", "#URL_Begin", "#URL_End"), "");
}

// Size and checksum come back as raw text, and only verifiable turns them into a number and a
// normalised hash.
TEST(UpgradeDescriptor, ChecksumAndSizeFields) {
    const UpgradeDescriptor d =
        parseUpgradeDescriptor("#size_Begin1234#size_End#sha256_Beginab12#sha256_End");
    EXPECT_EQ(d.size, "1234");
    EXPECT_EQ(d.sha256, "ab12");
}

TEST(UpgradeDescriptor, OnlyAnHttpsAddressWithSizeAndChecksumCanBeVerified) {
    const std::string sha(64, 'a');
    const std::string url = "https://www.ferrowind.example/ferrowind";
    const auto good = verifiable(url, std::string(32, 'A') + std::string(32, '0'), "1572864");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->url, url);
    EXPECT_EQ(good->size, 1572864);
    EXPECT_EQ(good->sha256, std::string(32, 'a') + std::string(32, '0'));
    EXPECT_TRUE(verifiable("HTTPS://h/f", sha, "1"));

    const struct {
        std::string url;
        std::string sha256;
        std::string size;
    } refused[] = {
        {"http://h/f", sha, "10"},
        {"", sha, "10"},
        {"https://", sha, "10"},
        {"file:///usr/bin/ferrowind", sha, "10"},
        {" https://h/f", sha, "10"},
        {url, "", "10"},
        {url, std::string(63, 'a'), "10"},
        {url, std::string(65, 'a'), "10"},
        {url, std::string(63, 'a') + "g", "10"},
        {url, sha + "\n", "10"},
        {url, sha, ""},
        {url, sha, "0"},
        {url, sha, "-5"},
        {url, sha, "+5"},
        {url, sha, "12 "},
        {url, sha, "1e6"},
        {url, sha, "99999999999999999999"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(verifiable(r.url, r.sha256, r.size))
            << r.url << " " << r.sha256 << " " << r.size;
    }
}

// The cut falls at kLongestShownMessage bytes unless that would split a character. The last
// character of cafe takes two bytes, so N−4 'm's plus "caf" plus that character make N+1 bytes.
// The cut therefore backs off to N−1 bytes, leaving "caf".
TEST(UpgradeDescriptor, TheShownMessageIsCutBetweenCharacters) {
    const std::string cafe = "caf\xC3\xA9";
    EXPECT_EQ(shownMessage("New!\nBetter."), "New!\nBetter.");
    EXPECT_EQ(shownMessage(std::string(5000, 'm')), std::string(kLongestShownMessage, 'm'));
    const std::string straddling = std::string(kLongestShownMessage - 4, 'm') + cafe;
    EXPECT_EQ(shownMessage(straddling), std::string(kLongestShownMessage - 4, 'm') + "caf");
}

} // namespace
